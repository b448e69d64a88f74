#include "game/slot/LuckySlotFrame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"

#include <string>

namespace {

constexpr float kPixelsPerUnit = 100.f;

// The art of a key: the registered sprite, else one of the measure the art is drawn at (shown as
// its stand-in until the art loads).
eng::SpritePtr Art(const char* key, eng::Vector2 size) {
  eng::SpriteRegistry& registry = eng::SpriteRegistry::Get();
  if (eng::SpritePtr s = registry.Find(key)) return s;
  eng::SpritePtr made = eng::Sprite::Make(key, size * kPixelsPerUnit, {0.5f, 0.5f}, kPixelsPerUnit,
                                          std::string("Art/Slot/") + key + ".svg");
  registry.Register(made);
  return made;
}

eng::SpriteRenderer& Piece(const std::string& name, eng::Transform& parent, const char* key, eng::Vector2 size,
                           eng::Vector3 position, int order) {
  eng::GameObject& go = eng::GameObject::Create(name, &parent);
  go.SetLayer(parent.GetGameObject().Layer());
  auto& renderer = go.AddComponent<eng::SpriteRenderer>();
  const eng::SpritePtr sprite = Art(key, size);
  renderer.SetSprite(sprite);
  renderer.SetSortingOrder(order);
  const eng::Vector2 seen = sprite->WorldSize();
  go.GetTransform().SetLocalPosition(position);
  go.GetTransform().SetLocalScale({size.x / seen.x, size.y / seen.y, 1.f});
  return renderer;
}

}  // namespace

eng::GameObject& LuckySlotFrame::Build(Kestrom::SlotController& machine) {
  eng::Transform& root = machine.GetTransform();
  // The middle row's height: the middle probe of the first reel (the reels share their rows).
  float middle = 0.f;
  if (!machine.slotGroupsBeh.empty())
    if (const Kestrom::SlotGroupBehavior* reel = machine.slotGroupsBeh.front().TryGet();
        reel && !reel->rayCasters.empty())
      if (const Kestrom::RayCaster* probe = reel->rayCasters[reel->rayCasters.size() / 2].TryGet())
        middle = probe->GetTransform().LocalPosition().y;

  // Drums behind the reels' windows, the frame a little in front of the reels' faces.
  for (size_t r = 0; r < machine.slotGroupsBeh.size(); ++r) {
    const Kestrom::SlotGroupBehavior* reel = machine.slotGroupsBeh[r].TryGet();
    if (!reel) continue;
    const float x = reel->GetTransform().LocalPosition().x;
    Piece(WINDOW_NAME + std::to_string(r), root, WINDOW_KEY,
          {WINDOW_WIDTH * WINDOW_OVERSIZE, WINDOW_HEIGHT * WINDOW_OVERSIZE}, {x, middle, WINDOW_DEPTH}, WINDOW_ORDER);
  }
  eng::SpriteRenderer& frame =
      Piece(FRAME_NAME, root, FRAME_KEY, {FRAME_WIDTH, FRAME_HEIGHT}, {0.f, middle, FRAME_DEPTH}, FRAME_ORDER);
  Piece(PAY_LINE_NAME, root, PAY_LINE_KEY, {FRAME_WIDTH, PAY_LINE_HEIGHT}, {0.f, middle, PAY_LINE_DEPTH},
        PAY_LINE_ORDER);
  return frame.GetGameObject();
}
