/*
 * Sends real HTTP requests to a server on the loopback address and checks what comes back in the
 * response. Outcomes fall into three groups: an answer from the server, even an error status,
 * gives a response with an empty error text; a transfer that fails gives status 0 and an error
 * text; and a request that cannot be sent at all throws. The last test runs the same requests
 * through a task, which needs an engine harness to step the frames.
 */
#include "engine/core/ThreadPool.h"
#include "engine/net/WebRequest.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackDateServer.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::HasSubstr;

// The tests' loopback server ("/slow" and "/stall" answer only at the end of the test), with the
// answers these tests ask for besides.
void AddRoutes(httplib::Server& server) {
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", "Tue, 03 Jun 2025 08:00:00 GMT");
    res.set_header("X-Quillfen-Mixed", "vAlUe");
    // Setting a header again adds a second line instead of replacing the first, so this answer
    // carries two cookies under names that differ in case.
    res.set_header("Set-Cookie", "a=1");
    res.set_header("set-cookie", "b=2");
    res.set_content("hello", "text/plain");
  });
  // Sends back what arrived as method, body and token joined by bars, so one comparison checks all
  // three.
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("x-token"), "text/plain");
  };
  server.Get("/echo", echo);
  server.Post("/echo", echo);
  server.Put("/echo", echo);
  server.Delete("/echo", echo);
  server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
  // A body that goes on until the client stops reading (or 256 MB, so that a broken test ends).
  server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", "Tue, 03 Jun 2025 08:00:00 GMT");
    // The lambda is called again for each piece and keeps its running total between calls, hence
    // mutable. When the client has gone, the write returns false, and passing that on ends the
    // transfer.
    res.set_chunked_content_provider("text/plain", [chunk = std::string(64 * 1024, 'x'), sent = std::size_t{0}](
                                                       size_t, httplib::DataSink& sink) mutable {
      if (sent >= (std::size_t{256} << 20)) {
        sink.done();
        return true;
      }
      sent += chunk.size();
      return sink.write(chunk.data(), chunk.size());
    });
  });
}

class LoopbackServer : public testing_support::LoopbackDateServer {
 public:
  LoopbackServer() : LoopbackDateServer(AddRoutes) {}
};

class WebRequestTest : public ::testing::Test {
 protected:
  // Blocks until the response is in or the time is up. The default of 5 seconds leaves ample room
  // for a local server, and the time-out test passes a much shorter one.
  eng::WebResponse Get(const std::string& path, double timeout = 5) {
    eng::WebRequestOptions options;
    options.url = server_.Url(path);
    options.timeoutSeconds = timeout;
    return eng::WebRequest::Send(options);
  }

  // GoogleTest builds a new fixture for each test, so no test sees connections or state left by
  // another one.
  LoopbackServer server_;
};

TEST_F(WebRequestTest, ResponseHeadersAreReadWithoutRegardToCase) {
  const auto r = Get("/hello");
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.Header("date"), "Tue, 03 Jun 2025 08:00:00 GMT");
  // Case is ignored in the name but kept in the value.
  EXPECT_EQ(r.Header("x-quillfen-MIXED"), "vAlUe");
  EXPECT_EQ(r.Header("SET-COOKIE"), "b=2");  // the last value
  EXPECT_EQ(r.HeaderValues("Set-Cookie"), (std::vector<std::string>{"a=1", "b=2"}));
  // An absent header gives no value at all, which keeps it apart from one that is present but
  // empty.
  EXPECT_EQ(r.Header("X-Absent"), std::nullopt);
}

TEST_F(WebRequestTest, MethodBodyAndHeadersReachTheServer) {
  struct Case {
    const char* method;
    const char* body;
  };
  // The empty POST is included because a missing body must not turn the request into a GET.
  for (const auto& c :
       {Case{"GET", ""}, Case{"POST", "a=1&b=2"}, Case{"POST", ""}, Case{"PUT", "{\"x\":1}"}, Case{"DELETE", ""}}) {
    eng::WebRequestOptions options;
    options.url = server_.Url("/echo");
    options.method = c.method;
    options.body = c.body;
    options.headers = {{"X-Token", "t-1"}};
    const auto r = eng::WebRequest::Send(options);
    EXPECT_EQ(r.status, 200) << c.method << " " << r.error;
    // For the second case the expected text is "POST|a=1&b=2|t-1".
    EXPECT_EQ(r.body, std::string(c.method) + "|" + c.body + "|t-1");
  }
  eng::WebRequestOptions head;
  head.url = server_.Url("/hello");
  // The server answers HEAD through its GET route, so the headers are those of /hello while no
  // body is sent.
  head.method = "HEAD";
  const auto r = eng::WebRequest::Send(head);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(r.Header("Date"), "Tue, 03 Jun 2025 08:00:00 GMT");
}

TEST_F(WebRequestTest, ErrorStatusIsAResponseNotAFailure) {
  const auto r = Get("/missing");
  EXPECT_EQ(r.status, 404);
  EXPECT_FALSE(r.Ok());
  // The error text is kept for failed transfers. A caller tells a 404 apart by the status.
  EXPECT_EQ(r.error, "");
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyWhenAsked) {
  const auto kept = Get("/redirect");
  // Without the option, the redirect itself is the response, and its target can be read from the
  // headers.
  EXPECT_EQ(kept.status, 302);
  EXPECT_EQ(kept.Header("location"), "/hello");

  eng::WebRequestOptions options;
  options.url = server_.Url("/redirect");
  options.followRedirects = true;
  const auto followed = eng::WebRequest::Send(options);
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "hello");
  EXPECT_EQ(followed.Header("Location"), std::nullopt);  // only the final response's headers
}

// A server that answers nothing, and one that stops in the middle of its body: both time out,
// and nothing of the partial response is kept.
TEST_F(WebRequestTest, TimeOutGivesStatusZeroAndAnError) {
  for (const char* path : {"/slow", "/stall"}) {
    const auto r = Get(path, 0.3);
    // This holds for /stall too, although part of its response had arrived before the time ran
    // out.
    EXPECT_EQ(r.status, 0) << path;
    EXPECT_FALSE(r.Ok());
    EXPECT_THAT(r.error, HasSubstr("timed out")) << path;
    EXPECT_EQ(r.body, "");
    EXPECT_TRUE(r.headers.empty());
  }
}

// A body beyond the limit ends the transfer there; the status and headers still count.
TEST_F(WebRequestTest, BodyBeyondTheLimitIsCutAndTheResponseKept) {
  // A body of exactly the limit is whole: "hello" with limit 5 is not cut, with limit 4 it is. A
  // limit of 0 keeps nothing and still counts as cut, because there was a body.
  struct Case {
    const char* path;
    std::size_t limit;
    std::size_t bodySize;
    bool truncated;
  } cases[] = {
      {"/hello", 5, 5, false},  {"/hello", 4, 4, true},
      {"/hello", 0, 0, true},   {"/endless", 64 * 1024, 64 * 1024, true},
      {"/endless", 0, 0, true},
  };
  for (const Case& c : cases) {
    eng::WebRequestOptions options;
    options.url = server_.Url(c.path);
    options.maxBodyBytes = c.limit;
    const auto r = eng::WebRequest::Send(options);
    SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
    // Cutting the body is a success and not an error, so callers who need all of it must look at
    // bodyTruncated.
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body.size(), c.bodySize);
    EXPECT_EQ(r.bodyTruncated, c.truncated);
    EXPECT_EQ(r.Header("Date"), "Tue, 03 Jun 2025 08:00:00 GMT");
  }
}

// Only the headers wanted: a server that sends them, declares a 1 GB body and then sends nothing
// gives its answer at once, not at the time-out, and nothing is kept of the body.
TEST_F(WebRequestTest, OnlyTheHeadersWantedEndsTheTransferWhenTheyAreIn) {
  eng::WebRequestOptions options;
  options.url = server_.Url("/headers");
  // Waiting for the body would run into this time-out and give status 0, so the check of Ok below
  // also shows that the transfer ended early.
  options.timeoutSeconds = 20;
  options.maxBodyBytes = 0;
  const auto r = eng::WebRequest::Send(options);
  EXPECT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.Header("Date"), testing_support::LoopbackDateServer::kDate);
  // The declared length is still reported, although none of those bytes were received.
  EXPECT_EQ(r.Header("Content-Length"), std::to_string(testing_support::LoopbackDateServer::kDeclaredBytes));
  EXPECT_EQ(r.body, "");
  EXPECT_TRUE(r.bodyTruncated) << "the response declares a body";
}

TEST_F(WebRequestTest, ConcurrentRequestsFromManyThreads) {
  std::vector<std::thread> threads;
  std::vector<int> okCount(6, 0);
  for (std::size_t t = 0; t < okCount.size(); ++t) {
    // The index is captured by value, because the loop changes it while the threads run. Each
    // thread writes only its own slot of a vector that is already at full size, so no lock is
    // needed.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 4; ++i) okCount[t] += Get("/hello").Ok() ? 1 : 0;
    });
  }
  // All threads must have ended before the counts are read, and a thread object destroyed without
  // a join would end the program.
  for (auto& thread : threads) thread.join();
  for (int n : okCount) EXPECT_EQ(n, 4);
}

TEST(WebRequest, RefusedConnectionGivesStatusZeroAndAnError) {
  // A bound socket that does not listen refuses connections, and keeps the port from others.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  // The zeroed port asks the system to pick a free one, and getsockname below reads back which it
  // was.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  eng::WebRequestOptions options;
  options.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  // The socket has to stay open during this call, since closing it would release the port for
  // another process to take.
  const auto r = eng::WebRequest::Send(options);
  ::close(fd);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.Ok());
  EXPECT_FALSE(r.error.empty());
}

TEST(WebRequest, RequestsThatCannotBeSentAreRejected) {
  struct Case {
    const char* name;
    eng::WebRequestOptions options;
    const char* message;
  };
  // Starts from options that are valid and changes one thing, so the error can only come from that
  // change.
  auto with = [](auto change) {
    eng::WebRequestOptions o;
    o.url = "http://127.0.0.1:9/";
    change(o);
    return o;
  };
  const Case cases[] = {
      {"empty", with([](auto& o) { o.url = ""; }), "URL is empty"},
      {"ftp", with([](auto& o) { o.url = "ftp://example.com/file"; }), "not http or https"},
      {"file", with([](auto& o) { o.url = "file:///etc/hostname"; }), "not http or https"},
      {"no scheme", with([](auto& o) { o.url = "example.com/x"; }), "URL"},
      {"space", with([](auto& o) { o.url = "http://exa mple.com/"; }), "malformed URL"},
      {"query hidden", with([](auto& o) { o.url = "gopher://h/?key=s3cr3t"; }), "gopher://h/'"},
      {"method", with([](auto& o) { o.method = "GE T"; }), "bad method"},
      {"header name", with([](auto& o) {
         o.headers = {{"X Bad", "v"}};
       }),
       "bad header name"},
      {"header value", with([](auto& o) {
         o.headers = {{"X-Token", "a\r\nInjected: 1"}};
       }),
       "'X-Token' holds a line break"},
      {"head body", with([](auto& o) {
         o.method = "HEAD";
         o.body = "x";
       }),
       "HEAD request cannot have a body"},
      {"zero time-out", with([](auto& o) { o.timeoutSeconds = 0; }), "time-out must be above 0"},
  };
  for (const auto& c : cases) {
    try {
      // These errors are thrown, not reported as status 0, because they are mistakes in the call
      // that trying again cannot mend.
      eng::WebRequest::Send(c.options);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.name;
      EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("s3cr3t"))) << c.name;
      EXPECT_THAT(e.what(), ::testing::Not(HasSubstr("Injected"))) << c.name;
    }
  }
}

}  // namespace

TEST(WebRequestAsync, CompletesOnTheMainThreadThroughTheFrameLoop) {
  // The server is declared before the harness and so is destroyed after it, which keeps it running
  // until the engine has stopped.
  LoopbackServer server;
  testing_support::EngineHarness harness;
  eng::WebRequestOptions options;
  options.url = server.Url("/hello");
  auto task = eng::WebRequest::SendAsync(options);
  // No frame has run yet, so the task cannot be complete even if the worker already has the
  // answer.
  EXPECT_FALSE(task.IsCompleted());
  ASSERT_TRUE(harness.RunUntil([&] {
    // Lets the worker finish its request first, so that the frame after it can complete the task.
    harness.Engine().Workers().WaitIdle();
    return task.IsCompleted();
  }));
  EXPECT_EQ(task.Result().body, "hello");

  options.url = "ftp://example.com/";
  // A request that is refused does not throw here, as it does with Send. The error travels in the
  // task and comes out of its result.
  auto bad = eng::WebRequest::SendAsync(options);
  ASSERT_TRUE(harness.RunUntil([&] {
    harness.Engine().Workers().WaitIdle();
    return bad.IsCompleted();
  }));
  EXPECT_THROW(bad.Result(), std::invalid_argument);
}
