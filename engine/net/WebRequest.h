#pragma once
// Blocking HTTP(S) requests. Send is a plain function of its options with no shared state, so it
// may run on any thread and is what an asynchronous request runs on a worker.
#include "engine/core/Task.h"

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Orders header names without regard to ASCII case.
struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// Response headers by name, any case; repeated headers (Set-Cookie) keep every value in order.
using HeaderMap = std::multimap<std::string, std::string, CaseInsensitiveLess>;

struct WebRequestOptions {
  std::string url;  // http:// or https:// only
  std::string method = "GET";
  std::vector<std::pair<std::string, std::string>> headers;
  double timeoutSeconds = 5;  // the whole request, connection included; must be above 0
  std::string body;
  bool followRedirects = false;
  // The most body bytes kept. A longer body ends the transfer there: the response still counts
  // as complete, with its status, its headers, the body up to the limit and bodyTruncated set.
  // 0 keeps only the headers: the transfer ends as soon as the final response's headers are in,
  // whether or when a body follows (bodyTruncated tells whether the response declares one).
  std::size_t maxBodyBytes = std::numeric_limits<std::size_t>::max();
};

struct WebResponse {
  long status = 0;  // 0 when no complete response arrived; then error says why
  std::string body;
  HeaderMap headers;           // of the final response only
  std::string error;           // empty unless the request failed on the way (no connection, time-out, ...)
  bool bodyTruncated = false;  // the body went on beyond WebRequestOptions::maxBodyBytes

  // A complete response with a 2xx status.
  bool Ok() const;
  // The last value of the named header (any case), or nothing when it is absent.
  std::optional<std::string> Header(std::string_view name) const;
  // Every value of the named header, in the order received.
  std::vector<std::string> HeaderValues(std::string_view name) const;
};

class WebRequest {
 public:
  // Sends the request and waits for the whole response or the time-out. Failures on the way
  // (refused connection, unknown host, TLS, time-out) give status 0 and `error`; they never
  // throw. Throws std::invalid_argument for a request that cannot be sent: an empty, malformed or
  // non-http(s) URL, a bad method, a header name or value that would break the request, a time-out
  // that is not above 0, or a body on a HEAD request.
  static WebResponse Send(const WebRequestOptions& options);

  // Sends on a worker thread; the awaiting flow resumes on the main thread with the response.
  // A request that cannot be sent fails the task with std::invalid_argument.
  static Task<WebResponse> SendAsync(WebRequestOptions options);
};

}  // namespace eng
