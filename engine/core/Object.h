#pragma once
// Base of every engine object and the weak handle that game code stores instead of pointers.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

// Thrown when a handle to a destroyed object is used.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
struct FrameNode;

// Shared between an object and every handle to it; outlives the object.
struct LifeBlock {
  bool alive = true;
  std::string name;  // kept for messages after death
  std::string typeName;
  std::vector<std::weak_ptr<FrameNode>> frames;  // coroutines bound to this object
};

// Cancels every coroutine bound to a dying object (defined with the task library).
void CancelBoundFrames(LifeBlock& life);
[[noreturn]] void ThrowMissing(const LifeBlock* life);
}  // namespace detail

class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  int InstanceId() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // False once the object has been destroyed (a pending Destroy still counts as alive).
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<detail::LifeBlock>& Life() const { return life_; }

  // Type name without namespaces, e.g. "PopupManager".
  std::string TypeName() const;

 protected:
  explicit Object(std::string name);
  // A copy is a new object with the same name.
  Object(const Object& other);

  // Marks the object dead: handles test false, bound coroutines are cancelled.
  void MarkDestroyed();

 private:
  std::shared_ptr<detail::LifeBlock> life_;
  int id_;
  std::string name_;
};

// A weak handle to an engine object. Tests false once the object is destroyed and
// throws MissingReference when used anyway.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->Life() : nullptr) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : ptr_(other.ptr_), life_(other.life_) {}

  explicit operator bool() const noexcept { return life_ && life_->alive; }
  T& Get() const {
    if (!*this) detail::ThrowMissing(life_.get());
    return *ptr_;
  }
  T& operator*() const { return Get(); }
  T* operator->() const { return &Get(); }
  // The target, or null when it is gone.
  T* TryGet() const noexcept { return *this ? ptr_ : nullptr; }

  template <class U>
  Ref<U> As() const {
    U* p = dynamic_cast<U*>(TryGet());
    return p ? Ref<U>(p) : Ref<U>();
  }

  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  // Same target (dead or alive).
  friend bool operator==(const Ref& a, const Ref& b) { return a.life_ == b.life_; }
  // A dead handle equals null, as the engine's objects compare.
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<detail::LifeBlock> life_;
};

// Original-to-clone map of one Instantiate: a cloned component points its references that lead
// into the copied tree at the copies instead (Component::RemapReferences).
class ObjectRemap {
 public:
  void Add(const Object& original, Object& clone) { map_.emplace_back(&original, &clone); }
  Object* Find(const Object* original) const {
    for (const auto& [from, to] : map_)
      if (from == original) return to;
    return nullptr;
  }
  // The clone of the handle's target when it lies inside the copied tree, else the handle itself.
  template <class T>
  Ref<T> Map(const Ref<T>& ref) const {
    T* target = ref.TryGet();
    if (!target) return ref;
    if (Object* mapped = Find(target))
      if (auto* typed = dynamic_cast<T*>(mapped)) return Ref<T>(typed);
    return ref;
  }
  template <class T>
  void Remap(Ref<T>& ref) const {
    ref = Map(ref);
  }

 private:
  std::vector<std::pair<const Object*, Object*>> map_;
};

}  // namespace eng
