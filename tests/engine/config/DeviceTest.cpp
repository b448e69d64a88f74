/*
 * Checks what the engine reports about the machine: memory size, platform, network reachability
 * and an identifier that stays the same between calls. The identifier lives in a file in the data
 * folder, made on the first call and read back later. Temporary folders and made-up memory files
 * keep the expected values fixed.
 */
#include "engine/config/Device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/config/TempFolder.h"

namespace {

// A file that can't be opened reads as an empty string, so it shows up as a mismatch in the
// comparison.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Device, MemorySizeComesFromMemTotal) {
  test::TempFolder dir;
  const auto meminfo = dir.Write("meminfo", "MemFree:         1000 kB\nMemTotal:       16318712 kB\n");
  // 16318712 kB / 1024 = 15936.2, cut down to whole megabytes. The MemFree line comes first to
  // show that the value is found by its label.
  EXPECT_EQ(eng::Device::SystemMemoryMB(meminfo), 15936);
  // Zero stands for unknown, whether the line or the file is missing.
  EXPECT_EQ(eng::Device::SystemMemoryMB(dir.Write("empty", "MemFree: 5 kB\n")), 0);
  EXPECT_EQ(eng::Device::SystemMemoryMB(dir.Path() / "missing"), 0);
  EXPECT_GT(eng::Device::SystemMemoryMB(), 0);
}

TEST(Device, FixedFacts) {
  EXPECT_EQ(eng::Device::AppVersion(), QUILLFEN_VERSION);
  EXPECT_EQ(eng::Device::Platform(), "Linux");
  EXPECT_FALSE(eng::Device::DeviceModel().empty());
}

TEST(Device, UniqueIdentifierIsMadeOnceAndKept) {
  test::TempFolder dir;
  const auto folder = dir.Path() / "data";  // not there yet: made on first use
  const auto id = eng::Device::DeviceUniqueIdentifier(folder);
  EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{32}"));
  EXPECT_EQ(eng::Device::DeviceUniqueIdentifier(folder), id);
  EXPECT_EQ(ReadAll(folder / "device_id"), id + "\n");

  test::TempFolder other;
  // A second folder gets a different identifier, so it isn't derived from the machine alone.
  EXPECT_NE(eng::Device::DeviceUniqueIdentifier(other.Path()), id);
  // Nothing but the id file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST(Device, DamagedIdentifierFileIsSetAsideNotOverwritten) {
  test::TempFolder dir;
  dir.Write("device_id", "not an id");
  dir.Write("device_id.bad", "older damage");
  const auto id = eng::Device::DeviceUniqueIdentifier(dir.Path());
  EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{32}"));
  // The name device_id.bad is taken, so the damaged file goes to device_id.bad1 and the older one
  // survives.
  EXPECT_EQ(ReadAll(dir.Path() / "device_id.bad"), "older damage");
  EXPECT_EQ(ReadAll(dir.Path() / "device_id.bad1"), "not an id");
  EXPECT_EQ(eng::Device::DeviceUniqueIdentifier(dir.Path()), id);
}

TEST(Device, ReachabilityCanBeFixedForTests) {
  using eng::NetworkReachability;
  for (auto value : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                     NetworkReachability::ReachableViaLocalAreaNetwork}) {
    eng::Device::SetReachabilityOverride(value);
    EXPECT_EQ(eng::Device::InternetReachability(), value);
  }
  // The override is shared by the whole process, so it is lifted before the test ends.
  eng::Device::SetReachabilityOverride(std::nullopt);
  (void)eng::Device::InternetReachability();  // the real answer depends on the machine
}

}  // namespace
