/*
 * Performs one blocking HTTP or HTTPS exchange through libcurl and returns the outcome as a value.
 * Send validates the options, throwing on a request that cannot be sent, then sets up a fresh curl
 * handle; a transfer that fails becomes a response holding only an error text. While curl runs, it
 * hands each header line to OnHeader and each body chunk to OnBody, and both fill the Transfer on
 * Send's stack. Either may return 0 to stop early, and the flags it sets first let Send tell that
 * stop from a real failure. SendAsync runs the same Send on a worker.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/ThreadPool.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

#ifndef QUILLFEN_VERSION
#define QUILLFEN_VERSION "0.0.0"
#endif

namespace eng {
namespace {

// The cast matters: std::tolower on a negative char, as bytes above 127 can be, is undefined.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view TrimWhitespace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The end also sheds CR and LF, because curl passes header lines with their line ending: " a b
  // \r\n" becomes "a b".
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsTokenChar); }

// The URL as it may appear in an error: without its query, which can carry keys.
std::string UrlForMessage(std::string_view url) {
  const auto cut = url.find_first_of("?#");
  return std::string(url.substr(0, cut));
}

void Validate(const WebRequestOptions& options) {
  const auto& url = options.url;
  if (url.empty()) throw std::invalid_argument("WebRequest: the URL is empty");
  // curl gets the URL through c_str(), so anything after a NUL would silently be lost.
  if (url.find('\0') != std::string::npos) throw std::invalid_argument("WebRequest: the URL holds a NUL character");
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
  if (!parsed) throw std::runtime_error("WebRequest: out of memory");
  if (const auto rc = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
    throw std::invalid_argument(
        fmt::format("WebRequest: malformed URL '{}': {}", UrlForMessage(url), curl_url_strerror(rc)));
  }
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr) {
    throw std::invalid_argument(fmt::format("WebRequest: URL '{}' has no scheme", UrlForMessage(url)));
  }
  const std::string schemeText = scheme;
  curl_free(scheme);
  if (!EqualsIgnoreCase(schemeText, "http") && !EqualsIgnoreCase(schemeText, "https")) {
    throw std::invalid_argument(
        fmt::format("WebRequest: URL '{}' is not http or https (scheme '{}')", UrlForMessage(url), schemeText));
  }
  if (!IsToken(options.method)) throw std::invalid_argument(fmt::format("WebRequest: bad method '{}'", options.method));
  if (options.method == "HEAD" && !options.body.empty()) {
    throw std::invalid_argument("WebRequest: a HEAD request cannot have a body");
  }
  // Written as a negated comparison so that NaN fails too; isfinite then turns away infinity.
  if (!(options.timeoutSeconds > 0) || !std::isfinite(options.timeoutSeconds)) {
    throw std::invalid_argument(
        fmt::format("WebRequest: the time-out must be above 0 seconds (got {})", options.timeoutSeconds));
  }
  for (const auto& [name, value] : options.headers) {
    if (!IsToken(name)) throw std::invalid_argument(fmt::format("WebRequest: bad header name '{}'", name));
    // The explicit length 3 keeps the NUL in the search set; without it the literal would end
    // before it. A line break inside a value would start another header line.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      // The value is not shown: headers carry tokens.
      throw std::invalid_argument(fmt::format("WebRequest: the value of header '{}' holds a line break or NUL", name));
    }
  }
}

// One response's worth of state while curl runs.
struct Transfer {
  WebResponse response;
  // Points at the header a folded line would extend. Multimap inserts leave it valid, but clear()
  // does not, so it is used only while haveLastHeader is true.
  HeaderMap::iterator lastHeader;
  bool haveLastHeader = false;
  std::size_t maxBodyBytes = std::numeric_limits<std::size_t>::max();
  CURL* handle = nullptr;
  bool followRedirects = false;
  bool headOnly = false;
  bool headersDone = false;  // ended after the final headers (maxBodyBytes 0)
};

// At the blank line after a response's headers: whether that response is the final one, the one
// whose headers are kept (not an interim 1xx, not a redirect that is followed).
bool IsFinalResponse(const Transfer& transfer) {
  long status = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200) return false;
  // A 3xx without a Location has nowhere to go, so it is final even when redirects are followed.
  const bool redirect = status >= 300 && status < 400 && transfer.response.Header("Location");
  return !(redirect && transfer.followRedirects);
}

// Whether the final headers declare a body after them.
bool DeclaresBody(const Transfer& transfer) {
  long status = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  if (transfer.headOnly || status == 204 || status == 304) return false;
  const auto length = transfer.response.Header("Content-Length");
  // Without a Content-Length a body is assumed, since a chunked one or one ended by closing the
  // connection has no stated length.
  return !length || *length != "0";
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string& body = transfer->response.body;
  const size_t n = size * count;
  // The min keeps the unsigned subtraction from wrapping. With a limit of 10, 8 bytes held and 5
  // arriving, room is 2: two bytes are kept and the transfer stops.
  const size_t room = transfer->maxBodyBytes - std::min(body.size(), transfer->maxBodyBytes);
  if (n <= room) {
    body.append(data, n);
    return n;
  }
  // Beyond the limit: keep what fits and end the transfer (curl reports a write error).
  body.append(data, room);
  transfer->response.bodyTruncated = true;
  return 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::string_view raw(data, size * count);
  auto& headers = transfer->response.headers;
  if (raw.rfind("HTTP/", 0) == 0) {
    // A new status line: an interim (100) or redirect response ends here, and only the final
    // response's headers are kept.
    headers.clear();
    transfer->haveLastHeader = false;
    return raw.size();
  }
  if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) {
    // Obsolete line folding: the line continues the previous header's value.
    const auto more = TrimWhitespace(raw);
    // "X-A: one" followed by "  two" ends up as "one two". A fold with no header before it is
    // dropped.
    if (transfer->haveLastHeader && !more.empty()) {
      auto& value = transfer->lastHeader->second;
      if (!value.empty()) value += ' ';
      value.append(more);
    }
    return raw.size();
  }
  const auto colon = raw.find(':');
  if (colon == std::string_view::npos) {
    // The blank line that ends the block. Only the headers wanted: the transfer ends here, and a
    // body that is late or never comes is not waited for.
    if (transfer->maxBodyBytes == 0 && TrimWhitespace(raw).empty() && IsFinalResponse(*transfer)) {
      // Needed beside bodyTruncated: a 204, say, stops here with no body declared, and Send must
      // still count it as complete.
      transfer->headersDone = true;
      transfer->response.bodyTruncated = DeclaresBody(*transfer);
      return 0;
    }
    return raw.size();
  }
  const auto name = TrimWhitespace(raw.substr(0, colon));
  if (name.empty()) return raw.size();
  // Only the first colon splits, so "Date: 10:30" gives the value "10:30". emplace puts a repeated
  // name after its equals, which keeps the order received.
  transfer->lastHeader = headers.emplace(std::string(name), std::string(TrimWhitespace(raw.substr(colon + 1))));
  transfer->haveLastHeader = true;
  return raw.size();
}

bool GlobalInit(std::string& error) {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  // curl's global set-up must run once per process; call_once makes concurrent first callers wait
  // for it, and the stored result gives later calls the same answer.
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (result != CURLE_OK) {
    error = fmt::format("cannot start the HTTP library: {}", curl_easy_strerror(result));
    return false;
  }
  return true;
}

}  // namespace

// Names differing only in case are equivalent here, as neither sorts before the other, so the
// multimap groups "ETag" with "etag".
bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

bool WebResponse::Ok() const { return error.empty() && status >= 200 && status < 300; }

std::optional<std::string> WebResponse::Header(std::string_view name) const {
  const auto [first, last] = headers.equal_range(name);
  if (first == last) return std::nullopt;
  // Equal keys keep insertion order, so the last of the range arrived last; the range is not empty
  // here.
  return std::prev(last)->second;
}

std::vector<std::string> WebResponse::HeaderValues(std::string_view name) const {
  std::vector<std::string> values;
  const auto [first, last] = headers.equal_range(name);
  for (auto it = first; it != last; ++it) values.push_back(it->second);
  return values;
}

WebResponse WebRequest::Send(const WebRequestOptions& options) {
  Validate(options);
  Transfer transfer;
  transfer.maxBodyBytes = options.maxBodyBytes;
  transfer.followRedirects = options.followRedirects;
  transfer.headOnly = options.method == "HEAD";
  // Replaces the whole response, so status is 0 and no headers or body from a half-done transfer
  // remain beside the error.
  auto fail = [&](std::string error) {
    transfer.response = WebResponse{};
    transfer.response.error = std::move(error);
    return std::move(transfer.response);
  };
  std::string initError;
  if (!GlobalInit(initError)) return fail(initError);

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return fail("cannot create an HTTP transfer");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(nullptr, &curl_slist_free_all);

  bool haveExpect = false;
  for (const auto& [name, value] : options.headers) {
    if (EqualsIgnoreCase(name, "Expect")) haveExpect = true;
    // "Name;" sends a header with an empty value; "Name:" would remove it.
    const auto line = value.empty() ? name + ";" : name + ": " + value;
    auto* appended = curl_slist_append(headerList.get(), line.c_str());
    if (appended == nullptr) return fail("out of memory for the request headers");
    // Appending to a non-empty list returns the same head pointer. Without the release, reset
    // would free the list it has just been given.
    headerList.release();
    headerList.reset(appended);
  }
  if (!haveExpect) {
    // Never wait for a "100 Continue" before sending a body.
    auto* appended = curl_slist_append(headerList.get(), "Expect:");
    if (appended == nullptr) return fail("out of memory for the request headers");
    headerList.release();
    headerList.reset(appended);
  }

  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Rounds up to at least 1 ms, because curl reads a total time-out of 0 as no limit: 0.0001 s
  // becomes 1, 2.5 s becomes 2500. The upper bound fits a 32-bit long.
  const auto timeoutMs = static_cast<long>(std::clamp(std::ceil(options.timeoutSeconds * 1000.0), 1.0, 2147483647.0));
  CURL* h = curl.get();
  transfer.handle = h;
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_URL, options.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Quillfen/" QUILLFEN_VERSION);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);

  const auto& method = options.method;
  if (method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (method == "POST" || !options.body.empty()) {
    // The explicit size lets the body hold NUL bytes. curl keeps only the pointer, so options.body
    // must stay unchanged until the transfer is over.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, options.body.data());
    // POSTFIELDS implies POST; this replaces just the method word, as for a PUT with a body.
    if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method != "GET") {
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  const CURLcode code = curl_easy_perform(h);
  // A write error counts as a planned stop only when a callback left its flag; the response
  // gathered so far is then kept.
  const bool stoppedAtLimit = code == CURLE_WRITE_ERROR && (transfer.response.bodyTruncated || transfer.headersDone);
  if (code != CURLE_OK && !stoppedAtLimit) {
    // A partial response is no response: drop what arrived.
    return fail(errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code)));
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  transfer.response.status = status;
  return std::move(transfer.response);
}

// Takes the options by value: the worker may run after the caller's own copy is gone.
Task<WebResponse> WebRequest::SendAsync(WebRequestOptions options) {
  // A named awaiter: GCC 12 mishandles a lambda with captures built inside the co_await expression.
  auto send = RunOnWorker([o = std::move(options)] { return Send(o); });
  co_return co_await send;
}

}  // namespace eng
