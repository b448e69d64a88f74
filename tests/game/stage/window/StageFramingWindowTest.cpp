// The stage as a player sees it in a 540x960 window (under Xvfb in CI), at five moments: a new
// player's stage, a roll in flight, the Lucky slot landed, the upgrade popup and the reward popup.
// Each frame is checked through the render plan the window drew it from: no sprite is drawn as
// its labelled placeholder, the roll, multiplier and upgrade buttons do not meet the top block of
// the column, and no two text labels overlap on the screen. The five frames are left here as
// stage-framing-<n>-<moment>.png.
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/WindowHost.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/hud/star/UpgradePopup.h"
#include "game/slot/SlotManager.h"
#include "game/stage/DiceManager.h"
#include "game/stage/GroundBlock.h"
#include "game/stage/GroundManager.h"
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

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kEggDropClose =
    "PopupManager/BasePoupCanvas(Clone)/Popup_Event_EggDrop_Open(Clone)/Panel/CloseButton";

// A screen rectangle in pixels, (0, 0) at the bottom left.
struct Box {
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
  bool Empty() const { return x1 < x0 || y1 < y0; }
  void Add(float x, float y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
  void Add(const Box& b) {
    if (!b.Empty()) Add(b.x0, b.y0), Add(b.x1, b.y1);
  }
  bool Contains(const Box& b) const { return !Empty() && b.x0 >= x0 && b.x1 <= x1 && b.y0 >= y0 && b.y1 <= y1; }
  // Overlap by more than a pixel each way (touching edges and anti-aliased rims do not count).
  bool Meets(const Box& b) const {
    return !Empty() && !b.Empty() && std::min(x1, b.x1) - std::max(x0, b.x0) > 1.f &&
           std::min(y1, b.y1) - std::max(y0, b.y0) > 1.f;
  }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

std::string PathOf(const eng::GameObject& go) {
  std::string path = go.Name();
  for (const eng::Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

// One frame's plan, with the objects its draws were made for.
class Frame {
 public:
  explicit Frame(eng::RenderPlan plan) : plan_(std::move(plan)) {
    eng::GameObject::ForEachRoot([&](eng::GameObject& root) {
      Index(root);
      return false;
    });
  }

  // "path: key" of every sprite drawn as its placeholder: a labelled rounded rectangle, or (a
  // filled image) the bare colour where a picture of a sprite with art belongs.
  std::vector<std::string> Placeholders() const {
    std::vector<std::string> found;
    auto check = [&](const eng::DrawItem& item) {
      if (item.kind != eng::DrawItem::Kind::Triangles) return;
      const eng::GameObject* go = Object(item.objectId);
      eng::SpritePtr sprite;
      if (go) {
        if (const auto* image = go->GetComponent<eng::Image>()) sprite = image->ActiveSprite();
        if (const auto* renderer = go->GetComponent<eng::SpriteRenderer>()) sprite = renderer->GetSprite();
      }
      const bool labelled = item.texture.kind == eng::TextureKind::RoundedRect;
      const bool bare = item.texture.kind == eng::TextureKind::White && sprite && !sprite->plain;
      if (!labelled && !bare) return;
      found.push_back((go ? PathOf(*go) : std::string("?")) + ": " + (sprite ? sprite->name : "(an inline sprite)"));
    };
    for (const eng::CanvasDraw& canvas : plan_.canvases)
      for (const eng::DrawItem& item : canvas.items) check(item);
    for (const eng::WorldDraw& world : plan_.world) check(world.item);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

  // Where the draws of an object and its descendants cover the screen.
  Box ScreenBox(const eng::GameObject& go) const {
    Box box;
    auto under = [&](int id) {
      for (const eng::GameObject* o = Object(id); o;) {
        if (o == &go) return true;
        const eng::Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->GetGameObject() : nullptr;
      }
      return false;
    };
    ForEachItem([&](const eng::DrawItem& item, const eng::Camera* cam, bool) {
      if (item.kind == eng::DrawItem::Kind::Triangles && under(item.objectId))
        for (const eng::Vertex2D& v : item.vertices) AddPoint(box, v.position, cam);
    });
    for (const eng::CameraPass& pass : plan_.passes)
      for (const eng::MeshDraw& mesh : pass.opaque)
        if (under(mesh.objectId) && mesh.mesh) box.Add(MeshBox(mesh, pass.camera));
    return box;
  }

  struct Label {
    std::string path, text;
    Box box;
    bool world = false;  // drawn in the stage's world (by a camera), not on a canvas
  };
  // The text labels drawn, with their screen boxes (from the glyphs' pen points and sizes).
  std::vector<Label> Labels() const {
    std::vector<Label> labels;
    ForEachItem([&](const eng::DrawItem& item, const eng::Camera* cam, bool world) {
      if (item.kind != eng::DrawItem::Kind::Text) return;
      const eng::GameObject* go = Object(item.objectId);
      Label label{go ? PathOf(*go) : "?", {}, {}, world};
      for (const eng::GlyphDraw& g : item.text.glyphs) {
        if (g.codePoint == U' ' || g.color.a <= 0.05f) continue;
        if (g.codePoint < 0x80) label.text += static_cast<char>(g.codePoint);
        // A glyph's ink: from a fifth of its size under the baseline to three quarters above,
        // about half its size wide.
        for (const eng::Vector2& corner : {eng::Vector2{0.05f, -0.15f}, eng::Vector2{0.5f, 0.7f}}) {
          const eng::Vector4 local(g.origin.x + corner.x * g.size, g.origin.y + corner.y * g.size, 0.f, 1.f);
          AddPoint(label.box, eng::Vector3(item.text.toWorld * local), cam);
        }
      }
      if (!label.box.Empty()) labels.push_back(std::move(label));
    });
    return labels;
  }

 private:
  void Index(const eng::GameObject& go) {
    objects_[go.InstanceId()] = &go;
    for (const auto& child : go.Children()) Index(*child);
  }
  const eng::GameObject* Object(int id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
  }
  // Every canvas and world item with the camera that puts it on the screen (none: screen pixels)
  // and whether it belongs to the world rather than a canvas.
  template <typename Fn>
  void ForEachItem(Fn fn) const {
    for (size_t i : plan_.overlays)
      for (const eng::DrawItem& item : plan_.canvases[i].items) fn(item, nullptr, false);
    for (const eng::CameraPass& pass : plan_.passes)
      for (const eng::CameraPass::Blended& b : pass.blended) {
        if (b.kind == eng::CameraPass::Blended::Kind::Canvas)
          for (const eng::DrawItem& item : plan_.canvases[b.index].items) fn(item, pass.camera, false);
        else if (b.kind == eng::CameraPass::Blended::Kind::World)
          fn(plan_.world[b.index].item, pass.camera, true);
      }
  }
  static void AddPoint(Box& box, const eng::Vector3& p, const eng::Camera* cam) {
    if (!cam) return box.Add(p.x, p.y);
    const eng::Vector3 s = cam->WorldToScreenPoint(p);
    box.Add(s.x, s.y);
  }
  static Box MeshBox(const eng::MeshDraw& mesh, const eng::Camera* cam) {
    Box box;
    const eng::Bounds& b = mesh.mesh->GetBounds();
    for (int corner = 0; corner < 8; ++corner) {
      const eng::Vector3 local(corner & 1 ? b.Max().x : b.Min().x, corner & 2 ? b.Max().y : b.Min().y,
                               corner & 4 ? b.Max().z : b.Min().z);
      AddPoint(box, eng::Vector3(mesh.model * eng::Vector4(local, 1.f)), cam);
    }
    return box;
  }

  eng::RenderPlan plan_;
  std::map<int, const eng::GameObject*> objects_;
};

class StageFramingWindowTest : public player_test::GameWindowTest {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;
  StageFramingWindowTest() : GameWindowTest(kWidth, kHeight) {}

  // The game started into the stage scene from `save` (null: a new player).
  void StartGame(const char* save) { GameWindowTest::StartGame(save, 120); }

  // A player past the onboarding at the stage, with the egg drop's announcement (when its event
  // runs today) closed.
  void StartOnboarded() {
    StartGame(QUILLFEN_ONBOARDED_SAVE);
    Advance(1);
    if (eng::GameObject::Find(kEggDropClose)) {
      eng::EventSystem::Get().TapObject(kEggDropClose);
      Advance(1.5);
    }
  }

  void Tap(const std::string& path) {
    ASSERT_NE(eng::GameObject::Find(path), nullptr) << "no " << path;
    eng::EventSystem::Get().TapObject(path);
    Frames(1);
  }

  // The frame shown now, written beside the test and checked.
  void Check(const std::string& name) {
    SCOPED_TRACE(name);
    host->Screenshot(std::filesystem::path(QUILLFEN_SHOTS_DIR) / ("stage-framing-" + name + ".png"));
    const eng::SceneCollector collector(host->Renderer().Images());
    const Frame frame(collector.Collect(Engine()));

    for (const std::string& p : frame.Placeholders()) ADD_FAILURE() << "drawn as a placeholder: " << p;

    std::vector<Box> buttons;
    const auto* ground = GroundManager::Instance();
    const auto* block = ground && ground->GetTopGround()
                            ? ground->GetTopGround()->GetGameObject().GetComponent<GroundBlock>()
                            : nullptr;
    const Box top = block && block->groundModel ? frame.ScreenBox(*block->groundModel) : Box{};
    for (const char* button : {"BaseCanvas/UI_Stage/RollDiceButton", "BaseCanvas/UI_Stage/RollDiceMultButton",
                               "BaseCanvas/UI_Stage/UpgradeButton"})
      if (const eng::GameObject* go = eng::GameObject::Find(button)) {
        buttons.push_back(frame.ScreenBox(*go));
        EXPECT_FALSE(buttons.back().Meets(top)) << button << " " << buttons.back() << " covers the top block " << top;
      }

    // A label of the stage that lies wholly under one of the HUD's buttons is hidden by it.
    std::vector<Frame::Label> labels = frame.Labels();
    std::erase_if(labels, [&](const Frame::Label& l) {
      return l.world && std::any_of(buttons.begin(), buttons.end(), [&](const Box& b) { return b.Contains(l.box); });
    });
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j)
        if (labels[i].path != labels[j].path) {  // the lines and inline pictures of one text
          EXPECT_FALSE(labels[i].box.Meets(labels[j].box))
              << "\"" << labels[i].text << "\" (" << labels[i].path << ") " << labels[i].box << " overlaps \""
              << labels[j].text << "\" (" << labels[j].path << ") " << labels[j].box;
        }
  }

};

TEST_F(StageFramingWindowTest, ANewPlayersStage) {
  StartGame(nullptr);
  Advance(2);
  Check("1-new-player");
}

TEST_F(StageFramingWindowTest, ARollTheLuckySlotAndThePopups) {
  StartOnboarded();
  ASSERT_NE(DiceManager::Instance(), nullptr);
  ASSERT_NE(SlotManager::Instance(), nullptr);

  // A plain roll, caught with the dice in the air.
  DiceManager::Instance()->SetFixedDiceValues(2, 5);
  Tap("BaseCanvas/UI_Stage/RollDiceButton");
  Advance(0.35);
  Check("2-roll-in-flight");
  ASSERT_TRUE(RunUntil([] { return eng::GameObject::Find("BaseCanvas/UI_Stage/RollDiceButton") != nullptr; }, 5));
  Advance(6);

  // A Lucky roll: the machine spins and its reels come to rest.
  SlotManager& slot = *SlotManager::Instance();
  DiceManager::Instance()->SetFixedDiceValues(1, 1);
  slot.SetFixedSlotValues(3, 3, 3);
  Tap("BaseCanvas/UI_Stage/RollDiceButton");
  ASSERT_TRUE(RunUntil([&] { return !slot.spinningReels.empty(); }, 20)) << "the Lucky slot does not spin";
  ASSERT_TRUE(RunUntil([&] { return slot.spinningReels.empty(); }, 20)) << "the reels do not rest";
  Frames(2);
  Check("3-lucky-slot-landed");
  ASSERT_TRUE(RunUntil([&] { return !slot.IsRunning(); }, 60)) << "the Lucky run does not end";
  Advance(3);
  if (eng::GameObject::Find(kEggDropClose)) Tap(kEggDropClose), Advance(1.5);

  // The upgrade popup.
  Tap("BaseCanvas/UI_Stage/UpgradeButton");
  ASSERT_TRUE(RunUntil([] { return eng::GameObject::Find(std::string(UpgradePopup::KEY) + "(Clone)") != nullptr; }, 5));
  Advance(1.5);
  Check("4-upgrade-popup");
  if (auto* popups = PopupManager::Instance()) popups->CloseAllPopup();
  Advance(1.5);

  // The reward popup with its rows shown.
  eng::Task<RewardPopup*> open = PopupManager::Instance()->Add<RewardPopup>(RewardPopup::KEY, E_PopupType::DoNotClose);
  ASSERT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 3));
  RewardPopup& reward = *open.Result();
  reward.AddReward(E_ItemType::Coin_A, std::int64_t{1500});
  reward.AddReward(E_ItemType::Dice, std::int64_t{12});
  Frames(30);
  reward.ShowRewards();
  ASSERT_TRUE(RunUntil([&] { return reward.IsCloseButtonShown(); }, 8));
  Advance(0.5);
  Check("5-reward-popup");
}

}  // namespace
