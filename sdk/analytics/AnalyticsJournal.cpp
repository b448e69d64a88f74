#include "sdk/analytics/AnalyticsJournal.h"

#include "engine/config/Environment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sdk {

AnalyticsJournal::AnalyticsJournal(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path AnalyticsJournal::DefaultPath() {
  return eng::Environment::Get().Folders().PersistentDataPath() / kFileName;
}

void AnalyticsJournal::Append(const std::string& backend, const std::string& event, const nlohmann::json& params) {
  nlohmann::json line{{"backend", backend}, {"event", event}, {"params", params}};
  // Texts that are not UTF-8 are written with replacement characters instead of failing.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  auto fail = [&](int error) {
    throw std::runtime_error("cannot write the analytics journal " + path_.string() + ": " + std::strerror(error));
  };
  std::lock_guard lock(mutex_);
  // Only the owner reads it (the events carry the player's ids), also a journal left readable.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fail(errno);
  int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
  for (std::size_t done = 0; error == 0 && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) fail(error);
}

}  // namespace sdk
