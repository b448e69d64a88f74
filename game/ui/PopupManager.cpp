// Sections:
//   The layer's assets; Initialisation; Opening; Closing; Questions; Spinner and camera;
//   Front-ends: alerts, lack item, update; Front-ends: reward popups; Front-ends: dialogues;
//   Curtain.

#include "game/ui/PopupManager.h"

#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "game/core/Const.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/RewardData.h"
#include "game/ui/AlertPopup.h"
#include "game/ui/DefaultPopupCanvas.h"
#include "game/ui/ITransitionOverlay.h"
#include "game/ui/Item_Article.h"
#include "game/ui/Q.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/Transition.h"
#include "game/ui/UpdatePopup.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

eng::Assets& AssetLoader() { return eng::Engine::Get().Service<eng::Assets>(); }

// Gives an object inside the popup canvas its own sorting order, independent of the parent canvas.
// An existing Canvas component is reused, so calling it again on the same object just moves that
// object to the new order.
eng::Canvas& OverrideCanvas(eng::GameObject& go, int order) {
  auto& canvas = go.GetOrAddComponent<eng::Canvas>();
  canvas.SetOverrideSorting(true);
  eng::SortingLayer::Define("UI");
  canvas.SetSortingLayerName("UI");
  canvas.SetSortingOrder(order);
  return canvas;
}

}  // namespace

// ---- The layer's assets ----------------------------------------------------------------------

eng::GameObject& PopupManager::BuildPopupCamera(eng::Transform* parent) {
  eng::GameObject& go = eng::GameObject::Create(POPUP_CAMERA_KEY, parent);
  auto& camera = go.AddComponent<eng::Camera>();
  camera.SetRenderType(eng::CameraRenderType::Overlay);
  // Clearing depth alone keeps the picture already drawn by the scene's cameras visible around the
  // popups.
  camera.SetClearFlags(eng::CameraClearFlags::Depth);
  camera.SetOrthographic(true);
  camera.SetCullingMask(1 << eng::Layers::kUI);  // the popups only, over the scene's cameras
  return go;
}

eng::GameObject& PopupManager::BuildPopupCanvas(eng::Transform* parent) {
  eng::RectTransform& rt = eng::RectTransform::Create(POPUP_CANVAS_KEY, parent);
  eng::GameObject& go = rt.GetGameObject();
  go.SetLayer(eng::Layers::kUI);  // what the popup camera draws (the popups under it inherit it)
  auto& canvas = go.AddComponent<eng::Canvas>();
  canvas.SetRenderMode(eng::CanvasRenderMode::ScreenSpaceCamera);
  auto& scaler = go.AddComponent<eng::CanvasScaler>();
  scaler.SetUiScaleMode(eng::CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080.f, 1920.f});
  go.AddComponent<eng::GraphicRaycaster>();
  // The frozen backdrop sits first, behind every popup.
  eng::RectTransform& picture = eng::RectTransform::Create("CaptureDisplay", &rt);
  picture.Stretch();
  auto& image = picture.GetGameObject().AddComponent<eng::RawImage>();
  // The picture must not take taps; it is only something to look at behind the popups.
  image.SetRaycastTarget(false);
  picture.GetGameObject().SetActive(false);
  auto& backdrop = go.AddComponent<DefaultPopupCanvas>();
  backdrop.displayUI = &image;
  return go;
}

eng::GameObject& PopupManager::BuildLoading(eng::Transform* parent) {
  eng::RectTransform& rt = eng::RectTransform::Create(LOADING_KEY, parent);
  rt.Stretch();
  eng::GameObject& go = rt.GetGameObject();
  OverrideCanvas(go, LOADING_ORDER);
  go.AddComponent<eng::GraphicRaycaster>();
  // Catches every tap while the spinner is shown.
  go.AddComponent<eng::Image>().SetColor(eng::Color(0.f, 0.f, 0.f, 0.35f));
  eng::RectTransform& spinner = eng::RectTransform::Create("Spinner", &rt);
  spinner.SetSizeDelta({160.f, 160.f});
  spinner.GetGameObject().AddComponent<eng::Image>().SetRaycastTarget(false);
  return go;
}

// ---- Initialisation -----------------------------------------------------------------------

eng::Task<void> PopupManager::Init() {
  // isInit marks the start of the initialisation and initDone_ its end. A second call returns at
  // once even while the first still loads its assets, so code that needs the finished layer has to
  // wait for initDone_, as AddRoot does.
  if (isInit) co_return;
  isInit = true;
  try {
    eng::Assets& assets = AssetLoader();
    eng::GameObject* cameraObject = co_await assets.InstantiateAsync(POPUP_CAMERA_KEY, &GetTransform());
    eng::Camera* camera = cameraObject->GetComponent<eng::Camera>();
    if (!camera) throw std::runtime_error("the asset BasePopupCamera has no camera");
    camera->SetRenderType(eng::CameraRenderType::Overlay);
    defaultCamera = camera;
    EnsurePopupCameraInStack();

    eng::GameObject* canvasObject = co_await assets.InstantiateAsync(POPUP_CANVAS_KEY, &GetTransform());
    eng::Canvas* canvas = canvasObject->GetComponent<eng::Canvas>();
    if (!canvas) throw std::runtime_error("the asset BasePoupCanvas has no canvas");
    canvas->SetRenderMode(eng::CanvasRenderMode::ScreenSpaceCamera);
    // The canvas renders through the popup camera, which is why the camera is loaded first.
    canvas->SetWorldCamera(defaultCamera.TryGet());
    eng::SortingLayer::Define("UI");
    canvas->SetSortingLayerName("UI");
    defaultCanvas = canvas;
    // The canvas rests inactive; AddRoot, ShowLoading and PrepareTransition each switch it on when
    // they need it.
    canvasObject->SetActive(false);

    eng::GameObject* spinner = co_await assets.InstantiateAsync(LOADING_KEY, &canvas->GetTransform());
    OverrideCanvas(*spinner, LOADING_ORDER);
    spinner->SetActive(false);
    loading = spinner;

    eng::GameObject* curtain = co_await assets.InstantiateAsync(TRANSITION_KEY, &canvas->GetTransform());
    // Only a resting order: ShowTransitionAsync gives the curtain its real one each time it is
    // shown.
    OverrideCanvas(*curtain, TRANSITION_REST_ORDER);
    curtain->SetActive(false);
    transition = curtain;

    // The engine keeps this callback, so it holds a reference that can be tested instead of a bare
    // this; a scene loaded after the layer's destruction is then ignored.
    eng::Ref<PopupManager> self(this);
    sceneLoadedId_ = eng::Engine::Get().AddSceneLoaded([self](eng::Scene& scene, eng::LoadSceneMode mode) {
      if (auto* layer = self.TryGet()) layer->OnSceneLoaded(scene, mode);
    });
  } catch (...) {
    // The end is marked on failure too, otherwise every opening waiting in AddRoot would wait
    // forever. Those openings then go on and, if the canvas was not reached, fail with a clear
    // error.
    initDone_ = true;
    throw;
  }
  initDone_ = true;
}

void PopupManager::OnSingletonDestroy() {
  // TryGet because the engine itself may already be gone when the layer is destroyed. An id of 0
  // means no scene listener was registered, for example because Init failed earlier.
  if (sceneLoadedId_ != 0)
    if (eng::Engine* engine = eng::Engine::TryGet()) engine->RemoveSceneLoaded(sceneLoadedId_);
  sceneLoadedId_ = 0;
}

// ---- Opening -------------------------------------------------------------------------------

int PopupManager::BehindIndex(int popupsBehindCount) const {
  // Index of the popup that the new one goes behind, counted from the top and capped at the bottom
  // of the stack. With 5 popups a count of 2 gives 5 - 2 = 3, the second from the top, and a count
  // of 9 gives 0. A count of 0 would give 5, past the end, so callers sort out counts of 0 or less
  // and an empty list first.
  const int n = static_cast<int>(popupList.size());
  return n - std::min(popupsBehindCount, n);
}

// The common path of the openings in this section: wait for Init, load the popup, place it on top
// or behind others, then enter it in popupList. The position is worked out only after the load,
// because the stack can change while the load is awaited.
eng::Task<PopupRoot*> PopupManager::AddRoot(std::string addrKey, E_PopupType type, bool checkLoading,
                                            int popupsBehindCount) {
  // An opening asked for while the layer still initialises waits for the end of Init.
  auto initialised = [this] { return initDone_; };
  co_await eng::WaitUntil(initialised);
  EnsurePopupCameraInStack();
  // Only marks the key and starts a timer; the spinner appears later, if the opening is still
  // running by then.
  if (checkLoading) CheckShowLoading(addrKey);
  eng::GameObject* opened = nullptr;
  try {
    eng::Canvas* canvas = defaultCanvas.TryGet();
    if (!canvas)
      throw std::logic_error("PopupManager: the popup canvas is missing (the layer did not initialise), so '" +
                             addrKey + "' cannot open");
    // A popup created under an inactive canvas would not be active in the hierarchy, so the canvas
    // is switched on before the load.
    if (!canvas->GetGameObject().ActiveSelf()) canvas->GetGameObject().SetActive(true);
    eng::Assets& assets = AssetLoader();
    opened = co_await assets.InstantiateAsync(addrKey, &canvas->GetTransform());
    PopupRoot* root = opened->GetComponent<PopupRoot>();
    if (!root) throw std::runtime_error("PopupManager: the popup asset '" + addrKey + "' has no PopupRoot");
    root->RefreshUI();
    root->WireTaggedButtons();
    // Asked before the new popup is in the list, so the answer covers the others only. When one of
    // them already captures, its frame is kept and no second capture is started.
    if (root->captureScreen && !HasCaptureScreenPopup())
      if (auto* backdrop = canvas->GetComponent<DefaultPopupCanvas>()) backdrop->CaptureScreenAsync().Forget();
    // Entries of destroyed popups go first, so that the position below counts only popups that
    // still exist. Nothing is awaited from here to the insertion, so the index stays valid.
    CleanupDestroyedPopups();
    const bool onTop = popupsBehindCount <= 0 || popupList.empty();
    const int at = onTop ? static_cast<int>(popupList.size()) : BehindIndex(popupsBehindCount);
    if (onTop) {
      root->ResetOrder();
    } else {
      const auto& target = popupList[static_cast<size_t>(at)];
      eng::GameObject* targetObject = target->GetPopup();
      PopupRoot* targetRoot = target->GetRoot();
      // Taking over the target's sibling index places the new popup just before the target among
      // the canvas's children.
      if (targetObject) opened->GetTransform().SetSiblingIndex(targetObject->GetTransform().GetSiblingIndex());
      // One below the target: a target at order 3000 puts the new popup at 2999. If the target has
      // no PopupRoot, the sum is DEFAULT_POPUP_ORDER + 1 - 1, the default order itself.
      root->SetOrder((targetRoot ? targetRoot->GetOrder() : Const::DEFAULT_POPUP_ORDER + 1) - 1);
    }
    // Clears the mark before the delayed check reads it, so a popup that is already open does not
    // bring up the spinner.
    checkLoadingMap[addrKey] = false;
    eng::Ref<PopupManager> self(this);
    // The popup may outlive the layer, so the destroy action tests its reference before it touches
    // the stack.
    auto info = PopupInfo::Create(*opened, type, [self](const std::shared_ptr<PopupInfo>& entry) {
      if (auto* layer = self.TryGet()) layer->RemovePopupFromList(entry);
    });
    // The list runs from bottom to top. With [A, B, C] and a count of 1 the index is 2 and the
    // result is [A, B, new, C]; on top the index equals the size and the entry is appended.
    popupList.insert(popupList.begin() + at, std::move(info));
    if (checkLoading) HideLoading();
    co_return root;
  } catch (const eng::OperationCanceled&) {
    if (checkLoading) {
      checkLoadingMap[addrKey] = false;
      HideLoading();
    }
    throw;
  } catch (...) {
    // The mark goes and the spinner hides whatever ended the opening; the failure reaches the caller.
    if (checkLoading) {
      checkLoadingMap[addrKey] = false;
      HideLoading();
    }
    // An instance that was created but did not reach the list has no entry through which it could
    // be closed, so it is given back here. If the asset loader does not take it back, it is
    // destroyed directly.
    if (opened && opened->IsAlive() &&
        std::none_of(popupList.begin(), popupList.end(), [opened](const auto& e) { return e->GetPopup() == opened; }))
      if (!AssetLoader().ReleaseInstance(*opened)) eng::Destroy(*opened);
    throw;
  }
}

eng::Task<void> PopupManager::Add(std::string addrKey, E_PopupType type) {
  co_await AddRoot(std::move(addrKey), type, true, 0);
}

// Returns before the popup is open. The work goes on in AddWithCloseAction, which logs a failure
// because there is no caller left to receive it.
void PopupManager::Add(std::string addrKey, E_PopupType type, Action closeAction) {
  AddWithCloseAction(std::move(addrKey), type, std::move(closeAction)).Forget();
}

eng::Task<void> PopupManager::AddWithCloseAction(std::string addrKey, E_PopupType type, Action closeAction) {
  try {
    PopupRoot* root = co_await AddRoot(addrKey, type, true, 0);
    // The listener can be set only once the opening has ended, since the root does not exist
    // before that.
    if (root && closeAction) root->SetOnWillCloseListener(std::move(closeAction));
  } catch (...) {
    eng::LogFailure();
  }
}

void PopupManager::CheckShowLoading(const std::string& addrKey) { CheckShowLoadingAsync(addrKey).Forget(); }

// Takes the key by value, because the task goes on after CheckShowLoading has returned and the
// caller's string may be gone.
eng::Task<void> PopupManager::CheckShowLoadingAsync(std::string addrKey) {
  try {
    checkLoadingMap[addrKey] = true;
    co_await eng::Delay(LOADING_DELAY_SECONDS, eng::TimeKind::Scaled);
    // AddRoot sets the mark to false when the opening ends, by success or by failure. An opening
    // that takes less than LOADING_DELAY_SECONDS therefore shows no spinner.
    if (checkLoadingMap[addrKey]) ShowLoading();
  } catch (...) {
    // A failure of the delayed spinner is of no consequence.
  }
}

// ---- Closing -------------------------------------------------------------------------------

void PopupManager::CloseCurrentPopup(bool isForce) {
  try {
    // IsEmpty is false while the spinner alone is shown, so the list is tested as well; back()
    // below needs at least one entry.
    if (IsEmpty() || popupList.empty()) return;
    // Without isForce the topmost entry decides: if it is Loading or DoNotClose, nothing closes,
    // not even a Default popup beneath it.
    if (!isForce && !popupList.back()->IsCancelAvailable()) return;
    // Closes the topmost Default popup and passes over other kinds above it. With a Default popup
    // A under a DoNotClose popup B, a forced call closes A, while an unforced one has already
    // returned.
    for (auto it = popupList.rbegin(); it != popupList.rend(); ++it) {
      if ((*it)->GetPopupType() == E_PopupType::Default) {
        // A copy of the pointer, not the iterator: Hide can destroy the popup, whose listener
        // erases the entry from popupList and so invalidates the iterator. For the same reason the
        // loop is left right after the removal.
        std::shared_ptr<PopupInfo> entry = *it;
        entry->Hide();
        // The entry leaves the stack at once, without waiting for the popup object to be
        // destroyed.
        RemovePopupFromList(entry);
        return;
      }
    }
  } catch (...) {
    // The back key never fails.
  }
}

// Closes every popup of that name, whatever its kind, so DoNotClose popups go too.
void PopupManager::ClosePopup(const std::string& popupName) {
  // The matches are collected first, because both Hide and RemovePopupFromList can change
  // popupList, which must not happen while it is being iterated.
  std::vector<std::shared_ptr<PopupInfo>> named;
  for (const auto& entry : popupList)
    if (entry->GetPopupName() == popupName) named.push_back(entry);
  for (const auto& entry : named) {
    entry->Hide();
    RemovePopupFromList(entry);
  }
}

void PopupManager::CloseAllPopup() {
  // Works on a copy: a popup destroyed during Hide removes its own entry from popupList. The copy
  // also keeps the entries alive until the loop has ended.
  const auto entries = popupList;
  for (const auto& entry : entries) entry->Hide();
  popupList.clear();
}

void PopupManager::RemovePopupFromList(const std::shared_ptr<PopupInfo>& info) {
  if (!info) return;
  // The entry may already be gone, since a popup destroyed inside Hide was removed by its listener
  // before the closing method calls here. The search then finds nothing and the backdrop checks
  // still run.
  auto it = std::find(popupList.begin(), popupList.end(), info);
  // Erased before the captures are counted below, so the leaving popup does not count itself. The
  // frame is given back only when no remaining entry needs it.
  if (it != popupList.end()) popupList.erase(it);
  DefaultPopupCanvas* backdrop = nullptr;
  if (auto* canvas = defaultCanvas.TryGet()) backdrop = canvas->GetComponent<DefaultPopupCanvas>();
  // A popup destroyed by itself leaves here from its destroy listener: it still gives the frame back.
  if (info->ShouldCaptureScreen() && !HasCaptureScreenPopup())
    if (backdrop) backdrop->ReturnScreen();
  // A capture already being given back is not a capture left behind.
  if (popupList.empty() && backdrop && backdrop->IsCaptured() && !backdrop->IsReturning()) {
    // Reached when the list is empty although a frame is still held, for example when the last
    // entry to leave was not itself a capturing one.
    eng::Log::Warning("PopupManager: All popups closed but capture screen is still active. Force returning screen.");
    backdrop->ReturnScreen();
  }
}

// ---- Questions -----------------------------------------------------------------------------

bool PopupManager::IsEmpty() const { return popupList.empty() && !IsShowLoading(); }

// Loading can show in two ways: as a stack entry of the Loading kind, or as the layer's own
// spinner object, which has no entry.
bool PopupManager::IsShowLoading() const {
  for (const auto& entry : popupList)
    if (entry->GetPopupType() == E_PopupType::Loading) return true;
  auto* spinner = loading.TryGet();
  return spinner && spinner->ActiveSelf();
}

bool PopupManager::IsShowDialog(const std::string& popupName) const {
  return std::any_of(popupList.begin(), popupList.end(),
                     [&](const auto& entry) { return entry->GetPopupName() == popupName; });
}

// Searches from the bottom, so of several popups with the same name the lowest is returned. The
// result is also null when the entry found belongs to a popup already destroyed.
eng::GameObject* PopupManager::GetPopup(const std::string& popupName) const {
  for (const auto& entry : popupList)
    if (entry->GetPopupName() == popupName) return entry->GetPopup();
  return nullptr;
}

eng::GameObject* PopupManager::GetFrontPopup() const {
  return popupList.empty() ? nullptr : popupList.back()->GetPopup();
}

// Popups are searched from the bottom of the stack to the top. The popup object itself does not
// match, even if it bears the name, and neither do objects inactive in the hierarchy.
eng::GameObject* PopupManager::FindChildObjectFromAllPopups(const std::string& childName) const {
  for (const auto& entry : popupList) {
    eng::GameObject* popup = entry->GetPopup();
    if (!popup) continue;
    eng::GameObject* found = nullptr;
    popup->VisitDepthFirst([&](eng::GameObject& go) {
      if (&go != popup && go.Name() == childName && go.ActiveInHierarchy()) {
        found = &go;
        return true;
      }
      return false;
    });
    if (found) return found;
  }
  return nullptr;
}

// Entries answer from their kept flag once their popup is destroyed, so such an entry counts as
// capturing for as long as it is in the list.
bool PopupManager::HasCaptureScreenPopup() const {
  return std::any_of(popupList.begin(), popupList.end(),
                     [](const auto& entry) { return entry->ShouldCaptureScreen(); });
}

int PopupManager::GetPopupOrder() {
  CleanupDestroyedPopups();
  // Needed next to highest, because the starting 0 is not a real order: if the only popup had
  // order -5, comparing with 0 would hide it.
  bool any = false;
  int highest = 0;
  for (const auto& entry : popupList) {
    if (PopupRoot* root = entry->GetRoot()) {
      highest = any ? std::max(highest, root->GetOrder()) : root->GetOrder();
      any = true;
    }
  }
  // 1000 below the highest order in use: popups at 3000 and 4000 give 3000. Without a popup that
  // has a root the answer is 1.
  return any ? highest - 1000 : 1;
}

void PopupManager::CleanupDestroyedPopups() {
  std::erase_if(popupList, [](const auto& entry) { return entry->GetPopup() == nullptr; });
}

// ---- Spinner and camera --------------------------------------------------------------------

void PopupManager::ShowLoading() {
  EnsurePopupCameraInStack();
  // The spinner is a child of the canvas and stays invisible while the canvas is inactive, which
  // it still is before the first popup.
  if (auto* canvas = defaultCanvas.TryGet()) canvas->GetGameObject().SetActive(true);
  if (auto* spinner = loading.TryGet()) {
    spinner->SetActive(true);
    spinner->GetTransform().SetAsLastSibling();
  }
}

void PopupManager::HideLoading() {
  // Only the spinner is switched off; the canvas stays active for the popups in it.
  if (auto* spinner = loading.TryGet()) spinner->SetActive(false);
}

// Puts the popup camera on the current main camera. It is called again before openings, the
// spinner and the curtain, because another scene can bring another main camera. A missing camera
// is only logged, and the caller goes on.
void PopupManager::EnsurePopupCameraInStack() {
  eng::Camera* overlay = defaultCamera.TryGet();
  if (!overlay) {
    eng::Log::Error("PopupManager: defaultCamera is null");
    return;
  }
  eng::Camera* main = eng::Camera::Main();
  if (!main) {
    eng::Log::Error("PopupManager: Main camera not found, the popup camera cannot be stacked");
    return;
  }
  // Done on each call, even if the camera is already stacked, since the main camera's settings may
  // have changed. The test below keeps the camera from being added twice.
  SyncOverlayToBase(*main, *overlay);
  if (!main->StackContains(*overlay)) {
    main->AddToStack(*overlay);
    eng::Log::Info("PopupManager: Added popup camera to main camera stack");
  }
}

// Display, HDR and MSAA follow the base camera. Render target and viewport are fixed instead: no
// texture, and the full area from 0 to 1.
void PopupManager::SyncOverlayToBase(eng::Camera& baseCam, eng::Camera& overlayCam) {
  overlayCam.SetRenderType(eng::CameraRenderType::Overlay);
  overlayCam.SetTargetTexture(nullptr);
  overlayCam.SetTargetDisplay(baseCam.TargetDisplay());
  overlayCam.SetViewportRect({0.f, 0.f, 1.f, 1.f});
  overlayCam.SetAllowHDR(baseCam.AllowHDR());
  overlayCam.SetAllowMSAA(baseCam.AllowMSAA());
}

void PopupManager::OnSceneLoaded(eng::Scene&, eng::LoadSceneMode) { OnSceneLoadedAsync().Forget(); }

eng::Task<void> PopupManager::OnSceneLoadedAsync() {
  // The main camera is looked up only after two frames, not inside the scene callback itself.
  co_await eng::DelayFrame(2);
  if (!defaultCamera) co_return;
  auto* spinner = loading.TryGet();
  auto* curtain = transition.TryGet();
  // The stack is renewed only if a popup, the spinner or the curtain is showing. Otherwise nothing
  // has to be drawn now, and the next opening stacks the camera itself.
  if (!popupList.empty() || (spinner && spinner->ActiveSelf()) || (curtain && curtain->ActiveSelf())) {
    eng::Log::Info("PopupManager: Scene loaded with active popups, ensuring camera stack");
    EnsurePopupCameraInStack();
  }
}

// ---- Front-ends: alerts, lack item, update ----------------------------------------------------

eng::Task<AlertPopup*> PopupManager::ShowAlertAsync(std::string content, Action okAction, bool isOneButton) {
  // An alert that is still open is closed first, so a new alert replaces it instead of piling up
  // on it.
  ClosePopup(AlertPopup::ALERT_KEY);
  // A one-button alert is DoNotClose, so an unforced CloseCurrentPopup leaves it in place and the
  // user has to press the button. With two buttons it is a Default popup and can be dismissed.
  AlertPopup* alert =
      co_await Add<AlertPopup>(AlertPopup::ALERT_KEY, isOneButton ? E_PopupType::DoNotClose : E_PopupType::Default);
  if (!alert) throw std::runtime_error("PopupManager: the asset PopupAlert has no AlertPopup");
  alert->SetTitle(ScriptLocalization::Common::Common_Notice());
  alert->SetContent(content);
  if (isOneButton) alert->SetOneButton();
  if (okAction) alert->SetOnClickPositiveListener(std::move(okAction));
  alert->SetButtonText(ScriptLocalization::Common::Common_Positive(), ScriptLocalization::Common::Common_Negative());
  co_return alert;
}

void PopupManager::ShowAlert(std::string content, Action okAction, bool isOneButton) {
  eng::Task<AlertPopup*> opening = ShowAlertAsync(std::move(content), std::move(okAction), isOneButton);
  // Neither the result nor a failure matters here.
  std::weak_ptr<eng::detail::TaskState<AlertPopup*>> weak = opening.State();
  // Marks the task's outcome as observed when it ends, since nobody awaits it. The state is held
  // weakly, so this callback does not prolong its life.
  opening.OnCompleted([weak] {
    if (auto state = weak.lock()) state->observed = true;
  });
}

void PopupManager::ShowLackItemPopup(E_ItemType itemType, LargeNumber amount) {
  ShowLackItemPopupAsync(itemType, amount).Forget();
}

void PopupManager::ShowLackItemPopup(const GameData::RewardData& rewardData) {
  ShowLackItemPopup(rewardData.type, LargeNumber(rewardData.amount));
}

// The opening and the filling of the article share one try block: the caller does not wait for the
// result, so a failure is logged here and goes no further.
eng::Task<void> PopupManager::ShowLackItemPopupAsync(E_ItemType itemType, LargeNumber amount) {
  try {
    AlertPopup* popup = co_await Add<AlertPopup>(AlertPopup::LACK_ITEM_KEY, E_PopupType::Default);
    if (!popup) throw std::runtime_error("PopupManager: the asset PopupLackItem has no AlertPopup");
    Item_Article* article = popup->GetGameObject().GetComponentInChildren<Item_Article>(true);
    if (!article) throw std::runtime_error("PopupManager: the asset PopupLackItem holds no Item_Article");
    article->SetItem(itemType, amount);
  } catch (...) {
    eng::LogFailure();
  }
}

void PopupManager::ShowUpdate(Action closeAction) { ShowUpdateAsync(std::move(closeAction)).Forget(); }

eng::Task<void> PopupManager::ShowUpdateAsync(Action closeAction) {
  try {
    // DoNotClose, so an unforced CloseCurrentPopup does not dismiss the update notice.
    UpdatePopup* popup = co_await Add<UpdatePopup>(UpdatePopup::KEY, E_PopupType::DoNotClose);
    if (popup && closeAction) popup->SetOnWillCloseListener(std::move(closeAction));
  } catch (...) {
    // Ignored.
  }
}

// ---- Front-ends: reward popups --------------------------------------------------------------

void PopupManager::ShowRewardPoup(const GameData::RewardData& rewardData, Action willCloseAction) {
  eng::Ref<PopupManager> self(this);
  // The body keeps its own copies of the reward and the action, so it does not depend on the
  // caller's references if it runs after this method has returned.
  auto body = [self, rewardData, willCloseAction]() -> eng::Task<void> {
    return self->ShowRewardPopupAsync(rewardData, willCloseAction);
  };
  eng::GuardFlow("", Q::Run(std::move(body), false)).Forget();
}

void PopupManager::ShowRewardPopup(const RewardList& rewardList, Action willCloseAction) {
  // For an empty list no popup opens, and willCloseAction is not called either.
  if (rewardList.empty()) return;
  eng::Ref<PopupManager> self(this);
  auto body = [self, rewardList, willCloseAction]() -> eng::Task<void> {
    return self->ShowRewardPopupAsync(rewardList, willCloseAction);
  };
  eng::GuardFlow("", Q::Run(std::move(body), false)).Forget();
}

void PopupManager::ShowRewardPopup(E_ItemType itemType, LargeNumber amount, Action willCloseAction) {
  eng::Ref<PopupManager> self(this);
  auto body = [self, itemType, amount, willCloseAction]() -> eng::Task<void> {
    return self->ShowRewardPopupAsync(itemType, amount, willCloseAction);
  };
  eng::GuardFlow("", Q::Run(std::move(body), false)).Forget();
}

eng::Task<void> PopupManager::ShowRewardPopupAsync(GameData::RewardData rewardData, Action willCloseAction) {
  // (Named before the await: GCC 12 destroys a capturing lambda temporary of a co_await twice.)
  std::function<void(RewardPopup&)> fill = [rewardData](RewardPopup& popup) { popup.AddReward(rewardData); };
  co_await ShowRewardsAndWait(std::move(fill), std::move(willCloseAction));
}

eng::Task<void> PopupManager::ShowRewardPopupAsync(RewardList rewardList, Action willCloseAction) {
  // The list is copied into the filler, which adds the rewards in list order once the popup
  // exists.
  std::function<void(RewardPopup&)> fill = [rewardList](RewardPopup& popup) {
    for (const auto& reward : rewardList) popup.AddReward(reward);
  };
  co_await ShowRewardsAndWait(std::move(fill), std::move(willCloseAction));
}

// The three ShowRewardPopupAsync forms meet here and differ only in fill. The order is: open,
// fill, show, wait for the close, open the card packs, then call willCloseAction. The action
// therefore runs after the card packs are done, not at the moment the popup closes.
eng::Task<void> PopupManager::ShowRewardsAndWait(std::function<void(RewardPopup&)> fill, Action willCloseAction) {
  RewardPopup* popup = co_await Add<RewardPopup>(RewardPopup::KEY, E_PopupType::DoNotClose);
  if (!popup) throw std::runtime_error("PopupManager: the asset PopupReward has no RewardPopup");
  fill(*popup);
  // Must follow fill, which supplies the rewards to show.
  popup->ShowRewards();
  // Only the listener holds the source: a popup destroyed without closing cancels the wait.
  eng::CompletionSource<void> closed;
  // The task has to be taken now, because the source is moved into the listener below and cannot
  // be used here afterwards.
  eng::Task<void> closedTask = closed.GetTask();
  // Shared between the listener, which writes the packs, and this coroutine, which reads them
  // after the wait.
  auto packs = std::make_shared<std::vector<E_ItemType>>();
  eng::Ref<RewardPopup> ref(popup);
  popup->SetOnWillCloseListener([closed = std::move(closed), packs, ref]() mutable {
    // The packs are copied while the popup is closing, because the popup may be destroyed before
    // this coroutine goes on. If it is already gone, the list stays empty and no pack is opened.
    if (auto* p = ref.TryGet()) *packs = p->cardPackList;
    eng::Log::Info("[PopupManager] CardPackList captured: {} packs", packs->size());
    closed.TrySetResult();
  });
  // If the wait is cancelled, the exception leaves the method here, and neither the card packs nor
  // willCloseAction follow.
  co_await closedTask;
  if (packs->empty()) {
    eng::Log::Info("[PopupManager] No card packs to show");
  } else {
    eng::Log::Info("[PopupManager] Showing {} card packs", packs->size());
    co_await ShowCardPackPopup(*packs);
  }
  if (willCloseAction) willCloseAction();
}

eng::Task<void> PopupManager::ShowRewardPopupAsync(E_ItemType itemType, LargeNumber amount, Action willCloseAction) {
  // Its card packs are opened like those of the reward-row forms.
  std::function<void(RewardPopup&)> fill = [itemType, amount](RewardPopup& popup) {
    popup.AddReward(itemType, amount);
  };
  co_await ShowRewardsAndWait(std::move(fill), std::move(willCloseAction));
}

eng::Task<void> PopupManager::ShowCardPackPopup(std::vector<E_ItemType> packList) {
  // A copy of the shared pointer keeps this opener alive for the whole wait, even if
  // cardPackOpener is replaced in the meantime.
  if (std::shared_ptr<ICardPackOpener> opener = cardPackOpener) {
    co_await opener->ShowCardPackPopup(std::move(packList));
    co_return;
  }
  // Without the card collection the packs are only reported.
  for (E_ItemType pack : packList)
    eng::Log::Warning("[PopupManager] Card pack {} is not opened: the card collection is not available",
                      EnumToString(pack));
  co_return;
}

// ---- Front-ends: dialogues ------------------------------------------------------------------

void PopupManager::ShowDialogue(std::string message, std::string characterName, std::string npcSpriteName) {
  eng::Ref<PopupManager> self(this);
  // The texts are captured by value, because the parameters of ShowDialogue end with the call
  // while the body may still need them.
  auto body = [self, message, characterName, npcSpriteName]() -> eng::Task<void> {
    return self->ShowDialogueAsync(message, characterName, npcSpriteName);
  };
  eng::GuardFlow("[PopupManager] ShowDialogue error: ", Q::Run(std::move(body), true)).Forget();
}

// Ends when the dialogue has been closed or destroyed, so awaiting it means waiting for the
// player. Failures are logged and not passed on; the caller cannot tell them from a normal close.
eng::Task<void> PopupManager::ShowDialogueAsync(std::string message, std::string characterName,
                                                std::string npcSpriteName) {
  try {
    DialoguePopup* popup = co_await Add<DialoguePopup>(DialoguePopup::KEY, E_PopupType::DoNotClose);
    if (!popup) throw std::runtime_error("the asset PopupDialogue has no DialoguePopup");
    popup->SetMessage(message);
    // An empty name is not passed on, so the popup keeps what its asset shows; the portrait below
    // is treated likewise.
    if (!characterName.empty()) popup->SetCharacterName(characterName);
    // Listening before the portrait loads: a close meanwhile ends the wait too.
    auto closed = std::make_shared<bool>(false);
    eng::Ref<DialoguePopup> ref(popup);
    // The flag is shared, because the listener belongs to the popup and may still be called after
    // this coroutine has ended.
    popup->SetOnWillCloseListener([closed] { *closed = true; });
    if (!npcSpriteName.empty()) co_await popup->SetCharacterSpriteAsync(npcSpriteName);
    // Also ends when the popup is destroyed without a close request.
    std::function<bool()> ended = [closed, ref] { return *closed || !ref; };
    // The token ties the wait to the life of this layer, which would otherwise be polled for after
    // its own destruction.
    co_await eng::WaitUntil(std::move(ended), DestroyToken());
  } catch (...) {
    eng::LogFailure("[PopupManager] ShowDialogueAsync error: ");
  }
}

// Plays a list of dialogue lines in one popup and returns once that popup is closed. The variables
// ahead of the try block are declared there because the clean-up after it needs them as well.
eng::Task<void> PopupManager::ShowDialogueSequenceAsync(std::vector<DialoguePopup::DialogueData> dialogues) {
  eng::CompletionSource<void> closed;
  eng::Task<void> closedTask = closed.GetTask();
  eng::Ref<DialoguePopup> ref;
  bool failed = false;
  try {
    DialoguePopup* popup = co_await Add<DialoguePopup>(DialoguePopup::KEY, E_PopupType::DoNotClose);
    if (!popup) throw std::runtime_error("the asset PopupDialogue has no DialoguePopup");
    ref = popup;
    // The listener gets a copy and this method keeps the source, unlike in ShowRewardsAndWait.
    // Destroying the popup therefore does not cancel the task, which is why ref is checked
    // separately below.
    popup->SetOnWillCloseListener([closed]() mutable { closed.TrySetResult(); });
    co_await popup->SetDialogueSequence(std::move(dialogues));
    // The popup can disappear while the sequence plays. If it closed properly first, the task is
    // complete and this is not an error.
    if (!ref && !closedTask.IsCompleted()) throw std::runtime_error("the dialogue popup was destroyed");
    eng::Log::Info("[PopupManager] Waiting for dialogue to be destroyed...");
    std::function<bool()> ended = [closedTask, ref] { return closedTask.IsCompleted() || !ref; };
    co_await eng::WaitUntil(std::move(ended));
    // The wait ends in two ways, and only a completed task means a proper close; a popup that
    // vanished without one is treated as a failure.
    if (!closedTask.IsCompleted()) throw std::runtime_error("the dialogue popup was destroyed without closing");
    eng::Log::Info("[PopupManager] Dialogue destroyed, continuing...");
  } catch (...) {
    eng::LogFailure("[PopupManager] ShowDialogueSequenceAsync error: ");
    failed = true;
  }
  // The clean-up stands outside the handler because C++ does not allow co_await inside a catch
  // block. It is skipped if the popup did not open, is already destroyed or has already begun to
  // close.
  if (failed && ref && !closedTask.IsCompleted()) {
    eng::Log::Warning("[PopupManager] Force closing dialogue due to error");
    try {
      co_await eng::Delay(1.0, eng::TimeKind::Scaled);
      // Looked up again, as the popup may have been destroyed during the one-second delay. A
      // failure of this last attempt is dropped, the original one having been logged.
      if (auto* popup = ref.TryGet()) popup->OnClickClose();
    } catch (...) {
    }
  }
}

// ---- Curtain ----------------------------------------------------------------------------------

bool PopupManager::IsShowTransition() const {
  auto* curtain = transition.TryGet();
  return curtain && curtain->ActiveSelf();
}

// Makes the curtain ready to show or hide: camera stacked, canvas and curtain active, curtain last
// among its siblings. It throws if Init did not get as far as the curtain, so callers can use the
// returned reference without a test.
Transition& PopupManager::PrepareTransition() {
  EnsurePopupCameraInStack();
  eng::Canvas* canvas = defaultCanvas.TryGet();
  eng::GameObject* curtain = transition.TryGet();
  if (!canvas || !curtain)
    throw std::logic_error("PopupManager: the curtain is missing (the layer did not initialise)");
  if (!canvas->GetGameObject().ActiveSelf()) canvas->GetGameObject().SetActive(true);
  if (!curtain->ActiveSelf()) curtain->SetActive(true);
  curtain->GetTransform().SetAsLastSibling();
  Transition* behaviour = curtain->GetComponent<Transition>();
  if (!behaviour) throw std::logic_error("PopupManager: the curtain has no Transition");
  return *behaviour;
}

eng::Task<void> PopupManager::ShowTransitionAsync(std::string overlayAddressKey, float delaySeconds,
                                                  int popupsBehindCount) {
  eng::Canvas* canvas = defaultCanvas.TryGet();
  if (!canvas) throw std::logic_error("PopupManager: the popup canvas is missing (the layer did not initialise)");
  // Saved before the switch below, for RestoreCanvasMode. Until HideTransitionAsync or
  // HideTransition has run its course, the canvas stays in overlay mode.
  originalCanvasRenderMode = canvas->RenderMode();
  originalCanvasWorldCamera = canvas->WorldCamera();
  // In this mode the canvas is drawn straight to the screen without a camera, so the curtain does
  // not depend on the scene's main camera.
  canvas->SetRenderMode(eng::CanvasRenderMode::ScreenSpaceOverlay);
  // Must come before the placing below: it moves the curtain to the last place, which the behind
  // case then changes.
  Transition& curtain = PrepareTransition();
  eng::GameObject& curtainObject = curtain.GetGameObject();
  const bool onTop = popupsBehindCount <= 0 || popupList.empty();
  int curtainOrder = Const::DEFAULT_POPUP_ORDER;
  if (!onTop) {
    // The curtain goes just below the chosen popup, which stays visible above it. With popups at
    // orders 3000 and 4000, a count of 1 picks the one at 4000 and puts the curtain at 3999. A
    // target without a root leaves the default order.
    const auto& target = popupList[static_cast<size_t>(BehindIndex(popupsBehindCount))];
    if (PopupRoot* root = target->GetRoot()) curtainOrder = root->GetOrder() - 1;
    if (eng::GameObject* targetObject = target->GetPopup())
      curtainObject.GetTransform().SetSiblingIndex(targetObject->GetTransform().GetSiblingIndex());
  }
  OverrideCanvas(curtainObject, curtainOrder);
  co_await curtain.ShowAsync();

  // Without an overlay the method ends as soon as the curtain has been shown; delaySeconds applies
  // only to the overlay and is not waited for.
  if (overlayAddressKey.empty()) co_return;
  try {
    eng::Assets& assets = AssetLoader();
    eng::GameObject* overlay = co_await assets.InstantiateAsync(overlayAddressKey, &defaultCanvas->GetTransform());
    // Remembered before the delay, so that ReleaseTransitionOverlay finds the overlay even if the
    // delay is cancelled.
    transitionOverlayObject = overlay;
    // Behind a popup, the overlay stays one order above the curtain: with the curtain at 3999 it
    // gets 4000. On top it has its fixed order.
    OverrideCanvas(*overlay, onTop ? TRANSITION_OVERLAY_ORDER : curtainOrder + 1);
    overlay->GetTransform().SetAsLastSibling();
    if (delaySeconds > 0) co_await eng::Delay(delaySeconds, eng::TimeKind::Scaled);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    // A failed overlay does not undo the curtain. The method still ends normally, so
    // ShowTransition goes on to call onShow, whereas a cancellation is passed on and skips it.
    eng::LogFailure(
        fmt::format("PopupManager - Failed to load transition overlay object: {}, Error: ", overlayAddressKey));
  }
}

void PopupManager::ShowTransition(Action onShow, std::string overlayAddressKey, float delaySeconds,
                                  int popupsBehindCount) {
  eng::Ref<PopupManager> self(this);
  // The lambda captures nothing on purpose: a coroutine keeps its parameters in its own frame, but
  // captures live in the lambda object, which is gone once ShowTransition returns while the task
  // still runs.
  auto run = [](eng::Ref<PopupManager> layer, Action done, std::string key, float delay,
                int behind) -> eng::Task<void> {
    co_await layer->ShowTransitionAsync(std::move(key), delay, behind);
    if (done) done();
  };
  run(self, std::move(onShow), std::move(overlayAddressKey), delaySeconds, popupsBehindCount).Forget();
}

// Does no harm when there is no overlay or it is already destroyed. An overlay the asset loader
// does not take back is destroyed directly.
void PopupManager::ReleaseTransitionOverlay() {
  if (eng::GameObject* overlay = transitionOverlayObject.TryGet())
    if (!AssetLoader().ReleaseInstance(*overlay)) eng::Destroy(*overlay);
  transitionOverlayObject.Reset();
}

void PopupManager::RestoreCanvasMode() {
  if (auto* canvas = defaultCanvas.TryGet()) {
    canvas->SetRenderMode(originalCanvasRenderMode);
    // The saved camera may have been destroyed since the curtain was shown; the canvas then gets a
    // null camera.
    canvas->SetWorldCamera(originalCanvasWorldCamera.TryGet());
  }
}

eng::Task<void> PopupManager::HideTransitionAsync() {
  Transition& curtain = PrepareTransition();
  // The overlay and the canvas mode are left alone until the curtain has finished hiding, as
  // changing them earlier would show while it still covers the screen.
  co_await curtain.HideAsync();
  ReleaseTransitionOverlay();
  RestoreCanvasMode();
}

// The callback form of HideTransitionAsync, with the same order of steps. A missing curtain throws
// straight to the caller, before anything is hidden.
void PopupManager::HideTransition(Action onHide) {
  Transition& curtain = PrepareTransition();
  eng::Ref<PopupManager> self(this);
  curtain.Hide([self, onHide] {
    if (auto* layer = self.TryGet()) {
      layer->ReleaseTransitionOverlay();
      layer->RestoreCanvasMode();
    }
    // Called even if the layer was destroyed in the meantime, so a caller waiting for onHide still
    // gets its call.
    if (onHide) onHide();
  });
}

// Opens the overlay through the ordinary popup path as a DoNotClose popup. It is not kept in
// transitionOverlayObject, so hiding the curtain does not release it.
eng::Task<ITransitionOverlay*> PopupManager::AddTransitionOverlay(std::string addrKey) {
  co_return co_await Add<ITransitionOverlay>(std::move(addrKey), E_PopupType::DoNotClose, true, 0);
}
