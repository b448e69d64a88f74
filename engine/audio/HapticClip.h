#pragma once
// A haptic clip: created empty, it holds a clip document (JSON with amplitude and frequency
// envelopes over time) as UTF-8 bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class HapticClip {
 public:
  HapticClip() = default;

  void SetJson(std::vector<std::uint8_t> utf8) { json_ = std::move(utf8); }
  void SetJson(std::string_view text) { json_.assign(text.begin(), text.end()); }
  const std::vector<std::uint8_t>& Json() const { return json_; }
  std::string Text() const { return std::string(json_.begin(), json_.end()); }
  bool IsEmpty() const { return json_.empty(); }

 private:
  std::vector<std::uint8_t> json_;
};

}  // namespace eng
