#pragma once
// The popup layer: the one place where popups are opened by asset key, stacked, ordered and
// closed. It owns an overlay camera stacked on the scene's main camera, the popup canvas
// ("PopupManager/BasePoupCanvas(Clone)"), the loading spinner, the cloud curtain and every open
// popup, and survives every scene load with them.
//
// Orders on the sorting layer "UI": the first popup 1002, each popup opened on top the highest
// open order + 1, one opened behind the N-th popup from the front that popup's order - 1; the
// curtain 1001 when shown (10000 at rest), the spinner 9999, the curtain's overlay 10001. An
// opening that takes longer than 250 ms shows the spinner until it ends, however it ends.
//
// The typed front-ends (alerts, lack-item, update, queued reward and dialogue popups, curtain)
// open their fixed assets; reward popups and queued dialogues go through the action queue.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Canvas.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"
#include "game/core/Singleton.h"
#include "game/ui/DialoguePopup.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/ICardPackOpener.h"
#include "game/ui/IItemParticleSpawner.h"
#include "game/ui/PopupInfo.h"
#include "game/ui/PopupRoot.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {
class Camera;
class Transform;
class GameObject;
class Scene;
enum class LoadSceneMode;
}  // namespace eng
namespace GameData {
class RewardData;
}

class AlertPopup;
class Transition;
class ITransitionOverlay;

class PopupManager : public Singleton<PopupManager> {
 public:
  static constexpr const char* POPUP_CAMERA_KEY = "BasePopupCamera";
  static constexpr const char* POPUP_CANVAS_KEY = "BasePoupCanvas";
  static constexpr const char* LOADING_KEY = "PopupLoading";
  static constexpr const char* TRANSITION_KEY = "PopupTransitionCloud";
  static constexpr int LOADING_ORDER = 9999;
  static constexpr int TRANSITION_REST_ORDER = 10000;
  static constexpr int TRANSITION_OVERLAY_ORDER = 10001;
  static constexpr double LOADING_DELAY_SECONDS = 0.25;

  using Action = std::function<void()>;
  using RewardList = std::vector<GameData::RewardData>;

  // ---- The layer
  // Once per process; a second call returns at once (also while the first still loads).
  eng::Task<void> Init();
  bool IsInit() const { return isInit; }

  // Opens a popup and yields its behaviour of type T (none when it has none) once it is open.
  template <class T = PopupRoot>
  eng::Task<T*> Add(std::string addrKey, E_PopupType type, bool checkLoading = true, int popupsBehindCount = 0) {
    PopupRoot* root = co_await AddRoot(std::move(addrKey), type, checkLoading, popupsBehindCount);
    co_return dynamic_cast<T*>(root);
  }
  eng::Task<void> Add(std::string addrKey, E_PopupType type);
  // Fire-and-forget; closeAction becomes the popup's will-close listener; a failure is logged.
  void Add(std::string addrKey, E_PopupType type, Action closeAction);

  // The back-key close: the front-most Default popup (with isForce, also below DoNotClose ones).
  void CloseCurrentPopup(bool isForce);
  void ClosePopup(const std::string& popupName);
  void CloseAllPopup();
  void RemovePopupFromList(const std::shared_ptr<PopupInfo>& info);

  bool IsEmpty() const;
  bool IsShowLoading() const;
  bool IsShowDialog(const std::string& popupName) const;
  eng::GameObject* GetPopup(const std::string& popupName) const;
  eng::GameObject* GetFrontPopup() const;
  eng::GameObject* FindChildObjectFromAllPopups(const std::string& childName) const;
  bool HasCaptureScreenPopup() const;
  int GetPopupOrder();
  void CleanupDestroyedPopups();
  int PopupCount() const { return static_cast<int>(popupList.size()); }
  const std::vector<std::shared_ptr<PopupInfo>>& Popups() const { return popupList; }

  void ShowLoading();
  void HideLoading();
  void CheckShowLoading(const std::string& addrKey);
  void EnsurePopupCameraInStack();
  static void SyncOverlayToBase(eng::Camera& baseCam, eng::Camera& overlayCam);
  eng::Canvas* GetPopupCanvas() const { return defaultCanvas.TryGet(); }
  eng::Camera* GetPopupCamera() const { return defaultCamera.TryGet(); }
  eng::GameObject* GetLoadingObject() const { return loading.TryGet(); }
  eng::GameObject* GetTransitionObject() const { return transition.TryGet(); }

  // ---- Front-ends
  eng::Task<AlertPopup*> ShowAlertAsync(std::string content, Action okAction = {}, bool isOneButton = false);
  void ShowAlert(std::string content, Action okAction = {}, bool isOneButton = false);
  void ShowLackItemPopup(E_ItemType itemType, LargeNumber amount);
  void ShowLackItemPopup(E_ItemType itemType, int amount) { ShowLackItemPopup(itemType, LargeNumber(amount)); }
  void ShowLackItemPopup(const GameData::RewardData& rewardData);
  void ShowUpdate(Action closeAction);

  // Queued (not blocking touches): one reward popup at a time, each holding the queue until it
  // has closed and its card packs are done.
  void ShowRewardPoup(const GameData::RewardData& rewardData, Action willCloseAction = {});
  void ShowRewardPopup(const RewardList& rewardList, Action willCloseAction = {});
  void ShowRewardPopup(E_ItemType itemType, LargeNumber amount, Action willCloseAction = {});
  eng::Task<void> ShowRewardPopupAsync(GameData::RewardData rewardData, Action willCloseAction);
  eng::Task<void> ShowRewardPopupAsync(RewardList rewardList, Action willCloseAction);
  eng::Task<void> ShowRewardPopupAsync(E_ItemType itemType, LargeNumber amount, Action willCloseAction);
  // Opens every card pack of the list in turn through the connected pack opener (the card
  // collection); without one the packs are only reported.
  eng::Task<void> ShowCardPackPopup(std::vector<E_ItemType> packList);
  void SetCardPackOpener(std::shared_ptr<ICardPackOpener> opener) { cardPackOpener = std::move(opener); }
  ICardPackOpener* GetCardPackOpener() const { return cardPackOpener.get(); }

  // Queued with touches blocked.
  void ShowDialogue(std::string message, std::string characterName, std::string npcSpriteName);
  eng::Task<void> ShowDialogueAsync(std::string message, std::string characterName, std::string npcSpriteName);
  eng::Task<void> ShowDialogueSequenceAsync(std::vector<DialoguePopup::DialogueData> dialogues);

  // ---- Reward flights
  // The service that flies granted items to the HUD, handed in by the composition root: an
  // engine object (std::invalid_argument otherwise), held weakly. None until set and once it is
  // destroyed; reward popups then show their rows without flights.
  void SetItemParticleSpawner(IItemParticleSpawner* spawner) {
    auto* object = dynamic_cast<eng::Object*>(spawner);
    if (spawner && !object)
      throw std::invalid_argument("PopupManager: the item particle spawner must be an engine object");
    itemParticleSpawner = object;
  }
  IItemParticleSpawner* GetItemParticleSpawner() const {
    return dynamic_cast<IItemParticleSpawner*>(itemParticleSpawner.TryGet());
  }

  // ---- Curtain
  bool IsShowTransition() const;
  Transition& PrepareTransition();
  eng::Task<void> ShowTransitionAsync(std::string overlayAddressKey = "", float delaySeconds = 0.f,
                                      int popupsBehindCount = 0);
  void ShowTransition(Action onShow, std::string overlayAddressKey = "", float delaySeconds = 0.f,
                      int popupsBehindCount = 0);
  eng::Task<void> HideTransitionAsync();
  void HideTransition(Action onHide);
  // The popup under addrKey as DoNotClose; null when it is no overlay.
  eng::Task<ITransitionOverlay*> AddTransitionOverlay(std::string addrKey);
  eng::GameObject* GetTransitionOverlayObject() const { return transitionOverlayObject.TryGet(); }

  // ---- The layer's own assets
  static eng::GameObject& BuildPopupCamera(eng::Transform* parent);
  static eng::GameObject& BuildPopupCanvas(eng::Transform* parent);
  static eng::GameObject& BuildLoading(eng::Transform* parent);

 protected:
  void OnSingletonDestroy() override;

 private:
  eng::Task<PopupRoot*> AddRoot(std::string addrKey, E_PopupType type, bool checkLoading, int popupsBehindCount);
  eng::Task<void> CheckShowLoadingAsync(std::string addrKey);
  eng::Task<void> AddWithCloseAction(std::string addrKey, E_PopupType type, Action closeAction);
  eng::Task<void> ShowLackItemPopupAsync(E_ItemType itemType, LargeNumber amount);
  eng::Task<void> ShowUpdateAsync(Action closeAction);
  eng::Task<void> ShowRewardsAndWait(std::function<void(class RewardPopup&)> fill, Action willCloseAction);
  eng::Task<void> OnSceneLoadedAsync();
  void OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode mode);
  void ReleaseTransitionOverlay();
  void RestoreCanvasMode();
  int BehindIndex(int popupsBehindCount) const;

  eng::Ref<eng::Camera> defaultCamera;
  eng::Ref<eng::Canvas> defaultCanvas;
  eng::Ref<eng::GameObject> loading;
  eng::Ref<eng::GameObject> transition;
  eng::CanvasRenderMode originalCanvasRenderMode = eng::CanvasRenderMode::ScreenSpaceCamera;
  eng::Ref<eng::Camera> originalCanvasWorldCamera;
  eng::Ref<eng::GameObject> transitionOverlayObject;
  eng::Ref<eng::Object> itemParticleSpawner;
  std::shared_ptr<ICardPackOpener> cardPackOpener;
  std::vector<std::shared_ptr<PopupInfo>> popupList;
  std::map<std::string, bool> checkLoadingMap;
  bool isInit = false;
  bool initDone_ = false;
  int sceneLoadedId_ = 0;
};
