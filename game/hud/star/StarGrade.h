#pragma once
// A row of grade stars: two lists of the same length, the filled stars and their backgrounds.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace eng {
class GameObject;
}

class StarGrade : public eng::Component {
 public:
  ENG_CLONEABLE(StarGrade)
  StarGrade() = default;
  StarGrade(const StarGrade&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override {
    for (auto& ref : starBgs) remap.Remap(ref);
    for (auto& ref : stars) remap.Remap(ref);
  }

  std::vector<eng::Ref<eng::GameObject>> starBgs;
  std::vector<eng::Ref<eng::GameObject>> stars;

  // Shows entry i of one list (the backgrounds with withBg, else the stars) exactly when
  // i < grade, for every index of `stars`; the other list is left as it is.
  void SetGrade(int grade, bool withBg);
};
