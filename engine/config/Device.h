#pragma once
// Facts about the device the game runs on: memory, version, platform, model, a stable device id
// and whether a network is reachable.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
 public:
  // Total memory in megabytes (MemTotal of /proc/meminfo); 0, with a warning, when it is unknown.
  static int SystemMemoryMB();
  // The same read from another meminfo file.
  static int SystemMemoryMB(const std::filesystem::path& meminfoFile);

  // The application's version (QUILLFEN_VERSION).
  static std::string AppVersion();
  // "Linux".
  static std::string Platform();
  // "<product> (<vendor>)" from the firmware's tables, else "<system> <machine>".
  static std::string DeviceModel();

  // A stable identifier of this installation: 32 lower-case hex digits kept in the file
  // "device_id" of the data folder, made from random bytes on first use. A damaged file is set
  // aside (renamed "device_id.bad...") and a new id made. Throws std::runtime_error, naming the
  // file, when it cannot be read or written.
  static std::string DeviceUniqueIdentifier(const std::filesystem::path& dataFolder);

  // LAN when a non-loopback interface with an address is up, carrier data when only mobile
  // broadband interfaces (wwan*, wwp*, rmnet*, ppp*) are, else not reachable. Tests can fix the
  // answer with SetReachabilityOverride; std::nullopt returns to the real one.
  static NetworkReachability InternetReachability();
  static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);
};

}  // namespace eng
