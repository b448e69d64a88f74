#pragma once
// Greedy line breaking, shared by the headless text metric and the renderer's text layout.
// Items (glyphs) are added one at a time; once a line without its trailing spaces is wider than
// the wrap width, it breaks at its last space (which is dropped) or, with no space, before the item
// that overflowed. `Item` needs `float Advance() const` and `bool IsSpace() const`; `emit` gets
// each finished line as a range of items.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

template <class Item, class Emit>
class LineWrapper {
 public:
  using Iterator = typename std::vector<Item>::const_iterator;

  LineWrapper(float wrapWidth, Emit emit) : wrapWidth_(wrapWidth), emit_(std::move(emit)) {}

  void Add(Item item) {
    current_.push_back(std::move(item));
    width_ += current_.back().Advance();
    if (wrapWidth_ <= 0 || current_.size() < 2) return;
    float visible = width_;  // trailing spaces do not make a line overflow
    for (auto it = current_.rbegin(); it != current_.rend() && it->IsSpace(); ++it) visible -= it->Advance();
    if (visible <= wrapWidth_ + 1e-4f) return;
    size_t breakAt = current_.size() - 1;  // before the item that overflowed
    bool atSpace = false;
    for (size_t k = current_.size() - 1; k-- > 0;) {
      if (current_[k].IsSpace()) {
        breakAt = k;
        atSpace = true;
        break;
      }
    }
    if (atSpace && breakAt == 0) {
      breakAt = current_.size() - 1;
      atSpace = false;
    }
    emit_(current_.cbegin(), current_.cbegin() + static_cast<std::ptrdiff_t>(breakAt));
    std::vector<Item> rest(current_.begin() + static_cast<std::ptrdiff_t>(breakAt + (atSpace ? 1 : 0)), current_.end());
    current_.swap(rest);
    width_ = 0;
    for (const auto& r : current_) width_ += r.Advance();
  }

  // Ends the line at a line feed; an empty line is given `filler` so it still has a height.
  void BreakLine(Item filler) {
    if (current_.empty()) current_.push_back(std::move(filler));
    Flush();
  }

  // Emits what is left.
  void Flush() {
    if (!current_.empty()) emit_(current_.cbegin(), current_.cend());
    current_.clear();
    width_ = 0;
  }

 private:
  float wrapWidth_;
  Emit emit_;
  std::vector<Item> current_;
  float width_ = 0;
};

}  // namespace eng
