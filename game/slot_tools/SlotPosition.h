#pragma once
// One reel window of a machine as the return-to-player tools store it: the stop position of each
// reel, in reel order (the strip index of the first symbol the reel shows, its lowest row).
//
// Window files hold a list of these as {"list":[{"rP":[0,5,12]},...]}; only "rP" is read, and a
// file that is not such a list, or a record whose "rP" is not a list of whole numbers from 0 up,
// is refused with the reason.
#include <string>
#include <vector>

namespace Kestrom {

class ReelWindow;

class SlotPosition {
 public:
  SlotPosition() = default;
  explicit SlotPosition(std::vector<int> rP_) : rP(std::move(rP_)) {}
  // The first strip index of each reel's window.
  explicit SlotPosition(const std::vector<ReelWindow>& slotWindow);

  std::vector<int> rP;

  // {"list":[...]} of the records.
  static std::string ListToJson(const std::vector<SlotPosition>& list);
  // The records of such a text; false with the reason in `error` when it is not one.
  static bool ListFromJson(const std::string& text, std::vector<SlotPosition>& list, std::string& error);
};

}  // namespace Kestrom
