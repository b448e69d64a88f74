/*
 * Reports the machine's memory, model and network state, and keeps a random device id in a file of
 * the data folder. For the id, it reads the file, sets a damaged one aside, writes a fresh id to a
 * temporary file and then publishes that under the final name, so readers do not meet a
 * half-written id. One mutex orders the threads that ask for the id, while the publishing step
 * settles races with other processes. A second mutex guards the override that can replace the
 * network answer.
 */
#include "engine/config/Device.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"

#ifndef QUILLFEN_VERSION
#define QUILLFEN_VERSION "0.0.0"
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIdFileName = "device_id";
// Written as two hex digits per byte, 16 bytes make the 32 characters that IsValidId demands.
constexpr std::size_t kIdBytes = 16;

std::mutex& ReachabilityMutex() {
  static std::mutex m;
  return m;
}
std::optional<NetworkReachability>& ReachabilityOverride() {
  static std::optional<NetworkReachability> value;
  return value;
}

std::mutex& IdMutex() {
  static std::mutex m;
  return m;
}

// The reverse search ends on the last character that is not a space, and base() points just past
// it, so " ab \n" becomes "ab". Text made up of spaces is already empty after the first erase.
std::string Trimmed(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// A file that cannot be opened gives the same empty string as an empty file, which lets
// DeviceModel fall through to its next source.
std::string ReadSmallFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Upper-case digits are refused, in line with the lower-case form NewId writes. The caller trims
// first, because the stored id ends in a newline.
bool IsValidId(const std::string& id) {
  return id.size() == kIdBytes * 2 &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string SystemError(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string NewId() {
  std::array<unsigned char, kIdBytes> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // The call may return fewer bytes than asked for or be interrupted by a signal, so the loop
    // continues from what is already filled.
    const auto n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(fmt::format("cannot make a device id: no random bytes: {}", SystemError(errno)));
    }
    filled += static_cast<std::size_t>(n);
  }
  std::string id;
  id.reserve(kIdBytes * 2);
  for (auto b : bytes) id += fmt::format("{:02x}", b);
  return id;
}

// Writes text to a new file beside `target`, flushed to disk; returns its path.
fs::path WriteTemporary(const fs::path& target, const std::string& text) {
  for (int attempt = 0;; ++attempt) {
    fs::path temp = target;
    temp += fmt::format(".tmp-{}-{}", ::getpid(), attempt);
    // O_EXCL refuses a name that exists, so a leftover temporary file is not overwritten. The next
    // attempt number is tried instead, and a clash at attempt 100 throws.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      throw std::runtime_error(fmt::format("{}: cannot write device id: {}", temp.string(), SystemError(errno)));
    }
    std::size_t written = 0;
    int error = 0;
    while (written < text.size()) {
      // A write may take just part of the text; the next pass sends the rest from the new offset.
      const auto n = ::write(fd, text.data() + written, text.size() - written);
      if (n < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      written += static_cast<std::size_t>(n);
    }
    // The text has to reach the disk before the file gets its final name, or a crash could leave
    // that name on a file with incomplete contents.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    if (error != 0) {
      ::unlink(temp.c_str());
      throw std::runtime_error(fmt::format("{}: cannot write device id: {}", temp.string(), SystemError(error)));
    }
    return temp;
  }
}

// Moves a damaged id file out of the way, keeping earlier damaged copies.
void SetAside(const fs::path& file) {
  for (int n = 0;; ++n) {
    fs::path aside = file;
    // The names tried are .bad, .bad1, .bad2 and so on, up to the first that is not taken.
    aside += n == 0 ? std::string(".bad") : fmt::format(".bad{}", n);
    std::error_code ec;
    if (fs::exists(aside, ec)) continue;
    fs::rename(file, aside, ec);
    if (ec)
      throw std::runtime_error(fmt::format("{}: cannot set aside damaged device id: {}", file.string(), ec.message()));
    Log::Warning("[Device] {} was damaged; kept as {} and a new device id made", file.string(), aside.string());
    return;
  }
}

// Matches by prefix, so "wwan0" counts as a carrier interface, while "wlan0" does not and is
// treated as local network.
bool IsCarrierInterface(std::string_view name) {
  for (std::string_view prefix : {"wwan", "wwp", "rmnet", "ppp"}) {
    if (name.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

}  // namespace

int Device::SystemMemoryMB() { return SystemMemoryMB("/proc/meminfo"); }

int Device::SystemMemoryMB(const fs::path& meminfoFile) {
  std::ifstream in(meminfoFile);
  std::string line;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can match at the start of the line alone, so this is a
    // prefix test.
    if (line.rfind("MemTotal:", 0) != 0) continue;
    std::istringstream fields(line.substr(9));
    long long kilobytes = 0;
    std::string unit;
    if (fields >> kilobytes && kilobytes > 0) {
      fields >> unit;
      // "MemTotal: 16384000 kB" gives 16384000 / 1024 = 16000. Any other unit leaves the loop and
      // ends in the warning and 0.
      if (unit.empty() || unit == "kB") return static_cast<int>(kilobytes / 1024);
    }
    break;
  }
  Log::Warning("[Device] No memory size in {}", meminfoFile.string());
  return 0;
}

std::string Device::AppVersion() { return QUILLFEN_VERSION; }

std::string Device::Platform() { return "Linux"; }

std::string Device::DeviceModel() {
  const fs::path dmi = "/sys/devices/virtual/dmi/id";
  const auto product = Trimmed(ReadSmallFile(dmi / "product_name"));
  const auto vendor = Trimmed(ReadSmallFile(dmi / "sys_vendor"));
  // A vendor without a product name is not used; the system name and machine type serve instead.
  if (!product.empty()) return vendor.empty() ? product : fmt::format("{} ({})", product, vendor);
  utsname names{};
  if (::uname(&names) == 0) return fmt::format("{} {}", names.sysname, names.machine);
  return "Linux";
}

std::string Device::DeviceUniqueIdentifier(const fs::path& dataFolder) {
  // Held across the whole sequence, so two threads cannot both find the file missing and go on to
  // make different ids.
  std::lock_guard lock(IdMutex());
  const auto file = dataFolder / kIdFileName;
  std::error_code ec;
  fs::create_directories(dataFolder, ec);
  if (ec) throw std::runtime_error(fmt::format("{}: cannot create data folder: {}", dataFolder.string(), ec.message()));

  // A round ends without a result when another process publishes its file after the existence
  // check. The next round then normally reads that id, and the limit keeps the loop from running
  // on without end.
  for (int round = 0; round < 3; ++round) {
    if (fs::exists(file, ec)) {
      std::ifstream in(file, std::ios::binary);
      if (!in)
        throw std::runtime_error(fmt::format("{}: cannot read device id: {}", file.string(), SystemError(errno)));
      const auto id = Trimmed(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
      if (IsValidId(id)) return id;
      SetAside(file);
    }
    // Publish the new id with link(), which fails when another process got there first; then its
    // id is the one to use.
    const auto id = NewId();
    const auto temp = WriteTemporary(file, id + "\n");
    const int linked = ::link(temp.c_str(), file.c_str());
    const int error = linked == 0 ? 0 : errno;
    if (linked != 0 && error != EEXIST) {
      // Some file systems have no hard links; a rename publishes the file as well.
      fs::rename(temp, file, ec);
      if (ec) {
        ::unlink(temp.c_str());
        throw std::runtime_error(fmt::format("{}: cannot write device id: {}", file.string(), ec.message()));
      }
      return id;
    }
    ::unlink(temp.c_str());
    // After a successful link both names meant the same file, so removing the temporary name left
    // the id under its final one.
    if (linked == 0) return id;
  }
  throw std::runtime_error(fmt::format("{}: cannot settle on a device id", file.string()));
}

NetworkReachability Device::InternetReachability() {
  {
    // The lock covers the override alone and is released before the slower listing of interfaces.
    std::lock_guard lock(ReachabilityMutex());
    if (ReachabilityOverride()) return *ReachabilityOverride();
  }
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    Log::Warning("[Device] Cannot list network interfaces: {}", SystemError(errno));
    return NetworkReachability::NotReachable;
  }
  bool lan = false;
  bool carrier = false;
  for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    // An interface may be listed without an address, so this test must come before the family is
    // read.
    if (a->ifa_addr == nullptr) continue;
    const auto family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const auto flags = a->ifa_flags;
    // An interface that is switched on but has no working link is up without running, and loopback
    // does not lead off the machine; neither counts.
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
    if (IsCarrierInterface(a->ifa_name)) {
      carrier = true;
    } else {
      lan = true;
    }
  }
  ::freeifaddrs(list);
  // Local network takes precedence when both kinds are up. The answer rests on interface state; no
  // remote host is contacted.
  if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::NotReachable;
}

void Device::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  std::lock_guard lock(ReachabilityMutex());
  ReachabilityOverride() = reachability;
}

}  // namespace eng
