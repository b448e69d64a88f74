#pragma once
// A named node of a scene: components, children, activation, layer and tag.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Scene;

class GameObject final : public Object {
 public:
  // A new active object: a root of the active scene, or a child of `parent`.
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
  // Clones an object with its components and children. The clone is named "<name>(Clone)".
  // A parent inside the original's own tree gets a copy of the tree as it was before the call.
  static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);

  ~GameObject() override;

  Transform& GetTransform() const { return static_cast<Transform&>(*components_.front()); }
  Scene& GetScene() const { return *scene_; }

  // Activation.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Sets the layer of this object and all its descendants.
  void SetLayerRecursively(int layer);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Components. Awake runs inside AddComponent when the object is active in the hierarchy.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    // Asked every frame for the same few types: the answer per type is kept until a component
    // is added, replaced or starts going.
    const void* type = &kComponentTypeTag<T>;
    for (const auto& [cachedType, found] : componentCache_)
      if (cachedType == type) return static_cast<T*>(found);
    T* result = nullptr;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
          result = t;
          break;
        }
    componentCache_.emplace_back(type, result);
    return result;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T& GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return *t;
    return AddComponent<T>();
  }
  // Depth-first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitDepthFirst([&](GameObject& go) {
      if (!includeInactive && !go.ActiveInHierarchy()) return false;
      found = go.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitDepthFirst([&](GameObject& go) {
      if (includeInactive || go.ActiveInHierarchy())
        for (T* t : go.GetComponents<T>()) out.push_back(t);
      return false;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* go = this; go; go = go->parent_)
      if (includeInactive || go->ActiveInHierarchy())
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Hierarchy.
  GameObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  // Calls `visit` on this object and every descendant, depth first, including inactive
  // ones; stops when `visit` returns true.
  bool VisitDepthFirst(const std::function<bool(GameObject&)>& visit) const;

  // Search by exact name, or by "a/b/c" path from a root, over every loaded scene.
  // Find sees active objects only; FindIncludingInactive sees all.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindIncludingInactive(std::string_view nameOrPath);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static GameObject* FindWithTag(std::string_view tag);
  // The first component of type T on any object of any loaded scene, depth first.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachRoot([&](GameObject& root) {
      found = root.GetComponentInChildren<T>(includeInactive);
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachRoot([&](GameObject& root) {
      for (T* t : root.GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
      return false;
    });
    return out;
  }
  // Visits the roots of every loaded scene, the kept-across-loads scene last; stops on true.
  static bool ForEachRoot(const std::function<bool(GameObject&)>& visit);

  // "Root/Child/Leaf"
  std::string Path() const;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject&);
  friend void MoveGameObjectToScene(GameObject&, Scene&);

  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void UpdateActivation(bool parentActive);
  void RunActivation(bool becameActive);
  // A detached copy of this object's tree in `scene`; its components are listed in `clones`
  // (depth first) and not yet registered with the engine.
  std::unique_ptr<GameObject> CloneTree(Scene& scene, ObjectRemap& remap, std::vector<Component*>& clones) const;
  static GameObject& InstantiateImpl(const GameObject& original, Transform* parent);
  void SetParentInternal(GameObject* parent, int index = -1);
  std::unique_ptr<GameObject> DetachSelf();
  int IndexInSiblings() const;
  // Forgets the kept GetComponent answers (the component list or a component's going changed).
  void ComponentsChanged() { componentCache_.clear(); }

  template <class T>
  static constexpr char kComponentTypeTag = 0;

  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  mutable std::vector<std::pair<const void*, void*>> componentCache_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

// Destroys an object or component at the end of the frame (after `delaySeconds` of game time).
void Destroy(Object* object, double delaySeconds = 0);
inline void Destroy(Object& object, double delaySeconds = 0) { Destroy(&object, delaySeconds); }
template <class T>
void Destroy(const Ref<T>& ref, double delaySeconds = 0) {
  Destroy(ref.TryGet(), delaySeconds);
}
// Destroys at once, with OnDisable and OnDestroy; the memory is freed at the end of the frame.
void DestroyImmediate(Object* object);
inline void DestroyImmediate(Object& object) { DestroyImmediate(&object); }
// Keeps a root object (or the root of the given object) alive across single scene loads.
void DontDestroyOnLoad(GameObject& object);
// Moves a root object, with its children, into another loaded scene.
// Throws std::invalid_argument for an object that has a parent.
void MoveGameObjectToScene(GameObject& root, Scene& scene);

}  // namespace eng
