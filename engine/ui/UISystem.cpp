#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace eng {

UISystem::UISystem(Engine& engine) : engine_(engine) {
  renderHook_ = engine.AddHook(FrameHook::Render, [this] { Refresh(); });
  resolutionListener_ = engine.Service<Screen>().AddResolutionChanged([this](int, int) { UpdateCanvasesAndRects(); });
}

UISystem::~UISystem() {
  engine_.RemoveHook(renderHook_);
  if (Screen* s = engine_.TryService<Screen>()) s->RemoveResolutionChanged(resolutionListener_);
}

UISystem& UISystem::Get() { return Engine::Get().Service<UISystem>(); }

UISystem* UISystem::TryGet() {
  Engine* e = Engine::TryGet();
  return e ? e->TryService<UISystem>() : nullptr;
}

void UISystem::AddCanvas(Canvas& c) { canvases_.Add(c); }
void UISystem::RemoveCanvas(Canvas& c) { canvases_.Remove(c); }
std::vector<Canvas*> UISystem::Canvases() { return canvases_.Live(); }
void UISystem::AddGraphic(Graphic& g) { graphics_.Add(g); }
void UISystem::RemoveGraphic(Graphic& g) { graphics_.Remove(g); }
std::vector<Graphic*> UISystem::Graphics() { return graphics_.Live(); }
// A rectangle is registered by its number (the registry list of the other kinds would only
// gather the rectangles that went, as nothing reads it every frame to sweep them).
void UISystem::AddRectTransform(RectTransform& r) {
  if (r.registration_ == 0) r.registration_ = ++registrations_;
  r.MarkForSync();
}
void UISystem::RemoveRectTransform(RectTransform& r) { r.registration_ = 0; }
void UISystem::QueueSync(RectTransform& top) { syncQueue_.emplace_back(&top); }
void UISystem::AddLayoutGroup(LayoutGroup& g) { groups_.Add(g); }
void UISystem::RemoveLayoutGroup(LayoutGroup& g) { groups_.Remove(g); }

void UISystem::UpdateCanvasesAndRects() {
  for (Canvas* c : canvases_.Live())
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) c->UpdateRootRect();
  // Only the trees with marked rectangles, in the order the rectangles were registered: a tree
  // whose top is not registered (never awake) is not laid out, and one whose top has a rectangle
  // parent now is laid out with the tree of its new parent, which the move queued.
  if (syncQueue_.empty()) return;
  std::vector<Ref<RectTransform>> tops;
  tops.swap(syncQueue_);
  std::erase_if(tops, [](const Ref<RectTransform>& ref) {
    RectTransform* r = ref.TryGet();
    if (!r) return true;
    r->sync_.queued = false;
    return r->registration_ == 0 || r->ParentRectTransform() != nullptr;
  });
  std::sort(tops.begin(), tops.end(), [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
    return a.TryGet()->registration_ < b.TryGet()->registration_;
  });
  for (const auto& ref : tops) {
    // An earlier tree's resize handlers may have destroyed or moved this one.
    RectTransform* r = ref.TryGet();
    if (r && !r->ParentRectTransform()) r->SyncMarked(Rect{});
  }
}

void UISystem::Refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  try {
    engine_.Service<Screen>().Poll();
    UpdateCanvasesAndRects();
    for (LayoutGroup* g : groups_.Live())
      if (g->IsActiveAndEnabled() && g->ChildrenChanged()) LayoutRebuilder::MarkLayoutForRebuild(g->GetRectTransform());
    RebuildMarkedLayouts();
  } catch (...) {
    refreshing_ = false;
    throw;
  }
  refreshing_ = false;
}

void UISystem::MarkLayoutRoot(RectTransform& root) {
  if (rebuilding_.TryGet() == &root) return;
  if (IsMarkedForRebuild(root)) return;
  dirtyRoots_.emplace_back(&root);
}

bool UISystem::IsMarkedForRebuild(const RectTransform& root) const {
  for (const auto& r : dirtyRoots_)
    if (r.TryGet() == &root) return true;
  return false;
}

namespace {
int Depth(const RectTransform& r) {
  int d = 0;
  for (const Transform* t = r.Parent(); t; t = t->Parent()) ++d;
  return d;
}
}  // namespace

void UISystem::RebuildMarkedLayouts() {
  constexpr int kMaxPasses = 8;
  for (int pass = 0; pass < kMaxPasses && !dirtyRoots_.empty(); ++pass) {
    std::vector<Ref<RectTransform>> roots;
    roots.swap(dirtyRoots_);
    std::erase_if(roots, [](const Ref<RectTransform>& r) { return !r; });
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) { return Depth(*a) < Depth(*b); });
    for (const auto& root : roots) {
      RectTransform* r = root.TryGet();
      if (!r) continue;
      rebuilding_ = root;
      try {
        LayoutRebuilder::Rebuild(*r);
      } catch (const std::exception& e) {
        Log::Error("[LayoutRebuilder] Rebuilding the layout of \"{}\" failed: {}", r->GetGameObject().Name(), e.what());
      }
      rebuilding_.Reset();
    }
  }
  if (!dirtyRoots_.empty()) {
    Log::Warning("[LayoutRebuilder] Layouts still changing after {} passes; {} left for the next frame", kMaxPasses,
                 dirtyRoots_.size());
  }
}

}  // namespace eng
