/*
 * Fills the attack raid's HUD with its target as soon as it wakes. `Awake` starts a load that
 * nobody waits for: it takes the stored attack bot or falls back to a new one, then writes
 * whichever of the two widgets exist. `Start` separately reports the scene's return to a running
 * onboarding.
 */
#include "game/raids/UI_AttackPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BotUserData.h"
#include "game/core/E_TutorialStep.h"
#include "game/raids/BotHelper.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/AtlasManager.h"

#include <fmt/format.h>

#include <optional>

void UI_AttackPlayer::Awake() { Load(); }

void UI_AttackPlayer::Start() {
  if (!Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete) && OnboardingSequence::IsActive()) {
    eng::Log::Info("[UI_AttackPlayer] Onboarding already active, notifying scene return...");
    OnboardingSequence::NotifySceneReturned();
  }
}

void UI_AttackPlayer::Load() { LoadAsync().Forget(); }

eng::Task<void> UI_AttackPlayer::LoadAsync() {
  eng::Ref<UI_AttackPlayer> self(this);
  try {
    co_await BotHelper::Initialize();
    // The HUD may have been destroyed during the wait, so its members are off limits until this
    // passes.
    if (!self.TryGet()) co_return;
    std::optional<BotUserData> bot = BotHelper::GetAttackBot();
    if (!bot) {
      bot = co_await BotHelper::GetArchenemyBot();
      if (!self.TryGet()) co_return;
      if (!bot) {
        eng::Log::Error("[UI_AttackPlayer] Failed to get bot");
        co_return;
      }
      BotHelper::SetAttackBot(bot->Id);
    }
    if (eng::Text* text = nameText.TryGet()) {
      text->SetRichTextEnabled(false);  // a nickname is shown as typed
      text->SetText(bot->Nickname);
    }
    if (eng::Image* image = profileImage.TryGet()) {
      AtlasManager* atlases = AtlasManager::GetInstance();
      // Without an atlas manager the sprite is set to null, which removes whatever the image
      // showed before.
      image->SetSprite(atlases ? atlases->GetSprite(E_AtlasType::Avatar, fmt::format("Avatar_{0}", bot->AvatarIdx))
                               : nullptr);
    }
  } catch (...) {
    eng::LogFailure("[UI_AttackPlayer] Failed to load bot: ");
  }
}
