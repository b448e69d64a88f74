/*
 * Owns the root objects of one tree and lends out raw pointers to them, while friends may change
 * the list directly.
 */
#pragma once
// A loaded scene: the roots of its object tree.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  // Defined in Scene.cpp, because deleting the roots needs GameObject to be complete.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int Handle() const { return handle_; }
  bool IsLoaded() const { return loaded_; }
  // Returns a copied list of borrowed pointers; later changes to roots_ do not show in it.
  std::vector<GameObject*> RootObjects() const;
  int RootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend void DontDestroyOnLoad(GameObject&);
  friend void MoveGameObjectToScene(GameObject&, Scene&);
  std::string name_;
  int handle_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace eng
