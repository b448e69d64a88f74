/*
 * Checks the intro card of a raid: which bot it shows and how long its video holds the game back.
 * The overlay takes the target stored for its mode, or draws an archenemy and stores it, and then
 * publishes the bot as the transition bot. These stores belong to BotHelper and not to the
 * overlay, so a test sets or clears them before it opens one. The overlay does its choosing when
 * it wakes up, which is why Open builds it asleep.
 */
#include "engine/anim/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EnumTable.h"
#include "game/raids/BotHelper.h"
#include "game/raids/Transition_Overlay.h"
#include "tests/game/raids/RaidsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using eng::LogLevel;
using raids_test::RaidsTest;

class RaidIntro : public RaidsTest {
 protected:
  void SetUp() override {
    RaidsTest::SetUp();
    UseRoster(12, 4);
    InitRoster();
  }
  // Built under an inactive holder, so the overlay wakes up when `prepare` has run.
  Transition_Overlay& Open(E_GameMode mode, const std::function<void(Transition_Overlay&)>& prepare = {}) {
    eng::GameObject& holder = eng::GameObject::Create("Holder");
    holder.SetActive(false);
    eng::GameObject& go = Transition_Overlay::Build(Transition_Overlay::ATTACK_KEY, mode, &holder.GetTransform());
    auto& overlay = *go.GetComponent<Transition_Overlay>();
    if (prepare) prepare(overlay);
    holder.SetActive(true);
    return overlay;
  }
  static std::string Name(Transition_Overlay& o) { return o.nameText->GetText(); }
};

TEST_F(RaidIntro, AStoredTargetIsShownAndBecomesTheTransitionBot) {
  BotHelper::SetAttackBot("bot_007");
  Transition_Overlay& overlay = Open(E_GameMode::AttackPlayer);
  Frames(2);
  EXPECT_EQ(Name(overlay), "Bot7");
  EXPECT_FALSE(logs.Contains("No preset bot found"));
  EXPECT_TRUE(logs.Contains("[Transition_Overlay] Using bot: Bot7 (AvatarIdx: "));
  ASSERT_TRUE(BotHelper::GetTransitionBot().has_value());
  EXPECT_EQ(BotHelper::GetTransitionBot()->Id, "bot_007");
  // The target stored for the attack must not leak into the steal raid's store.
  EXPECT_FALSE(BotHelper::GetStealBot().has_value());
}

TEST_F(RaidIntro, WithoutATargetAnArchenemyIsPickedAndStoredForTheMode) {
  struct Case {
    E_GameMode mode;
    bool attack;
  };
  // Only AttackPlayer uses the attack store; None and Stage go to the steal store just as
  // StealPlayer does.
  for (const Case c : {Case{E_GameMode::AttackPlayer, true}, Case{E_GameMode::StealPlayer, false},
                       Case{E_GameMode::None, false}, Case{E_GameMode::Stage, false}}) {
    SCOPED_TRACE(EnumToString(c.mode));
    // The pass before has stored a bot, which would now count as a preset target, so both stores
    // and the log are emptied first.
    BotHelper::SetAttackBot("");
    BotHelper::SetStealBot("");
    logs.lines.clear();
    Transition_Overlay& overlay = Open(c.mode);
    Frames(2);
    EXPECT_TRUE(logs.Contains("[Transition_Overlay] No preset bot found, getting random archenemy bot"));
    const std::optional<BotUserData> stored = c.attack ? BotHelper::GetAttackBot() : BotHelper::GetStealBot();
    ASSERT_TRUE(stored.has_value());
    // The store of the other raid has to stay empty.
    EXPECT_FALSE((c.attack ? BotHelper::GetStealBot() : BotHelper::GetAttackBot()).has_value());
    EXPECT_EQ(Name(overlay), stored->Nickname);
    EXPECT_EQ(BotHelper::GetTransitionBot()->Id, stored->Id);
    eng::DestroyImmediate(overlay.GetGameObject());
  }
}

TEST_F(RaidIntro, NoBotAtAllLeavesTheCardEmpty) {
  record->BotDatabase.clear();
  BotHelperTestAccess::Restart();
  // The flag is set by hand after the restart, so the helper takes the empty database for a
  // finished roster.
  BotHelperTestAccess::State().isInitialized = true;  // a roster that lost every bot
  Transition_Overlay& overlay = Open(E_GameMode::AttackPlayer, [](Transition_Overlay& o) {
    o.profileImage->SetSprite(std::make_shared<eng::Sprite>());  // what the asset carried
  });
  // The sprite is already gone on waking, before a frame has run, so the asset's picture never
  // shows as a bot's face.
  EXPECT_EQ(overlay.profileImage->GetSprite(), nullptr);
  Frames(2);
  EXPECT_TRUE(logs.Has(LogLevel::Error, "[Transition_Overlay] Failed to get bot"));
  EXPECT_EQ(Name(overlay), "");
  EXPECT_FALSE(BotHelper::GetTransitionBot().has_value());
}

TEST_F(RaidIntro, TheGateFollowsTheVideo) {
  BotHelper::SetAttackBot("bot_001");
  Transition_Overlay& overlay = Open(E_GameMode::AttackPlayer);
  // True from the moment of waking, although the clip has not started; otherwise a caller waiting
  // on the gate would pass it too early.
  EXPECT_TRUE(overlay.IsVideoPlaying());
  EXPECT_FLOAT_EQ(overlay.videoPlayerViewRect->AnchoredPosition().y, Transition_Overlay::PARKED_Y);
  // "Show" (0.25 s) calls PlayVideo: 150 ms later the view slides in and the 2 s clip plays.
  Advance(0.45);
  // The start is due at 0.25 + 0.15 = 0.4 s and the clock stands at 0.45 s.
  EXPECT_TRUE(overlay.videoPlayer->IsPlaying());
  Advance(0.3);
  EXPECT_FLOAT_EQ(overlay.videoPlayerViewRect->AnchoredPosition().y, 0.f);
  EXPECT_TRUE(overlay.IsVideoPlaying());
  // The clip ends at about 2.4 s and the wait begins at 0.75 s, so 2.5 s leaves room to spare.
  EXPECT_TRUE(RunUntil([&] { return !overlay.IsVideoPlaying(); }, 2.5));

  // The flag has to be off before the overlay wakes, so it is set in the prepare step.
  Transition_Overlay& quiet = Open(E_GameMode::StealPlayer, [](Transition_Overlay& o) { o.useVideo = false; });
  EXPECT_FALSE(quiet.IsVideoPlaying());
}

}  // namespace
