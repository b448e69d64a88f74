#include "sdk/analytics/AnalyticsJournal.h"

#include "engine/config/Environment.h"

#include <cerrno>
#include <cstring>
#include <fstream>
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
  std::lock_guard lock(mutex_);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (out) out << text << '\n' << std::flush;
  if (!out) throw std::runtime_error("cannot write the analytics journal " + path_.string() + ": " + std::strerror(errno));
}

}  // namespace sdk
