/*
 * Plays a burst on the object's children each time it is enabled, then deactivates the object,
 * which in turn runs the clean-up in OnDisable.
 */
#include "game/stage/GroundShredAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

void GroundShredAnimation::OnEnable() {
  eng::Transform& root = GetTransform();
  // Children are recorded on the first showing only, so later showings reuse those rest positions
  // and not wherever a cut-off burst left a piece.
  if (pieces.empty())
    for (int i = 0; i < root.ChildCount(); ++i) {
      pieces.emplace_back(&root.GetChild(i));
      restPositions.push_back(root.GetChild(i).LocalPosition());
    }
  eng::Sequence seq = eng::Tweens::NewSequence();
  for (size_t i = 0; i < pieces.size(); ++i) {
    eng::Transform* piece = pieces[i].TryGet();
    if (!piece || pieceTravel.empty()) continue;
    piece->SetLocalPosition(restPositions[i]);
    // With three travels, pieces 0, 1 and 2 take their own and piece 4 takes min(4, 2) = 2, the
    // last.
    const eng::Vector3 travel = pieceTravel[std::min(i, pieceTravel.size() - 1)];
    seq.Join(eng::Tweens::LocalMove(*piece, restPositions[i] + travel, duration).SetEase(eng::Ease::InQuad));
  }
  // Without pieces the pause alone keeps the object visible for the full duration.
  if (pieces.empty()) seq.AppendInterval(duration);
  eng::Ref<eng::GameObject> self(GetGameObject());
  seq.AppendCallback([self] {
    if (eng::GameObject* go = self.TryGet()) go->SetActive(false);
  });
  seq.SetLink(GetGameObject());
  animation = seq;
}

void GroundShredAnimation::OnDisable() {
  // Hidden early (or by the end callback): the next showing starts from the rest positions.
  if (animation.IsActive()) animation.Kill();
  animation = eng::Tween();
}
