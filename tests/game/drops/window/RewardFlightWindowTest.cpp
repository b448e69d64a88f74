// The reward popup and the flying reward icons drawn in a real window (under Xvfb in CI): the
// game starts into the stage scene, a reward popup shows a coin row and a dice row, and the
// frames shown are checked while the rows pop, while the dice fly and once the close button shows.
// With QUILLFEN_TEST_SHOTS set, each checked frame is also written there as a PNG file.
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/render/WindowHost.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/drops/UIParticleManager.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardPopup.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/FakeAdMediation.h"
#include "sdk/cloud/CloudDependencies.h"
#include "sdk/cloud/FakeCloudDependencies.h"
#include "sdk/notifications/FakeLocalNotifications.h"
#include "sdk/notifications/Notifications.h"
#include "sdk/social/FakeSocialSdk.h"
#include "sdk/social/Social.h"
#include "tests/game/core/GameWindowTest.h"
#include "tests/support/LoopbackDateServer.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct Rgb {
  int r, g, b;
};

class RewardFlightWindowTest : public player_test::GameWindowTest {
 protected:
  static constexpr int kWidth = 375, kHeight = 667;
  RewardFlightWindowTest() : GameWindowTest(kWidth, kHeight) {}

  // The game started into the stage scene for a new player.
  void StartGame() { GameWindowTest::StartGame(nullptr, 90); }

  RewardPopup& OpenPopup() {
    eng::Task<RewardPopup*> open =
        PopupManager::Instance()->Add<RewardPopup>(RewardPopup::KEY, E_PopupType::DoNotClose);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 3));
    return *open.Result();
  }

  // Keeps the frame shown now (and writes it when asked to).
  eng::RgbaImage Shot(const std::string& name) {
    eng::RgbaImage frame = host->ReadFrame();
    if (const char* dir = std::getenv("QUILLFEN_TEST_SHOTS")) host->Screenshot(std::string(dir) + "/" + name + ".png");
    return frame;
  }

};

// The colour shown at a point of an element, `across` of its width from its left side, halfway up
// (rows of the frame from the top, screen y from the bottom).
Rgb CentreOf(const eng::RgbaImage& frame, const eng::Transform& element, float across = 0.5f) {
  const eng::Rect r = dynamic_cast<const eng::RectTransform&>(element).ScreenRect();
  const int x = static_cast<int>(r.x + r.width * across), y = static_cast<int>(r.y + r.height / 2.f);
  const std::uint8_t* p = frame.At(x, frame.height - 1 - y);
  return {p[0], p[1], p[2]};
}
// Pixels of [y0, y1) (screen rows from the bottom) that differ between two frames.
int ChangedPixels(const eng::RgbaImage& a, const eng::RgbaImage& b, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t* p = a.At(x, a.height - 1 - y);
      const std::uint8_t* q = b.At(x, b.height - 1 - y);
      n += (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2])) > 48 ? 1 : 0;
    }
  return n;
}
bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

TEST_F(RewardFlightWindowTest, RowsPopThenTheDiceFlyOverThePopupThenTheCloseButtonShows) {
  StartGame();
  RewardPopup& popup = OpenPopup();
  popup.AddReward(E_ItemType::Coin_A, std::int64_t{1500});
  popup.AddReward(E_ItemType::Dice, std::int64_t{12});
  Frames(30);
  const eng::RgbaImage hidden = Shot("1_popup_open");
  ASSERT_EQ(popup.RowCount(), 2);
  const eng::Transform& coinRow = popup.Rows()[0]->GetTransform();
  const eng::Transform& diceRow = popup.Rows()[1]->GetTransform();
  popup.ShowRewards();
  Frames(1);
  const Rgb panel = CentreOf(hidden, diceRow);  // where the dice row will show, before it does

  Advance(0.2);
  const eng::RgbaImage first = Shot("2_first_row_popping");
  EXPECT_FALSE(CentreOf(first, coinRow) == panel) << "the first row is drawn while it pops";
  EXPECT_EQ(CentreOf(first, diceRow), panel) << "the second row waits for the first";
  EXPECT_NEAR(coinRow.LocalScale().x, RewardPopup::ROW_SCALE, 0.3f);

  Advance(0.45);
  const eng::RgbaImage rows = Shot("3_rows_shown");
  EXPECT_FALSE(CentreOf(rows, diceRow) == panel);
  EXPECT_FLOAT_EQ(diceRow.LocalScale().x, RewardPopup::ROW_SCALE);
  EXPECT_FALSE(popup.IsCloseButtonShown());
  // The icon's right edge keeps its colour (it is drawn art, so the popping scale may move its
  // outline's anti-aliasing a little); a fanfare over it would change it wholesale.
  const eng::Transform& coinIcon = popup.Rows()[0]->icon->GetTransform();
  const Rgb settled = CentreOf(rows, coinIcon, 0.9f), popping = CentreOf(first, coinIcon, 0.9f);
  EXPECT_LE(std::abs(settled.r - popping.r) + std::abs(settled.g - popping.g) + std::abs(settled.b - popping.b), 96)
      << "the next row's fanfare covers the first row's icon";

  // The dice leave their row and head for the bottom of the screen, drawn over the popup.
  const eng::Rect diceRect = dynamic_cast<const eng::RectTransform&>(diceRow).ScreenRect();
  const int belowRows = static_cast<int>(diceRect.y);
  ASSERT_TRUE(RunUntil([&] { return UIParticleManager::Instance()->Active3DParticleCount() > 0; }, 2));
  Advance(0.3);
  Shot("4_dice_leaving_their_row");
  EXPECT_TRUE(RunUntil([&] { return ChangedPixels(rows, host->ReadFrame(), 0, belowRows) > 200; }, 3))
      << "no die is drawn on its way down";
  Shot("5_dice_flying_down");

  ASSERT_TRUE(RunUntil([&] { return popup.IsCloseButtonShown(); }, 5));
  ASSERT_TRUE(RunUntil([&] { return UIParticleManager::Instance()->Active3DParticleCount() == 0; }, 5));
  Advance(0.3);
  const eng::RgbaImage closable = Shot("6_close_button");
  EXPECT_FALSE(CentreOf(closable, popup.closeBtn->GetTransform()) == CentreOf(rows, popup.closeBtn->GetTransform()))
      << "the close button is drawn";
  EXPECT_EQ(ChangedPixels(rows, closable, static_cast<int>(diceRect.y), static_cast<int>(diceRect.YMax())), 0)
      << "the rows stay as they were once the dice have landed";
}

}  // namespace
