/*
 * Strips an object down to its render components or to the others, by one shared filter that
 * spares the transform, and picks a colour for a face value.
 */
#include "game/stage/DiceUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace Valtrune {

namespace {

bool IsRender(const eng::Component& c) {
  return dynamic_cast<const eng::MeshFilter*>(&c) || dynamic_cast<const eng::MeshRenderer*>(&c);
}

template <class Pick>
void DestroyWhere(eng::GameObject& object, Pick pick) {
  // Collected first, because destroying at once can change the list being walked.
  std::vector<eng::Component*> doomed;
  for (const auto& c : object.Components())
    if (c->IsAlive() && !dynamic_cast<const eng::Transform*>(c.get()) && pick(*c)) doomed.push_back(c.get());
  for (eng::Component* c : doomed) eng::DestroyImmediate(c);
}

}  // namespace

void DiceUtility::DestroyRenderComponents(eng::GameObject& object) {
  DestroyWhere(object, [](const eng::Component& c) { return IsRender(c); });
}

void DiceUtility::DestroyNonRenderComponents(eng::GameObject& object) {
  DestroyWhere(object, [](const eng::Component& c) { return !IsRender(c); });
}

eng::Color DiceUtility::GetColor(int faceValue) {
  const int n = static_cast<int>(FaceColors.size());
  // The remainder keeps the sign in C++: -1 % 6 is -1, and adding 6 gives index 5. A value of 6
  // wraps to index 0.
  return FaceColors[static_cast<size_t>(((faceValue % n) + n) % n)];
}

}  // namespace Valtrune
