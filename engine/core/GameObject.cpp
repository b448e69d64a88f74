/*
 * Builds and maintains the tree of game objects and drives the wake, enable and disable callbacks
 * of their components. A placed object is owned by a unique_ptr in either its parent's children_
 * or its scene's roots_, so moving it means taking that pointer out of one list and putting it in
 * another. Creation, reparenting and cloning first fix the links and scene pointers; activation
 * then passes down the tree through UpdateActivation and RunActivation. Callbacks can re-enter
 * this code, so flags are set before the calls and checked again after them. The searches share
 * one depth-first walk over the roots.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

// Leaves scene_ null and components_ empty. GetTransform() dereferences the front component, so
// Create and CloneTree fill both in before handing the object on.
GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
  Engine& e = Engine::Get();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject& go = *owned;
  // Attached before anything else so that the transform is components_.front(), the slot
  // GetTransform() reads.
  go.Attach(std::make_unique<Transform>());
  if (parent) {
    GameObject& p = parent->GetGameObject();
    go.scene_ = p.scene_;
    go.parent_ = &p;
    // activeSelf_ starts true, so the effective state is simply the parent's. Under an inactive
    // parent, components added later wait for activation before their Awake.
    go.activeInHierarchy_ = p.activeInHierarchy_;
    p.children_.push_back(std::move(owned));
  } else {
    go.scene_ = &e.ActiveScene();
    go.scene_->roots_.push_back(std::move(owned));
  }
  return go;
}

// Takes ownership, links and registers the component, then runs Awake and OnEnable before
// returning, provided the object is active. On an inactive object the component is only stored and
// registered; RunActivation wakes it later.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Engine& e = Engine::Get();
  Component& c = *component;
  c.gameObject_ = this;
  c.SetName(Name());
  const bool isTransform = dynamic_cast<Transform*>(&c) != nullptr;
  if (isTransform && !components_.empty()) {
    // A specialised transform replaces the plain one and keeps its pose.
    auto& old = static_cast<Transform&>(*components_.front());
    auto& replacement = static_cast<Transform&>(c);
    replacement.SetLocalPosition(old.LocalPosition());
    replacement.SetLocalRotation(old.LocalRotation());
    replacement.SetLocalScale(old.LocalScale());
    // Held in a local so the front slot can take the replacement while the old transform stays
    // alive until Bury receives it.
    std::unique_ptr<Component> previous = std::move(components_.front());
    components_.front() = std::move(component);
    // The children's cached world matrices were the old transform's.
    for (const auto& child : children_) child->GetTransform().InvalidateWorld();
    e.Unregister(*previous);
    previous->destroying_ = true;
    previous->MarkDestroyed();
    e.Bury(std::move(previous));
  } else {
    components_.push_back(std::move(component));
  }
  // GetComponent also caches null answers, so an earlier miss for this type must be forgotten
  // before Awake can ask again.
  ComponentsChanged();
  if (isTransform) static_cast<Transform&>(c).HierarchyChanged();
  e.Register(c);
  if (!activeInHierarchy_ || destroying_) return;
  c.awoken_ = true;
  e.CallSafely(c, &Component::Awake, "Awake");
  // Awake may have disabled or destroyed the component or deactivated the object. If it called
  // SetActive(false) and then SetActive(true), RunActivation has already run OnEnable, and
  // enabledCalled_ prevents a second call here.
  if (c.enabled_ && !c.destroying_ && activeInHierarchy_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    e.CallSafely(c, &Component::OnEnable, "OnEnable");
    e.QueueStart(c);
  }
}

void GameObject::SetActive(bool active) {
  if (destroying_) return;
  activeSelf_ = active;
  UpdateActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes the effective state and stops where it is unchanged, since descendants depend on this
// object only through activeInHierarchy_. With an inactive parent, switching activeSelf_ from
// false to true gives false again, so no callback runs.
void GameObject::UpdateActivation(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    Engine& e = Engine::Get();
    for (const auto& c : components_) e.MarkRunnable(*c);
  }
  RunActivation(now);
  // Reads the member rather than `now`, because a callback may have flipped it. Indexing keeps the
  // loop valid if callbacks add children and the vector reallocates.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActivation(activeInHierarchy_);
}

void GameObject::RunActivation(bool becameActive) {
  Engine& e = Engine::Get();
  // Components added by a callback go through Attach, which handles their own wake-up, so the
  // count is fixed here. The second loop condition covers a list that shrank.
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroying_) continue;
    if (becameActive) {
      if (!activeInHierarchy_) return;  // a callback deactivated us again
      // awoken_ is not reset on deactivation, so later activations repeat OnEnable but not Awake.
      if (!c.awoken_) {
        c.awoken_ = true;
        e.CallSafely(c, &Component::Awake, "Awake");
      }
      if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_) {
        c.enabledCalled_ = true;
        e.CallSafely(c, &Component::OnEnable, "OnEnable");
        e.QueueStart(c);
      }
    } else if (c.enabledCalled_) {
      // Only a component whose OnEnable was called gets OnDisable; clearing the flag lets the next
      // activation enable it again.
      c.enabledCalled_ = false;
      e.CallSafely(c, &Component::OnDisable, "OnDisable");
    }
  }
}

void GameObject::SetLayerRecursively(int layer) {
  VisitDepthFirst([layer](GameObject& go) {
    go.layer_ = layer;
    return false;
  });
}

// Visits an object before its children: A with children B and D, where B has child C, gives A, B,
// C, D. The visitor receives mutable objects even though the method is const.
bool GameObject::VisitDepthFirst(const std::function<bool(GameObject&)>& visit) const {
  auto* self = const_cast<GameObject*>(this);
  if (visit(*self)) return true;
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->VisitDepthFirst(visit)) return true;
  return false;
}

int GameObject::IndexInSiblings() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

// Hands ownership to the caller, who must store the result or the whole subtree is destroyed.
// scene_ keeps its old value.
std::unique_ptr<GameObject> GameObject::DetachSelf() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      // Moved out before the erase, which would otherwise delete the object along with its slot.
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      parent_ = nullptr;
      return owned;
    }
  }
  throw std::logic_error("GameObject \"" + Name() + "\" is not in its parent's list.");
}

// Moves the subtree to a new parent, or to the roots of its current scene when `parent` is null.
// The same parent with an index of 0 or more reorders the siblings.
void GameObject::SetParentInternal(GameObject* parent, int index) {
  if (parent == parent_ && index < 0) return;
  // The walk starts at the new parent itself, so self-parenting is caught too. It precedes
  // DetachSelf, so a throw leaves the tree untouched.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("Cannot make \"" + Name() + "\" a child of its own descendant.");
  Scene* scene = scene_;
  std::unique_ptr<GameObject> owned = DetachSelf();
  if (parent) {
    auto& list = parent->children_;
    // The index counts positions after removal: moving A to 1 in A, B, C inserts into B, C and
    // yields B, A, C. Negative or too large values append.
    const auto pos = index < 0 || index > static_cast<int>(list.size()) ? list.end() : list.begin() + index;
    list.insert(pos, std::move(owned));
    parent_ = parent;
    scene = parent->scene_;
  } else {
    auto& list = scene_->roots_;
    const auto pos = index < 0 || index > static_cast<int>(list.size()) ? list.end() : list.begin() + index;
    list.insert(pos, std::move(owned));
  }
  VisitDepthFirst([scene](GameObject& go) {
    go.scene_ = scene;
    return false;
  });
  GetTransform().HierarchyChanged();
  UpdateActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

// ---- Cloning ----------------------------------------------------------------

std::unique_ptr<GameObject> GameObject::CloneTree(Scene& scene, ObjectRemap& remap,
                                                  std::vector<Component*>& clones) const {
  std::unique_ptr<GameObject> owned(new GameObject(Name()));
  GameObject& go = *owned;
  remap.Add(*this, go);
  go.scene_ = &scene;
  go.activeSelf_ = activeSelf_;
  // Differs from the live state on purpose, so the later UpdateActivation sees a change and runs
  // the callbacks.
  go.activeInHierarchy_ = false;  // woken once the whole tree exists
  go.layer_ = layer_;
  go.tag_ = tag_;
  for (const auto& c : components_) {
    if (c->destroying_) continue;
    std::unique_ptr<Component> copy = c->Clone();
    remap.Add(*c, *copy);
    clones.push_back(copy.get());
    copy->gameObject_ = &go;
    copy->SetName(go.Name());
    go.components_.push_back(std::move(copy));
    go.ComponentsChanged();
  }
  for (const auto& child : children_) {
    if (child->destroying_) continue;
    std::unique_ptr<GameObject> copy = child->CloneTree(scene, remap, clones);
    copy->parent_ = &go;
    go.children_.push_back(std::move(copy));
  }
  return owned;
}

GameObject& GameObject::InstantiateImpl(const GameObject& original, Transform* parent) {
  Engine& e = Engine::Get();
  GameObject* p = parent ? &parent->GetGameObject() : nullptr;
  Scene& scene = p ? *p->scene_ : e.ActiveScene();
  ObjectRemap remap;
  std::vector<Component*> clones;
  // The whole copy is made before it is attached, so a parent inside the original's own tree
  // gets a copy of that tree as it was (not one that goes on copying the copy).
  std::unique_ptr<GameObject> owned = original.CloneTree(scene, remap, clones);
  GameObject& clone = *owned;
  if (p) {
    clone.parent_ = p;
    p->children_.push_back(std::move(owned));
  } else {
    scene.roots_.push_back(std::move(owned));
  }
  clone.GetTransform().HierarchyChanged();
  for (Component* c : clones) e.Register(*c);
  // Needs the finished map, since a component on the root may refer to one on a child cloned
  // later.
  for (Component* c : clones) c->RemapReferences(remap);
  clone.SetName(original.Name() + "(Clone)");
  for (auto& c : clone.components_) c->SetName(clone.Name());
  return clone;
}

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
  GameObject& clone = InstantiateImpl(original, parent);
  clone.UpdateActivation(clone.parent_ ? clone.parent_->activeInHierarchy_ : true);
  return clone;
}

GameObject& GameObject::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                    Transform* parent) {
  GameObject& clone = InstantiateImpl(original, parent);
  // The pose is set before activation, so Awake and OnEnable already see the final position and
  // rotation.
  clone.GetTransform().SetPosition(position);
  clone.GetTransform().SetRotation(rotation);
  clone.UpdateActivation(clone.parent_ ? clone.parent_->activeInHierarchy_ : true);
  return clone;
}

// ---- Search -----------------------------------------------------------------

bool GameObject::ForEachRoot(const std::function<bool(GameObject&)>& visit) {
  Engine& e = Engine::Get();
  for (const auto& scene : e.Scenes()) {
    if (scene.get() == &e.KeptScene()) continue;
    for (size_t i = 0; i < scene->roots_.size(); ++i)
      if (visit(*scene->roots_[i])) return true;
  }
  auto& kept = e.KeptScene();
  for (size_t i = 0; i < kept.roots_.size(); ++i)
    if (visit(*kept.roots_[i])) return true;
  return false;
}

namespace {
GameObject* FindImpl(std::string_view nameOrPath, bool includeInactive) {
  GameObject* found = nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    if (path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // "/A/B/C" gives root name "A" and rest "B/C"; "/A" leaves the rest empty and selects the root
    // itself.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject::ForEachRoot([&](GameObject& root) {
      if (root.Name() != rootName) return false;
      GameObject* candidate = &root;
      if (!rest.empty()) {
        Transform* t = root.GetTransform().Find(rest);
        candidate = t ? &t->GetGameObject() : nullptr;
      }
      // A root with the right name but no acceptable match does not end the search; another root
      // of the same name is tried next.
      if (candidate && (includeInactive || candidate->ActiveInHierarchy())) found = candidate;
      return found != nullptr;
    });
    return found;
  }
  GameObject::ForEachRoot([&](GameObject& root) {
    return root.VisitDepthFirst([&](GameObject& go) {
      if ((includeInactive || go.ActiveInHierarchy()) && go.Name() == nameOrPath) found = &go;
      return found != nullptr;
    });
  });
  return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) { return FindImpl(nameOrPath, false); }
GameObject* GameObject::FindIncludingInactive(std::string_view nameOrPath) { return FindImpl(nameOrPath, true); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachRoot([&](GameObject& root) {
    root.VisitDepthFirst([&](GameObject& go) {
      if (go.ActiveInHierarchy() && go.tag_ == tag) out.push_back(&go);
      return false;
    });
    return false;
  });
  return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::string GameObject::Path() const {
  std::string path = Name();
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->Name() + "/" + path;
  return path;
}

}  // namespace eng
