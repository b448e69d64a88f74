/*
 * Gives storage tests a directory of their own, tied to an object's lifetime, and helpers that
 * read and write whole files byte for byte.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include "engine/storage/Bytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace storage_test {

class TempFolder {
 public:
  TempFolder() {
    // The process id separates parallel test runs; the counter separates several folders within
    // one test.
    static std::atomic<int> counter{0};
    // Null when no test is running, in which case the name goes without it.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "quillfen-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (info) name += std::string("-") + info->name();
    for (char& c : name) {
      // Names of parameterised tests contain slashes, which would create nested folders.
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    // Clears leftovers from an earlier process that had the same id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace storage_test
