#pragma once
// The label that names the current stage: the term "Name/Stage_Name{0}" of the looping stage
// index (1 to 5) in the current language.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace eng {
class Text;
}

class StageClearView : public eng::Component {
 public:
  eng::Ref<eng::Text> stageInfoText;

  // The term of the stage index.
  static std::string StageNameTerm(int loopingStageIndex);

 protected:
  void Start() override;
};
