/*
 * Keeps scheduled notifications in memory, rewrites the whole list to a JSON file on each change
 * and, where a desktop notifier was found, shows them from realtime timers. Both kinds of send
 * build an Entry and pass it to Schedule, which assigns the id, records the entry, writes the file
 * and arms the timer, in that order. Cancelling leaves the timers running but changes a generation
 * number that they check before showing anything. Initialize has to come before the sends that
 * should reach the desktop, since it looks for the notifier.
 */
#include "sdk/notifications/LocalNotifications.h"

#include "engine/core/Log.h"
#include "engine/core/Process.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <system_error>

namespace sdk {

namespace {
double NowEpochSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path persistentFolder,
                                       std::filesystem::path streamingAssetsFolder, bool desktop)
    : persistent_(std::move(persistentFolder)), streaming_(std::move(streamingAssetsFolder)), desktop_(desktop) {}

std::filesystem::path LocalNotifications::FindDesktopNotifier() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // notify-send talks over the D-Bus session bus, so without an address it is not searched for.
  if (!bus || !*bus) return {};
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string folders = path;
  size_t start = 0;
  // For "/a:/b", 5 characters long, the folders start at 0 and 3; then start becomes 6 and the
  // loop ends. Empty parts are skipped.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty()) {
      std::filesystem::path candidate = std::filesystem::path(folder) / "notify-send";
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

void LocalNotifications::Initialize() {
  if (desktop_) notifier_ = FindDesktopNotifier();
  eng::Log::Info("[LocalNotifications] Initialised ({})",
                 notifier_.empty() ? "recorded only: no desktop notification service" : "shown on the desktop");
}

bool LocalNotifications::CopyPictureFromStreamingAssets(const std::string& fileName) {
  const std::filesystem::path name(fileName);
  // A name with a folder part is refused: "sub/a.png" differs from its filename(), "a.png".
  if (fileName.empty() || name.is_absolute() || name.filename() != name) {
    eng::Log::Warning("[LocalNotifications] Not a picture name: '{}'", fileName);
    return false;
  }
  std::error_code ec;
  const auto from = streaming_ / name;
  if (!std::filesystem::exists(from, ec)) {
    eng::Log::Warning("[LocalNotifications] No picture {} in the streaming assets ({})", fileName, streaming_.string());
    return false;
  }
  std::filesystem::create_directories(persistent_, ec);
  // This call sets ec anew, so a folder that could not be created shows up here as a failed copy.
  std::filesystem::copy_file(from, persistent_ / name, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    eng::Log::Warning("[LocalNotifications] Copying {} failed: {}", fileName, ec.message());
    return false;
  }
  return true;
}

int LocalNotifications::Send(const LocalNotification& notification) {
  Entry entry;
  entry.kind = "plain";
  entry.title = notification.title;
  entry.text = notification.text;
  return Schedule(std::move(entry), notification.delaySeconds);
}

int LocalNotifications::SendBigPicture(const BigPictureNotification& notification) {
  Entry entry;
  entry.kind = "big_picture";
  entry.title = notification.title;
  entry.text = notification.text;
  entry.picture = notification.picturePath.string();
  return Schedule(std::move(entry), notification.delaySeconds);
}

int LocalNotifications::Schedule(Entry entry, double delaySeconds) {
  entry.id = nextId_++;
  // A negative delay counts as zero. The due time is wall-clock time for the file, while the timer
  // below gets the delay itself.
  entry.dueEpochSeconds = NowEpochSeconds() + std::max(0.0, delaySeconds);
  state_->entries.push_back(entry);
  WriteSchedule();
  if (!notifier_.empty()) {
    // The timer may outlive this object, so it holds the state weakly and carries its own copies
    // of the notifier path and entry.
    std::weak_ptr<State> weak = state_;
    const unsigned generation = state_->generation;
    const auto notifier = notifier_;
    eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, std::max(0.0, delaySeconds),
                                       [weak, generation, notifier, entry] {
                                         auto state = weak.lock();
                                         // An entry sent at generation 4 stays silent once
                                         // CancelAll has made it 5.
                                         if (state && state->generation == generation) ShowOnDesktop(notifier, entry);
                                       });
  }
  return entry.id;
}

void LocalNotifications::CancelAll() {
  state_->entries.clear();
  ++state_->generation;
  WriteSchedule();
}

void LocalNotifications::WriteSchedule() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : state_->entries)
    list.push_back({{"id", e.id},
                    {"kind", e.kind},
                    {"title", e.title},
                    {"text", e.text},
                    {"picture", e.picture},
                    {"due", e.dueEpochSeconds}});
  try {
    // Inside the try because dump throws on text that is not valid UTF-8. A failure is only
    // logged: the entry stays in memory and the send still returns its id.
    const std::string text = list.dump(2);
    eng::AtomicFile::WriteAtomic(ScheduleFile(), eng::Bytes(text.begin(), text.end()));
  } catch (const std::exception& e) {
    eng::Log::Warning("[LocalNotifications] The schedule file could not be written: {}", e.what());
  }
}

void LocalNotifications::ShowOnDesktop(const std::filesystem::path& notifier, const Entry& entry) {
  std::vector<std::string> args{notifier.string(), "--app-name=Quillfen"};
  if (!entry.picture.empty()) args.push_back("--icon=" + entry.picture);
  // Ends the options, so a title that starts with a dash is still taken as text.
  args.push_back("--");
  args.push_back(entry.title);
  args.push_back(entry.text);
  if (!eng::StartDetached(args)) eng::Log::Warning("[LocalNotifications] notify-send could not be started");
}

}  // namespace sdk
