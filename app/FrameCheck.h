#pragma once
// Checks one frame of the game's window as a player looks at it, from the render plan the frame
// is drawn from and from its pixels. The frame is drawn twice: as it is, and without its texts
// (the picture behind them), so that what each text adds to the screen can be measured.
//
// The checks, each fault naming the object's path and its screen box (pixels, origin at the lower
// left):
//   missing-art  an image drawn as its labelled placeholder or as the bare colour of a sprite that
//                has a picture to show, a flat square with no sprite where an icon belongs (a
//                small leaf image; a flat colour on purpose is a panel, a dim, a bar's part or
//                has a plain sprite), a mesh drawn without its material or without the picture
//                its material names, and any image, sprite or material that asks for a key with
//                no picture (engine/render/PictureKeys, the rule `gamedata missing-art` lists by)
//   raw-key      a text of one word that is a key: a term key, an asset key, or the code name of
//                an object ("Event_TurkeyMayhem" or "TurkeyMayhem" of "Harvest_Event_TurkeyMayhem")
//                that is not, as it stands, the text of a term
//   overlap      two texts whose glyphs meet on the screen
//   outside      a text that runs out of the screen, its own rectangle, its popup's panel, the
//                button its rectangle is laid in (a caption placed beside its button, on a tag or
//                a badge, is held by its own rectangle) or its row of a scroll view
//   cut          a text partly hidden (by its mask, or by something of its own screen drawn over
//                it), or shortened with an ellipsis its own text does not have; a scroll view's
//                viewport cutting the rows at its edges is how a list shows
//   alignment    a text whose lines (inline sprites and all) do not stand where its alignment puts
//                them inside its rectangle, or a button's only content, its label, that stands
//                away from the middle of the button
//   contrast     a text whose glyphs stand less than 3:1 from the picture behind them (the glyphs'
//                cores as drawn against the same pixels without the texts)
// Only what the player sees is checked: a text's glyphs that a later layer covers (a popup's dim
// or panel over the HUD, the next popup over a popup) or that its mask clips away are not on the
// screen; a text with none left, or that something opaque covers wholly, is not checked.
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class Engine;
class WindowHost;
}  // namespace eng

namespace app {

struct FrameFault {
  std::string check;                     // one of the names above
  std::string path;                      // the object's path in the scene
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its box on the screen
  std::string detail;                    // what was found ("contrast 1.8:1", the key shown, the other text, ...)

  // "CHECK PATH [x0..x1 x y0..y1] DETAIL"
  std::string Line() const;
};

class FrameCheck {
 public:
  // The lowest contrast a text may have against what is drawn behind it.
  static constexpr double kMinContrast = 3.0;

  // Draws the scene as it stands, writes the frame to `png` and checks it. Throws
  // eng::ImageFileError when the file cannot be written.
  static std::vector<FrameFault> Run(eng::Engine& engine, eng::WindowHost& window, const std::filesystem::path& png);

  // The contrast ratio of two colours' relative luminances (sRGB, 0..255 per channel).
  static double Contrast(const float a[3], const float b[3]);
};

}  // namespace app
