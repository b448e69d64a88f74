#pragma once
// An HTTP server on a free loopback port, on its own thread for the life of the object, that
// answers the way a time server does:
//   "/"       the Date header set with Answer (by default "Tue, 03 Jun 2025 08:00:00 GMT"), with
//             the status set there (200) and the body "ok";
//   "/slow"   the same Date header and the body "late", but only once Release() was called;
//   "/stall"  starts a chunked body ("partial") and finishes it only once released;
//   "/headers" the Date header and a declared body of kDeclaredBytes that never comes: after the
//             headers nothing is sent until released, then the connection closes.
// A test that needs more answers adds its routes in the constructor's callback, before the
// server starts. The destructor releases whatever is waiting and stops the server.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testing_support {

class LoopbackDateServer {
 public:
  static constexpr const char* kDate = "Tue, 03 Jun 2025 08:00:00 GMT";
  static constexpr size_t kDeclaredBytes = size_t{1} << 30;

  explicit LoopbackDateServer(const std::function<void(httplib::Server&)>& addRoutes = {});
  ~LoopbackDateServer();
  LoopbackDateServer(const LoopbackDateServer&) = delete;
  LoopbackDateServer& operator=(const LoopbackDateServer&) = delete;

  // What "/" answers from now on: its Date header (none for std::nullopt) and status.
  void Answer(std::optional<std::string> dateHeader, int status = 200);
  // Lets "/slow" and "/stall" answer.
  void Release();

  std::string Url(const std::string& path = "/") const;

 private:
  // Waits until released (at most 30 s, so that a broken test cannot hang).
  void WaitForRelease();

  std::unique_ptr<httplib::Server> server_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::optional<std::string> dateHeader_ = kDate;
  int status_ = 200;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace testing_support
