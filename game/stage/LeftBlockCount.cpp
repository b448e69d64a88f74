/*
 * Writes a block count, rounded to threes, into a world text if one is attached.
 */
#include "game/stage/LeftBlockCount.h"

#include "engine/ui/WorldText.h"

#include <fmt/format.h>

// Integer division drops the remainder first: 8 / 3 * 3 is 2 * 3, shown as "x6".
std::string LeftBlockCount::FormatLeftBlockCount(int count) { return fmt::format("x{0}", count / 3 * 3); }

void LeftBlockCount::SetLeftBlockCount(int count) {
  if (eng::WorldText* text = leftBlockCountText.TryGet()) text->SetText(FormatLeftBlockCount(count));
}
