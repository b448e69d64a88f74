/*
 * Swaps a button's shown sprite with its pressed-state sprite, working from a kept copy of the
 * original pair. Both methods get that copy from Source and assign from it, not from the current
 * sprites, so repeating a call gives the same look.
 */
#include "game/slot/kestrom/ButtonExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/slot/kestrom/SourceButtonImages.h"

namespace Kestrom {
namespace {

// The button's kept look, taken on first use; null (logged) without a button or an image.
SourceButtonImages* Source(eng::Button* button, eng::Image*& image) {
  if (!button) {
    eng::Log::Error("[ButtonExtensions] 버튼이 없습니다");
    return nullptr;
  }
  image = button->GetImage();
  if (!image) {
    eng::Log::Error("[ButtonExtensions] {0}: 버튼에 이미지가 없습니다", button->GetGameObject().Path());
    return nullptr;
  }
  // An existing copy is returned untouched: reading the sprites again after SetPressed would
  // record the swapped pair as the original.
  if (auto* kept = button->GetComponent<SourceButtonImages>()) return kept;
  auto& kept = button->GetGameObject().AddComponent<SourceButtonImages>();
  kept.normalSprite = image->GetSprite();
  kept.pressedSprite = button->GetSpriteState().pressedSprite;
  return &kept;
}

}  // namespace

void ButtonExtensions::SetPressed(eng::Button* button) {
  eng::Image* image = nullptr;
  SourceButtonImages* kept = Source(button, image);
  if (!kept) return;
  image->SetSprite(kept->pressedSprite);
  // Changed on a copy and set back whole, so the rest of the sprite state is kept.
  eng::SpriteState state = button->GetSpriteState();
  state.pressedSprite = kept->normalSprite;
  button->SetSpriteState(state);
}

void ButtonExtensions::Release(eng::Button* button) {
  eng::Image* image = nullptr;
  SourceButtonImages* kept = Source(button, image);
  if (!kept) return;
  image->SetSprite(kept->normalSprite);
  eng::SpriteState state = button->GetSpriteState();
  state.pressedSprite = kept->pressedSprite;
  button->SetSpriteState(state);
}

}  // namespace Kestrom
