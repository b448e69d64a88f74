/*
 * Keeps the coin label in step with the stored Coin_A amount and turns taps on the two buttons
 * into popup requests; Start opens the subscription, and the click methods do not depend on it.
 */
#include "game/hud/TopHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/UserDataSystem.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupRoot.h"

void TopHud::Start() {
  UserDataSystem::Current()
      .Reactive.GetItem(E_ItemType::Coin_A)
      .Subscribe([this](const LargeNumber& amount) {
        try {
          // The label is looked up on each new amount, so a missing or destroyed one is skipped
          // without ending the subscription.
          if (eng::Text* text = coinText.TryGet())
            text->SetText(AlphabeticNotationExtension::ToAlphabetFrom100B(amount));
        } catch (...) {
        }
      })
      .AddTo(*this);
}

void TopHud::OnClickOption() {
  if (PopupManager* popups = PopupManager::Instance()) popups->Add(OPTION_POPUP_KEY, E_PopupType::Default).Forget();
}

void TopHud::OnClickAvatar() {
  if (!Tutorial::IsCompleted(E_TutorialStep::FirstAttack_Complete)) return;
  if (PopupManager* popups = PopupManager::Instance())
    popups->Add<PopupRoot>(PROFILE_POPUP_KEY, E_PopupType::Default, true, 0).Forget();
}
