/*
 * Exercises the popup layer as a whole: the order of stacked popups, the loading spinner, the ways
 * of closing, the frozen backdrop, alerts, queued rewards, the curtain and a scene change. The
 * fixture registers small test prefabs, creates the main camera and then the layer, and the tests
 * open popups through PopupManager. Opening, hiding and fading run over several frames, so a check
 * is tied to the time or frames run before it. Many checks find objects by path, which makes the
 * object names part of what is tested.
 */
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneCollector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/RewardData.h"
#include "game/ui/AlertPopup.h"
#include "game/ui/DefaultPopupCanvas.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/Q.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/Transition.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Task;

// A closable test popup: dimmed backdrop closes it, and it has a close button.
eng::GameObject& BuildTestPopup(const std::string& key, eng::Transform* parent, bool capture) {
  // The names matter, since tests look up Panel, Label, CloseButton and Dimmed by path below this
  // root.
  eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {600.f, 600.f});
  PopupPrefabs::AddCloseButton(panel);
  PopupPrefabs::AddText(panel, "Label", {0.f, 0.f}, {400.f, 80.f});
  // The flag is set while the prefab is being built, so it is already there when the opened popup
  // is handed back.
  root.AddComponent<PopupRoot>().captureScreen = capture;
  return root;
}

class PopupLayerTest : public ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    // The camera is created before the layer, whose own camera is expected in the main camera's
    // stack.
    MakeMainCamera();
    auto& assets = Engine().Service<eng::Assets>();
    // The builder runs long after the loop has ended, so it captures the key by value. The pointer
    // stays valid because it points to a string literal.
    for (const char* key : {"PopupA", "PopupB", "PopupC", "PopupMenu_MyStar"})
      assets.RegisterPrefab(
          key, [key](eng::Transform* parent) -> eng::GameObject& { return BuildTestPopup(key, parent, false); });
    assets.RegisterPrefab("CapturingPopup", [](eng::Transform* parent) -> eng::GameObject& {
      return BuildTestPopup("CapturingPopup", parent, true);
    });
    InitPopupLayer();
  }
  PopupManager& Layer() { return *PopupManager::Instance(); }
  // Opens a popup and runs the engine until the task is done. A behind of 0 puts it on top, and n
  // puts it below the n topmost popups. Result() throws if the opening failed, so tests of
  // failures call Add themselves.
  PopupRoot* Open(const std::string& key, E_PopupType type = E_PopupType::Default, int behind = 0) {
    Task<PopupRoot*> t = Layer().Add<PopupRoot>(key, type, true, behind);
    EXPECT_TRUE(RunUntil([&] { return t.IsCompleted(); }, 2)) << key;
    return t.Result();
  }
  // Gives -1 for a popup that is not open, so a missing popup fails the comparison and does not
  // crash the test.
  int Order(const std::string& key) {
    eng::GameObject* go = Layer().GetPopup(key);
    return go ? go->GetComponent<PopupRoot>()->GetOrder() : -1;
  }
  // Reads the order from the canvas, which decides what is drawn in front, whereas Order reads the
  // number kept by PopupRoot. The two have to agree.
  int CanvasOrder(const std::string& key) {
    eng::GameObject* go = Layer().GetPopup(key);
    return go ? go->GetComponent<eng::Canvas>()->SortingOrder() : -1;
  }
};

TEST_F(PopupLayerTest, TheLayerTreeIsFoundByItsPaths) {
  // Inactive objects must be included, as the loading object is hidden at rest. The spelling of
  // BasePoupCanvas is part of the path.
  EXPECT_NE(eng::GameObject::FindIncludingInactive("PopupManager/BasePoupCanvas(Clone)"), nullptr);
  EXPECT_NE(eng::GameObject::FindIncludingInactive("PopupManager/BasePopupCamera(Clone)"), nullptr);
  EXPECT_NE(eng::GameObject::FindIncludingInactive("PopupManager/BasePoupCanvas(Clone)/PopupLoading(Clone)"), nullptr);
  Open("PopupA");
  EXPECT_NE(eng::GameObject::Find("PopupManager/BasePoupCanvas(Clone)/PopupA(Clone)/Panel/Label"), nullptr);
  EXPECT_TRUE(eng::Camera::Main()->StackContains(*Layer().GetPopupCamera()));
  // At rest the curtain is one above the spinner, and both lie far above the popups, which start
  // at 1002.
  EXPECT_EQ(Layer().GetTransitionObject()->GetComponent<eng::Canvas>()->SortingOrder(), 10000);
  EXPECT_EQ(Layer().GetLoadingObject()->GetComponent<eng::Canvas>()->SortingOrder(), 9999);
}

TEST_F(PopupLayerTest, EmptyLayerAnswers) {
  EXPECT_TRUE(Layer().IsEmpty());
  EXPECT_EQ(Layer().GetFrontPopup(), nullptr);
  EXPECT_FALSE(Layer().IsShowDialog("PopupA"));
  EXPECT_EQ(Layer().FindChildObjectFromAllPopups("Label"), nullptr);
  Open("PopupA");
  EXPECT_NE(Layer().FindChildObjectFromAllPopups("Label"), nullptr);
  EXPECT_TRUE(Layer().IsShowDialog("PopupA"));
}

TEST_F(PopupLayerTest, StackedPopupsTakeOrdersFrom1002AndABehindPopupGoesBelowTheFront) {
  Open("PopupA");
  Open("PopupB");
  Open("PopupC");
  EXPECT_EQ(Order("PopupA"), 1002);
  EXPECT_EQ(Order("PopupB"), 1003);
  EXPECT_EQ(Order("PopupC"), 1004);
  EXPECT_EQ(CanvasOrder("PopupC"), 1004);

  // Behind the front popup: its order - 1, placed before it among the canvas's children and
  // below it in the stack.
  Open("PopupMenu_MyStar", E_PopupType::Default, 1);
  // 1004 - 1 = 1003 is also PopupB's order. Two popups may share a number, so the stack position
  // and the sibling index checked below carry the real order.
  EXPECT_EQ(Order("PopupMenu_MyStar"), 1003);
  EXPECT_EQ(Layer().GetFrontPopup()->Name(), "PopupC(Clone)");
  const auto& stack = Layer().Popups();
  ASSERT_EQ(stack.size(), 4u);
  // The stack runs from bottom to top: PopupA, PopupB, PopupMenu_MyStar, PopupC.
  EXPECT_EQ(stack[2]->GetPopupName(), "PopupMenu_MyStar");
  eng::GameObject* star = Layer().GetPopup("PopupMenu_MyStar");
  eng::GameObject* front = Layer().GetPopup("PopupC");
  EXPECT_EQ(star->GetTransform().GetSiblingIndex() + 1, front->GetTransform().GetSiblingIndex());

  // Closing the front popup lowers the next top order.
  Layer().ClosePopup("PopupC");
  // Lets the closed popup finish hiding and be destroyed before the same key is opened again.
  Frames(30);
  Open("PopupC");
  EXPECT_EQ(Order("PopupC"), 1004);  // the highest open order is 1003

  // A behind count beyond the stack goes below the bottom popup.
  Layer().CloseAllPopup();
  Frames(30);
  Open("PopupA");
  Open("PopupB", E_PopupType::Default, 5);
  // With just PopupA open at 1002, a count of 5 is cut to the one popup there is, which gives 1002
  // - 1 = 1001.
  EXPECT_EQ(Order("PopupB"), 1001);
  EXPECT_EQ(Layer().Popups().front()->GetPopupName(), "PopupB");
}

TEST_F(PopupLayerTest, SpinnerShowsOnlyAfter250MsAndGoesWhateverTheOpeningDoes) {
  auto& assets = Engine().Service<eng::Assets>();
  eng::GameObject* spinner = Layer().GetLoadingObject();

  // Quick opening: never shown.
  Open("PopupA");
  EXPECT_FALSE(spinner->ActiveSelf());

  // 0.6 s is longer than the 250 ms limit. The checks at 0.2 and 0.3 s lie on either side of it
  // while the load is still running.
  assets.SetLatency("PopupB", eng::LoadLatency::Seconds(0.6));
  Task<PopupRoot*> slow = Layer().Add<PopupRoot>("PopupB", E_PopupType::Default);
  Advance(0.2);
  EXPECT_FALSE(spinner->ActiveSelf());
  Advance(0.1);
  EXPECT_TRUE(spinner->ActiveSelf());
  EXPECT_FALSE(Layer().IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return slow.IsCompleted(); }, 2));
  EXPECT_FALSE(spinner->ActiveSelf());

  // A failed slow opening: the caller gets the failure, the spinner goes, the mark is cleared.
  assets.SetLatency("PopupC", eng::LoadLatency::Seconds(0.6));
  assets.FailKey("PopupC", "disk on fire");
  Task<PopupRoot*> failing = Layer().Add<PopupRoot>("PopupC", E_PopupType::Default);
  Advance(0.3);
  ASSERT_TRUE(RunUntil([&] { return failing.IsCompleted(); }, 2));
  EXPECT_TRUE(failing.IsFaulted());
  // The loader's own exception type reaches the caller, not a null popup.
  EXPECT_THROW(failing.Result(), eng::AssetLoadFailed);
  EXPECT_FALSE(spinner->ActiveSelf());
  // A delayed show left over from the failed opening would come up in this half second.
  Advance(0.5);
  EXPECT_FALSE(spinner->ActiveSelf());
  EXPECT_FALSE(Layer().IsShowDialog("PopupC"));

  // An immediate failure never shows it either, not even 250 ms later.
  Task<PopupRoot*> unknown = Layer().Add<PopupRoot>("NoSuchPopup", E_PopupType::Default);
  // Runs past the 250 ms mark, since a timer started before the failure would show the spinner
  // then.
  Advance(0.5);
  EXPECT_TRUE(unknown.IsFaulted());
  EXPECT_FALSE(spinner->ActiveSelf());
}

TEST_F(PopupLayerTest, CloseCurrentPopupSkipsDoNotCloseOnlyWhenForced) {
  Open("PopupA", E_PopupType::Default);
  Open("PopupB", E_PopupType::DoNotClose);
  // The front popup is DoNotClose, and without force the call stops there and does not look
  // further down.
  Layer().CloseCurrentPopup(false);
  EXPECT_EQ(Layer().PopupCount(), 2);
  // With force the search goes past PopupB and closes PopupA below it.
  Layer().CloseCurrentPopup(true);
  EXPECT_EQ(Layer().PopupCount(), 1);  // the entry leaves at once
  EXPECT_FALSE(Layer().IsShowDialog("PopupA"));
  Layer().CloseCurrentPopup(true);
  EXPECT_EQ(Layer().PopupCount(), 1);  // only DoNotClose left

  // Only the spinner: nothing to close.
  Layer().CloseAllPopup();
  Frames(30);
  Layer().ShowLoading();
  // The spinner makes the layer count as not empty although no popup is open, yet it is not
  // something CloseCurrentPopup can close.
  EXPECT_FALSE(Layer().IsEmpty());
  Layer().CloseCurrentPopup(true);
  EXPECT_TRUE(Layer().IsShowLoading());
  Layer().HideLoading();
  EXPECT_TRUE(Layer().IsEmpty());
}

TEST_F(PopupLayerTest, CloseButtonRunsWillCloseOnceAndTheEntryLeavesWithTheObject) {
  PopupRoot* popup = Open("PopupA");
  int willClose = 0, willDestroy = 0;
  popup->SetOnWillCloseListener([&] { ++willClose; });
  popup->SetOnWillDestroyListener([&] { ++willDestroy; });
  Frames(1);  // buttons are wired when the popup starts
  eng::Button* close = eng::GameObject::Find("PopupManager/BasePoupCanvas(Clone)/PopupA(Clone)/Panel/CloseButton")
                           ->GetComponent<eng::Button>();
  // The button and the backdrop are pressed one after the other, so the second press meets a popup
  // that is already closing and must not run the listener again.
  close->Press();
  eng::GameObject::Find("PopupManager/BasePoupCanvas(Clone)/PopupA(Clone)/Dimmed")
      ->GetComponent<eng::Button>()
      ->Press();
  EXPECT_EQ(willClose, 1);
  // This way of closing keeps the entry until the object is gone, unlike CloseCurrentPopup, which
  // removes it at once.
  EXPECT_EQ(Layer().PopupCount(), 1);  // still open while "Hide" plays
  // The small extra time carries the clock past the end of the hide animation, and the frame after
  // it lets the object leave.
  Advance(PopupPrefabs::HIDE_SECONDS + 0.05);
  Frames(1);
  EXPECT_EQ(willDestroy, 1);
  EXPECT_EQ(Layer().PopupCount(), 0);
  EXPECT_TRUE(Layer().IsEmpty());
}

TEST_F(PopupLayerTest, TheFirstCapturingPopupFreezesTheBackdropAndTheLastOneReturnsIt) {
  auto* backdrop = Layer().GetPopupCanvas()->GetComponent<DefaultPopupCanvas>();
  eng::Camera* main = eng::Camera::Main();
  Open("CapturingPopup");
  EXPECT_TRUE(backdrop->IsCaptured());
  Advance(0.5);
  // With a mask of 0 the main camera draws no layer, because the captured picture stands in for
  // the scene.
  EXPECT_EQ(main->CullingMask(), 0);
  ASSERT_NE(backdrop->RenderTexture(), nullptr);
  // The capture is a quarter of the screen in each direction: 1080 x 1920 becomes 270 x 480.
  EXPECT_EQ(backdrop->RenderTexture()->Width(), 1080 / 4);
  EXPECT_EQ(backdrop->RenderTexture()->Height(), 1920 / 4);

  // A second capturing popup finds the capture held; closing it keeps the backdrop.
  Task<PopupRoot*> second = Layer().Add<PopupRoot>("CapturingPopup", E_PopupType::Default);
  ASSERT_TRUE(RunUntil([&] { return second.IsCompleted(); }, 1));
  // Two popups need the capture and one closes, so the backdrop must stay. Releasing it at the
  // first close would uncover the live scene under the other popup.
  Layer().CloseCurrentPopup(true);
  Advance(0.5);
  EXPECT_TRUE(backdrop->IsCaptured());
  EXPECT_EQ(main->CullingMask(), 0);
  Layer().CloseCurrentPopup(true);
  // -1 sets all bits, so the camera draws all layers again at once. The capture itself is let go
  // later, which is why time runs before the last check.
  EXPECT_EQ(main->CullingMask(), -1);
  Advance(0.5);
  EXPECT_FALSE(backdrop->IsCaptured());
}

TEST_F(PopupLayerTest, TheFrozenBackdropShowsTheCapturedTargetUnderThePopupsDim) {
  auto* backdrop = Layer().GetPopupCanvas()->GetComponent<DefaultPopupCanvas>();
  Open("CapturingPopup");
  Advance(0.5);
  ASSERT_EQ(eng::Camera::Main()->CullingMask(), 0);
  eng::GameObject* display = eng::GameObject::Find("PopupManager/BasePoupCanvas(Clone)/CaptureDisplay");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetComponent<eng::RawImage>()->Texture(), backdrop->RenderTexture());
  ASSERT_NE(backdrop->Captured(), nullptr);
  // Four bytes for each pixel: 270 * 480 * 4 = 518400.
  EXPECT_EQ(backdrop->Captured()->rgba.size(), size_t{1080 / 4} * size_t{1920 / 4} * 4u);

  // What the frame draws there: the captured target itself (no stand-in picture or label), and over
  // it the popup's dim.
  eng::NoImages images;
  // Collects what would be drawn without rendering it, so the test can look at single draw items.
  const eng::RenderPlan plan = eng::SceneCollector(images).Collect(Engine());
  const int dimId =
      eng::GameObject::Find("PopupManager/BasePoupCanvas(Clone)/CapturingPopup(Clone)/Dimmed")->InstanceId();
  std::vector<const eng::DrawItem*> shown, dim;
  for (const eng::CanvasDraw& c : plan.canvases)
    for (const eng::DrawItem& item : c.items) {
      // Draw items carry the instance id of their object, which is how the display and the dim are
      // picked out of all canvases.
      if (item.objectId == display->InstanceId()) shown.push_back(&item);
      if (item.objectId == dimId) dim.push_back(&item);
    }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->kind, eng::DrawItem::Kind::Triangles);
  EXPECT_EQ(shown[0]->texture.kind, eng::TextureKind::Target);
  EXPECT_EQ(shown[0]->texture.target, backdrop->RenderTexture()->InstanceId());
  EXPECT_FLOAT_EQ(shown[0]->vertices.front().color.a, 1.f);
  ASSERT_EQ(dim.size(), 1u);
  // The dim is black at 60 percent, so the frozen picture stays visible through it.
  EXPECT_NEAR(dim[0]->vertices.front().color.a, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(dim[0]->vertices.front().color.r, 0.f);

  // Given back: the display shows nothing any more.
  Layer().CloseCurrentPopup(true);
  Advance(0.5);
  EXPECT_FALSE(display->ActiveSelf());
  // The texture has to be dropped as well as the object hidden, or the display would go on holding
  // the released target.
  EXPECT_EQ(display->GetComponent<eng::RawImage>()->Texture(), nullptr);
}

TEST_F(PopupLayerTest, ACapturingPopupDestroyedByItselfGivesTheFrameBackAsItLeaves) {
  ui_test::LogCapture log;
  auto* backdrop = Layer().GetPopupCanvas()->GetComponent<DefaultPopupCanvas>();
  PopupRoot* capturing = Open("CapturingPopup");
  Open("PopupA");
  Advance(0.5);
  ASSERT_TRUE(backdrop->IsCaptured());
  // Destroys the object directly, without going through the manager's close. The entry and the
  // capture must still be given up as the object leaves.
  eng::Destroy(capturing->GetGameObject());
  Frames(1);
  EXPECT_EQ(Layer().PopupCount(), 1);
  EXPECT_EQ(eng::Camera::Main()->CullingMask(), -1) << "the plain popup left open needs no frozen frame";
  // The camera is already drawing again, but the frozen picture is still fading out, so captured
  // and returning are separate states.
  EXPECT_TRUE(backdrop->IsReturning());
  // The last popup closes while the frame is still fading back: nothing was left behind.
  Layer().CloseCurrentPopup(true);
  // Covers both the hide of PopupA and what is left of the fade, so the checks below see the final
  // state.
  Advance(PopupPrefabs::HIDE_SECONDS + 0.5);
  EXPECT_FALSE(log.HasWarning("capture screen is still active"));
  EXPECT_FALSE(backdrop->IsCaptured());
  EXPECT_FALSE(backdrop->IsReturning());
}

TEST_F(PopupLayerTest, ACapturingPopupClosedBeforeItsReadBackLeavesNothingBehind) {
  auto* backdrop = Layer().GetPopupCanvas()->GetComponent<DefaultPopupCanvas>();
  // Holds the read back open until the test completes it, which puts the close before the result.
  // The lambda keeps a copy, and the copy shares its task with this source.
  eng::CompletionSource<std::optional<std::vector<std::uint8_t>>> pending;
  DefaultPopupCanvas::SetReadbackFunction([pending](const eng::RenderTarget&) { return pending.GetTask(); });
  Open("CapturingPopup");
  Layer().CloseCurrentPopup(true);
  // The pixels arrive when no popup needs them any more. They have to be thrown away, or the
  // camera would be switched off with nothing left to restore it.
  pending.TrySetResult(std::vector<std::uint8_t>(4, 0));
  Advance(0.5);
  EXPECT_EQ(eng::Camera::Main()->CullingMask(), -1);
  EXPECT_FALSE(backdrop->IsCaptured());
  EXPECT_EQ(backdrop->Captured(), nullptr);
}

TEST_F(PopupLayerTest, AlertsReplaceEachOtherAndOneButtonAlertsSurviveTheBackKey) {
  Layer().ShowAlert("first");
  Frames(3);
  Layer().ShowAlert("second");
  Frames(3);
  // Both alerts use the key PopupAlert, and the second takes the place of the first and is not
  // stacked on it.
  EXPECT_EQ(Layer().PopupCount(), 1);
  auto* alert = Layer().GetPopup("PopupAlert")->GetComponent<AlertPopup>();
  EXPECT_EQ(alert->contentText->GetText(), "second");
  // The first alerts were shown without the one-button flag, so the forced close takes them away.
  Layer().CloseCurrentPopup(true);
  EXPECT_EQ(Layer().PopupCount(), 0);
  Frames(30);

  bool ok = false;
  Layer().ShowAlert(
      "one button", [&] { ok = true; }, true);
  Frames(3);
  Layer().CloseCurrentPopup(true);
  // The one-button alert stays even under a forced close, so its action cannot be skipped that
  // way. The ASSERT guards the lookup that follows.
  ASSERT_EQ(Layer().PopupCount(), 1);
  // Fetched again, because the earlier pointer belongs to an alert that has been closed and
  // destroyed.
  alert = Layer().GetPopup("PopupAlert")->GetComponent<AlertPopup>();
  EXPECT_FALSE(alert->negativeBtn->GetGameObject().ActiveSelf());
  EXPECT_EQ(eng::RectTransform::Of(&alert->positiveBtn->GetTransform())->AnchoredPosition().x, 0.f)
      << "the one button stands in the middle";
  alert->positiveBtn->Press();
  EXPECT_TRUE(ok);
}

TEST_F(PopupLayerTest, QueuedRewardPopupsShowOneAfterAnother) {
  std::vector<std::string> journal;
  GameData::RewardData coins;
  coins.type = E_ItemType::Coin_A;
  coins.amount = 100;
  // Three requests go in together. The first two wait their turn in the queue, and the empty list
  // must produce neither a popup nor its callback.
  Layer().ShowRewardPopup(std::vector<GameData::RewardData>{coins}, [&] { journal.push_back("first closed"); });
  Layer().ShowRewardPoup(coins, [&] { journal.push_back("second closed"); });
  Layer().ShowRewardPopup(std::vector<GameData::RewardData>{}, [&] { journal.push_back("never"); });
  Frames(5);
  EXPECT_EQ(Layer().PopupCount(), 1);
  auto* reward = Layer().GetPopup("PopupReward")->GetComponent<RewardPopup>();
  reward->OnClickClose();  // ignored until the rows are shown
  EXPECT_FALSE(reward->IsClosing());
  Advance(1.0);
  ASSERT_TRUE(reward->IsCloseButtonShown());
  reward->OnClickClose();
  Frames(2);
  // The callback runs soon after the click, before the popup has finished hiding and the next one
  // can come.
  EXPECT_EQ(journal, (std::vector<std::string>{"first closed"}));
  ASSERT_TRUE(RunUntil(
      [&] {
        // Both popups have the same key, so the component's address tells the second from the
        // first. The old pointer is just compared, not read.
        return Layer().PopupCount() == 1 && Layer().GetPopup("PopupReward") != nullptr &&
               Layer().GetPopup("PopupReward")->GetComponent<RewardPopup>() != reward;
      },
      2));
  reward = Layer().GetPopup("PopupReward")->GetComponent<RewardPopup>();
  Advance(1.0);
  reward->OnClickClose();
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"first closed", "second closed"}));
  Advance(1.0);
  // An empty queue also shows that the request with the empty list left nothing waiting.
  EXPECT_TRUE(Q::IsEmpty());
}

TEST_F(PopupLayerTest, TheCurtainSitsAt1001AndPopupsOpenedOverItStayInFront) {
  EXPECT_FALSE(Layer().IsShowTransition());
  Task<void> show = Layer().ShowTransitionAsync();
  // The curtain counts as shown from the call on, while the task completes after SHOW_SECONDS.
  EXPECT_TRUE(Layer().IsShowTransition());
  EXPECT_FALSE(show.IsCompleted());
  Advance(Transition::SHOW_SECONDS + 0.05);
  ASSERT_TRUE(show.IsCompletedSuccessfully());
  // While shown, the curtain moves from 10000 down to 1001, one below the first popup order of
  // 1002, so popups opened now appear over it.
  EXPECT_EQ(Layer().GetTransitionObject()->GetComponent<eng::Canvas>()->SortingOrder(), 1001);
  EXPECT_EQ(Layer().GetPopupCanvas()->RenderMode(), eng::CanvasRenderMode::ScreenSpaceOverlay);
  Open("PopupA");
  EXPECT_GT(Order("PopupA"), 1001);
  Task<void> hide = Layer().HideTransitionAsync();
  // Still shown while it fades out; the flag falls when the hiding is done.
  EXPECT_TRUE(Layer().IsShowTransition());
  Advance(Transition::HIDE_SECONDS + 0.05);
  EXPECT_TRUE(hide.IsCompletedSuccessfully());
  EXPECT_FALSE(Layer().IsShowTransition());
  // The canvas was an overlay while the curtain was up and goes back to the popup camera
  // afterwards.
  EXPECT_EQ(Layer().GetPopupCanvas()->RenderMode(), eng::CanvasRenderMode::ScreenSpaceCamera);

  // Behind the front popup: its order - 1, and a failed overlay leaves the curtain up.
  ui_test::LogCapture log;
  Task<void> behind = Layer().ShowTransitionAsync("NoSuchOverlay", 0.f, 1);
  Advance(Transition::SHOW_SECONDS + 0.1);
  // The task completes normally although the overlay cannot be loaded; the failure is seen in the
  // log alone.
  EXPECT_TRUE(behind.IsCompletedSuccessfully());
  EXPECT_EQ(Layer().GetTransitionObject()->GetComponent<eng::Canvas>()->SortingOrder(), Order("PopupA") - 1);
  EXPECT_TRUE(log.HasError("PopupManager - Failed to load transition overlay object: NoSuchOverlay"));
  EXPECT_TRUE(Layer().IsShowTransition());
}

TEST_F(PopupLayerTest, PopupsAndTheirCameraSurviveASceneLoad) {
  // The new scene brings its own main camera, so the popup camera's place in the old camera's
  // stack does not help any more.
  Engine().RegisterScene("Next", [](eng::Scene&) {
    eng::GameObject& cam = eng::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>();
  });
  Open("PopupA");
  Engine().LoadScene("Next");
  Frames(3);
  EXPECT_TRUE(Layer().IsShowDialog("PopupA"));
  EXPECT_TRUE(eng::GameObject::Find("PopupManager/BasePoupCanvas(Clone)/PopupA(Clone)") != nullptr);
  // Camera::Main() is now the camera of "Next", which shows that the layer has joined the new
  // stack by itself.
  EXPECT_TRUE(eng::Camera::Main()->StackContains(*Layer().GetPopupCamera()));
}

}  // namespace
