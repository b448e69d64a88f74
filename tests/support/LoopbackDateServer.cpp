/*
 * Runs an HTTP server on a loopback port in its own thread, giving tests a controllable Date
 * header as well as replies that hang. Answer sets what the root route returns, while the slow,
 * stall and headers routes block in WaitForRelease until Release is called. The constructor
 * returns once the server is accepting, and the destructor releases blocked handlers before
 * stopping.
 */
#include "tests/support/LoopbackDateServer.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <stdexcept>

namespace testing_support {

LoopbackDateServer::LoopbackDateServer(const std::function<void(httplib::Server&)>& addRoutes)
    : server_(std::make_unique<httplib::Server>()) {
  ::signal(SIGPIPE, SIG_IGN);  // replies to clients that gave up must not end the test
  server_->Get("/", [this](const httplib::Request&, httplib::Response& res) {
    // Handlers run on server threads while the test may be calling Answer, so header and status
    // are read under one lock.
    std::lock_guard lock(mutex_);
    if (dateHeader_) res.set_header("Date", *dateHeader_);
    res.status = status_;
    res.set_content("ok", "text/plain");
  });
  server_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
    WaitForRelease();
    res.set_header("Date", kDate);
    res.set_content("late", "text/plain");
  });
  server_->Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
    // The first call sends seven bytes and returns; the next one blocks, leaving the client with a
    // partial body.
    res.set_chunked_content_provider("text/plain", [this, sent = false](size_t, httplib::DataSink& sink) mutable {
      if (!sent) {
        sent = true;
        sink.write("partial", 7);
        return true;
      }
      WaitForRelease();
      sink.done();
      return true;
    });
  });
  server_->Get("/headers", [this](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", kDate);
    // The length is declared but no byte is written, so the client can get the headers and then
    // waits for a body.
    res.set_content_provider(kDeclaredBytes, "application/octet-stream", [this](size_t, size_t, httplib::DataSink&) {
      WaitForRelease();
      return false;  // closes the connection, the body unsent
    });
  });
  // Added before listening starts, so no request can arrive while routes are still changing.
  if (addRoutes) addRoutes(*server_);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() does nothing until the accept loop runs, so wait for it before any test can end.
  while (!server_->is_running()) std::this_thread::yield();
}

LoopbackDateServer::~LoopbackDateServer() {
  // Must come first: a handler still waiting would hold up the shutdown until its wait ran out.
  Release();
  server_->stop();
  thread_.join();
}

void LoopbackDateServer::Answer(std::optional<std::string> dateHeader, int status) {
  std::lock_guard lock(mutex_);
  dateHeader_ = std::move(dateHeader);
  status_ = status;
}

void LoopbackDateServer::Release() {
  {
    std::lock_guard lock(mutex_);
    // Never reset, so later requests to the blocking routes pass straight through.
    release_ = true;
  }
  released_.notify_all();
}

void LoopbackDateServer::WaitForRelease() {
  std::unique_lock lock(mutex_);
  // The predicate covers a release that came before the wait as well as spurious wakeups. The
  // 30-second cap keeps a test that never releases from hanging for good.
  released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
}

std::string LoopbackDateServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testing_support
