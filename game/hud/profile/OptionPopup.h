#pragma once
// The settings popup ("PopupOption"): sliding switches for music, effects and vibration, the
// purchase restore and the save-data popup. Switch changes take effect and are stored at once.
// Vibration is the preference "vibe_on" (1 on, the default; 0 off) and the engine's haptics
// switch, which start-up sets from the same preference.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/ui/PopupRoot.h"

#include <string>
#include <vector>

namespace eng {
class Button;
class GameObject;
class Transform;
}  // namespace eng
class ToggleController;

class OptionPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupOption";
  static constexpr const char* SAVE_DATA_KEY = "PopupSaveData";
  static constexpr const char* VIBE_PREF = "vibe_on";

  eng::Ref<ToggleController> bgmToggle;
  eng::Ref<ToggleController> sfxToggle;
  eng::Ref<ToggleController> vibeToggle;
  eng::Ref<eng::Button> restoreBtn;
  std::vector<std::string> lngList{"en", "ko", "ja", "zh-tw", "ru"};

  static bool IsVibeOn();
  static void SetIsVibeOn(bool on);

  void OnClickSave();
  void OnClickRestore();

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  eng::Task<void> OpenSaveData();
};
