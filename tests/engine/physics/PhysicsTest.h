/*
 * Gives the physics tests a common way to build bodies, step them and read back what they touched.
 * A test creates objects with the fixture's helpers, adds a ContactLog to those it wants to listen
 * to, and calls Steps; callbacks made during those steps fill the log. The names passed to the
 * helpers matter, because the log identifies the other object by name.
 */
#pragma once
// Fixture and helpers for the physics tests: a headless engine stepped in whole physics steps.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace physics_test {

using eng::GameObject;
using eng::Vector3;

// Writes down every contact callback as "Enter Ground" etc.; keeps the last collision.
class ContactLog : public eng::Component, public eng::ContactListener {
 public:
  std::vector<std::string> events;
  // Trigger callbacks leave this alone; each collision callback, Exit included, overwrites it.
  eng::Collision lastCollision;

  void OnCollisionEnter(const eng::Collision& c) override { Note("Enter", c); }
  void OnCollisionStay(const eng::Collision& c) override { Note("Stay", c); }
  void OnCollisionExit(const eng::Collision& c) override { Note("Exit", c); }
  void OnTriggerEnter(eng::Collider& other) override {
    events.push_back("TriggerEnter " + other.GetGameObject().Name());
  }
  void OnTriggerStay(eng::Collider& other) override { events.push_back("TriggerStay " + other.GetGameObject().Name()); }
  void OnTriggerExit(eng::Collider& other) override { events.push_back("TriggerExit " + other.GetGameObject().Name()); }

  // Events without the Stay ones.
  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.rfind("Stay", 0) != 0 && e.rfind("TriggerStay", 0) != 0) out.push_back(e);
    return out;
  }
  int Count(const std::string& e) const {
    int n = 0;
    // Whole strings are compared, so the object's name has to be part of e.
    for (const auto& x : events) n += x == e;
    return n;
  }

 private:
  void Note(const char* what, const eng::Collision& c) {
    events.push_back(std::string(what) + " " + c.GetGameObject().Name());
    lastCollision = c;
  }
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  // Steps counts on one frame of this length being one physics step: 50 steps are 1 s.
  static constexpr double kStep = 0.02;

  // Runs n frames of one physics step each.
  void Steps(int n) { Frames(n, kStep); }

  // A static box whose top face is at y = top.
  GameObject& Ground(float top = 0, const char* name = "Ground", Vector3 size = {20, 1, 20}) {
    GameObject& go = GameObject::Create(name);
    // With top = 5 and a height of 1 the centre goes to 4.5. Having no Rigidbody is what makes the
    // box static.
    go.GetTransform().SetPosition({0, top - size.y * 0.5f, 0});
    go.AddComponent<eng::BoxCollider>().SetSize(size);
    return go;
  }
  GameObject& Ball(const Vector3& position, float radius = 0.5f, float mass = 1, const char* name = "Ball") {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<eng::SphereCollider>().SetRadius(radius);
    go.AddComponent<eng::Rigidbody>().SetMass(mass);
    return go;
  }
  GameObject& Crate(const Vector3& position, const Vector3& size = {1, 1, 1}, float mass = 1,
                    const char* name = "Crate") {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<eng::BoxCollider>().SetSize(size);
    go.AddComponent<eng::Rigidbody>().SetMass(mass);
    return go;
  }
  // The Rigidbody must be on go itself, as the pointer is dereferenced directly.
  static eng::Rigidbody& Body(GameObject& go) { return *go.GetComponent<eng::Rigidbody>(); }
};

}  // namespace physics_test
