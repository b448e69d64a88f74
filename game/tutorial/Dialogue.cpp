/*
 * Puts a single message in the dialogue popup and keeps failures away from its callers.
 * GetSafeTranslation turns keys into texts, ShowLocalized hands those texts to Show, and Show
 * awaits the popup. Fire and FireLocalized start the same tasks and let go of them with Forget, so
 * their callers never learn when the dialogue ended.
 */
#include "game/tutorial/Dialogue.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ui/PopupManager.h"

#include <exception>

std::string Dialogue::GetSafeTranslation(const std::string& prefix, const std::string& key) {
  if (key.empty()) return key;
  const std::string term = prefix + "/" + key;
  try {
    // A missing translation and an empty one both fall back to the key: prefix "Dialogue" with key
    // "Hello" looks up "Dialogue/Hello" and returns "Hello" when that term has no text.
    std::optional<std::string> text = eng::Engine::Get().Service<eng::Localization>().Translate(term);
    return text && !text->empty() ? *text : key;
  } catch (const std::exception& e) {
    eng::Log::Warning("[Dialogue] Failed to get translation for '" + term + "': " + e.what());
    return key;
  }
}

eng::Task<void> Dialogue::Show(std::string message, std::string characterName, std::string npcSpriteName) {
  std::exception_ptr failure;
  try {
    co_await PopupManager::Instance()->ShowDialogueAsync(std::move(message), std::move(characterName),
                                                         std::move(npcSpriteName));
  } catch (...) {
    failure = std::current_exception();
  }
  // Rethrown only to tell the types apart: a std::exception is logged with its own text, anything
  // else with a fixed one.
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      eng::Log::Error(std::string("[Dialogue] Show error: ") + e.what());
    } catch (...) {
      eng::Log::Error("[Dialogue] Show error: unknown failure");
    }
  }
}

eng::Task<void> Dialogue::ShowLocalized(std::string messageKey, std::string characterNameKey,
                                        std::string npcSpriteName) {
  try {
    std::string message = GetSafeTranslation("Dialogue", messageKey);
    std::string name = characterNameKey.empty() ? std::string() : GetSafeTranslation("Name", characterNameKey);
    co_await Show(std::move(message), std::move(name), std::move(npcSpriteName));
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Dialogue] ShowLocalized error: ") + e.what());
  }
}

void Dialogue::Fire(std::string message, std::string characterName, std::string npcSpriteName) {
  // The strings are moved into the coroutine's own parameters, so they outlive this call, which
  // can return while the dialogue is still open.
  Show(std::move(message), std::move(characterName), std::move(npcSpriteName)).Forget();
}

void Dialogue::FireLocalized(std::string messageKey, std::string characterNameKey, std::string npcSpriteName) {
  ShowLocalized(std::move(messageKey), std::move(characterNameKey), std::move(npcSpriteName)).Forget();
}
