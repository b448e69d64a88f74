#pragma once
// The Lucky slot's machine around its reels: the machine frame ("SlotMachineFrame") in front of
// the reels with a window cut out for each reel, a drum behind each reel's window
// ("SlotReelWindow") and the pay-line marker ("SlotPayLine") on the middle row, the one that pays.
// The frame hides the reels outside their windows, so a symbol entering or leaving a window is
// never drawn beyond it.
//
// The art is drawn for the machine's own measures below (content/Art/Slot, 100 pixels a unit):
// three reels kReelSpacing apart, three rows of kRowPitch. Each sprite is scaled to its measure
// whatever size its picture has, so a stand-in keeps the machine's shape.
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Kestrom {
class SlotController;
}

class LuckySlotFrame {
 public:
  static constexpr const char* FRAME_KEY = "SlotMachineFrame";
  static constexpr const char* WINDOW_KEY = "SlotReelWindow";
  static constexpr const char* PAY_LINE_KEY = "SlotPayLine";
  static constexpr const char* FRAME_NAME = "MachineFrame";
  static constexpr const char* PAY_LINE_NAME = "PayLine";
  static constexpr const char* WINDOW_NAME = "ReelWindow";  // + the reel's number

  // Measures in the machine's units.
  static constexpr float FRAME_WIDTH = 11.8f, FRAME_HEIGHT = 13.2f;
  static constexpr float WINDOW_WIDTH = 3.1f, WINDOW_HEIGHT = 9.3f;
  static constexpr float PAY_LINE_HEIGHT = 1.4f;
  // Sorting orders: the symbols' (the package's default), drums behind them, frame and marker in
  // front.
  static constexpr int SYMBOL_ORDER = 10, WINDOW_ORDER = 5, FRAME_ORDER = 30, PAY_LINE_ORDER = 31;
  // Depths along the reels' axis: the drums just behind the rows' symbols (a reel's outer rows lie
  // 0.33 behind its front), the frame and marker just in front of them, so that a perspective
  // camera sees all of them at about the same scale; the drums are drawn a little larger than
  // their windows so that the frame's edge always meets them.
  static constexpr float WINDOW_DEPTH = 0.4f, FRAME_DEPTH = -0.02f, PAY_LINE_DEPTH = -0.03f;
  static constexpr float WINDOW_OVERSIZE = 1.08f;

  // Builds the frame, the drums and the marker under the machine's object, centred on its reels
  // and its middle row, on the machine's layer.
  static eng::GameObject& Build(Kestrom::SlotController& machine);
};
