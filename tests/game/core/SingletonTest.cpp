/*
 * Exercises the two kinds of singleton and the cleaners that list them. A Singleton is created on
 * first use and outlives scene loads, while a SceneSingleton exists only if its scene places one
 * and goes away with that scene. In both, the first instance to wake takes the slot and a later
 * copy destroys itself without running its hooks. The test types write their hook calls to a
 * shared journal, which the tests compare to see what ran and in which order. Destruction is
 * mostly deferred, so many checks come after one or two frames.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/SceneSingleton.h"
#include "game/core/Singleton.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

struct SingletonCleanerTestAccess {
  static void ResetSceneSingletons() { SceneSingletonCleaner::ResetStatics(); }
  static void ResetSingletons() { SingletonCleaner::ResetStatics(); }
};

namespace {

// Shared by the types below and cleared by the fixture's constructor, so entries do not leak from
// one test into the next.
std::vector<std::string> journal;

class TestService : public Singleton<TestService> {
 protected:
  // The object's id is recorded so that a test can tell which instance woke up.
  void OnSingletonAwake() override { journal.push_back("awake " + std::to_string(GetGameObject().InstanceId())); }
  void OnSingletonDestroy() override {
    // Runs before the base step: the slot still holds this instance.
    journal.push_back(GetInstance() == this ? "destroy (still the instance)" : "destroy (slot lost)");
  }
};

// Has no hooks, so it adds nothing to the journal when used beside TestService.
class OtherService : public Singleton<OtherService> {};

class TestStageManager : public SceneSingleton<TestStageManager> {
 protected:
  void OnSingletonAwake() override { journal.push_back("scene awake"); }
  void OnSingletonDestroy() override { journal.push_back("scene destroy"); }
};

// Walks each root's whole tree. Both callbacks return false so that a match does not end the walk
// and duplicates are counted.
int CountObjectsNamed(const std::string& name) {
  int n = 0;
  eng::GameObject::ForEachRoot([&](eng::GameObject& root) {
    root.VisitDepthFirst([&](eng::GameObject& go) {
      if (go.Name() == name) ++n;
      return false;
    });
    return false;
  });
  return n;
}

class SingletonTest : public testing_support::EngineTest {
 protected:
  SingletonTest() {
    journal.clear();
    Engine().RegisterScene("Plain", [](eng::Scene&) {});
    // Holds a second TestService, to collide with an instance that already lives when the scene
    // loads.
    Engine().RegisterScene("WithCopy",
                           [](eng::Scene&) { eng::GameObject::Create("TestService").AddComponent<TestService>(); });
    // Two managers of one type: the first created should win the slot.
    Engine().RegisterScene("Stage", [](eng::Scene&) {
      eng::GameObject::Create("StageManager").AddComponent<TestStageManager>();
      eng::GameObject::Create("StageManager (2)").AddComponent<TestStageManager>();
    });
  }
};

TEST_F(SingletonTest, FirstUseCreatesExactlyOneObjectNamedAfterTheType) {
  // GetInstance only looks at the slot; Instance is the call that creates.
  EXPECT_EQ(TestService::GetInstance(), nullptr);
  EXPECT_EQ(CountObjectsNamed("TestService"), 0);

  TestService* first = TestService::Instance();
  TestService* second = TestService::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(CountObjectsNamed("TestService"), 1);
  EXPECT_EQ(first->GetGameObject().Name(), "TestService");
  EXPECT_EQ(first->GetTypeName(), "TestService");
  // One entry means a single wake-up, although Instance was called twice.
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(eng::GameObject::FindObjectsOfType<TestService>().size(), 1u);
}

TEST_F(SingletonTest, AnExistingObjectOfThatNameIsUsedAndOneWithoutTheComponentGivesNone) {
  TestService& placed = eng::GameObject::Create("TestService").AddComponent<TestService>();
  EXPECT_EQ(TestService::Instance(), &placed);

  // Instance finds this object by name but neither adds the missing component nor creates a second
  // object, so the result is null.
  eng::GameObject::Create("OtherService");
  EXPECT_EQ(OtherService::Instance(), nullptr);
  EXPECT_EQ(CountObjectsNamed("OtherService"), 1);
  EXPECT_EQ(OtherService::GetInstance(), nullptr);
}

TEST_F(SingletonTest, TheInstanceSurvivesSceneLoadsAndASceneCopyDestroysItself) {
  TestService* first = TestService::Instance();
  Engine().LoadScene("WithCopy");
  // Gives the load and the copy's deferred self-destruction time to finish before anything is
  // counted.
  Frames(2);
  EXPECT_EQ(TestService::Instance(), first);
  EXPECT_EQ(CountObjectsNamed("TestService"), 1);
  // The copy's own wake-up and destruction work never ran: only the first instance's did.
  EXPECT_EQ(journal, std::vector<std::string>{"awake " + std::to_string(first->GetGameObject().InstanceId())});

  Engine().LoadScene("Plain");
  Frames(2);
  EXPECT_EQ(TestService::Instance(), first);
}

TEST_F(SingletonTest, ADestroyedInstanceIsCreatedAnewAndDestroyKeepsTheObject) {
  TestService* first = TestService::Instance();
  // This destroys the whole object, unlike TestService::Destroy below, which removes the component
  // and leaves the object in place.
  eng::Destroy(first->GetGameObject());
  Frames(1);
  EXPECT_EQ(journal.back(), "destroy (still the instance)");
  EXPECT_EQ(TestService::GetInstance(), nullptr);
  TestService* second = TestService::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CountObjectsNamed("TestService"), 1);

  TestService::Destroy();
  EXPECT_EQ(TestService::GetInstance(), nullptr);
  // The slot is empty at once, but the component itself is gone only after the frame.
  Frames(1);
  EXPECT_EQ(CountObjectsNamed("TestService"), 1);
  EXPECT_EQ(eng::GameObject::FindObjectOfType<TestService>(true), nullptr);
}

// A cleaner entry that is no engine object. The tests register instances that live on the stack,
// so the list must have let go of them before the test returns.
class Recorder : public ISingletonCleanup {
 public:
  explicit Recorder(std::string name, bool fail = false) : name_(std::move(name)), fail_(fail) {}
  void Cleanup() override {
    journal.push_back("cleanup " + name_);
    if (fail_) throw std::runtime_error("cleanup failed");
  }
  std::string GetTypeName() const override { return name_; }

 private:
  std::string name_;
  bool fail_;
};

TEST_F(SingletonTest, TheCleanerListsEachInstanceOnceAndCleansOverACopy) {
  TestService* service = TestService::Instance();
  OtherService* other = OtherService::Instance();
  SingletonCleaner::RegisterSingleton(service);  // already listed by its wake-up
  std::vector<ISingletonCleanup*> listed = SingletonCleaner::AllSingletons();
  // Two entries, not three: registering the service again is ignored, and the order is that of
  // first registration.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], static_cast<ISingletonCleanup*>(service));
  EXPECT_EQ(listed[1], static_cast<ISingletonCleanup*>(other));

  // Cleanup destroys objects whose destruction unregisters them at once.
  Recorder a("a");
  SingletonCleaner::RegisterSingleton(&a);
  // Takes the service off the list immediately, without waiting for a frame.
  eng::DestroyImmediate(&service->GetGameObject());
  other->Cleanup();  // deferred destruction, slot cleared at once
  EXPECT_EQ(OtherService::GetInstance(), nullptr);
  Frames(1);
  SingletonCleaner::CleanupAllSingletons();
  EXPECT_TRUE(SingletonCleaner::AllSingletons().empty());
  EXPECT_EQ(journal.back(), "cleanup a");

  // A failing Cleanup ends the loop and leaves the list as it was.
  Recorder failing("failing", true), after("after");
  SingletonCleaner::RegisterSingleton(&failing);
  SingletonCleaner::RegisterSingleton(&after);
  // The exception comes out of the reset to the caller, so "after" is never reached and both
  // entries stay listed.
  EXPECT_THROW(SingletonCleanerTestAccess::ResetSingletons(), std::runtime_error);
  EXPECT_EQ(SingletonCleaner::AllSingletons().size(), 2u);
  EXPECT_NE(journal.back(), "cleanup after");
  // With the failing entry gone the same reset gets through to "after" and empties the list.
  SingletonCleaner::UnregisterSingleton(&failing);
  SingletonCleanerTestAccess::ResetSingletons();
  EXPECT_EQ(journal.back(), "cleanup after");
  EXPECT_TRUE(SingletonCleaner::AllSingletons().empty());
}

TEST_F(SingletonTest, CleanupAllSingletonsDestroysEveryManagerObject) {
  TestService::Instance();
  OtherService::Instance();
  SingletonCleaner::CleanupAllSingletons();
  // The objects are destroyed at the end of a frame, so they could still be counted without this.
  Frames(1);
  EXPECT_EQ(CountObjectsNamed("TestService"), 0);
  EXPECT_EQ(CountObjectsNamed("OtherService"), 0);
  EXPECT_EQ(TestService::GetInstance(), nullptr);
}

TEST_F(SingletonTest, SceneManagersTakeTheSlotOnWakeUpAndLeaveWithTheirScene) {
  EXPECT_EQ(TestStageManager::Instance(), nullptr);
  EXPECT_EQ(CountObjectsNamed("TestStageManager"), 0);  // never created on demand

  Engine().LoadScene("Stage");
  Frames(2);
  TestStageManager* manager = TestStageManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetGameObject().Name(), "StageManager");
  EXPECT_EQ(CountObjectsNamed("StageManager (2)"), 0);  // the second one destroyed itself
  // One wake-up only: the second manager left without running its hook, and without a destroy
  // entry either.
  EXPECT_EQ(journal, (std::vector<std::string>{"scene awake"}));
  EXPECT_EQ(SceneSingletonCleaner::AllSceneSingletons().size(), 1u);

  Engine().LoadScene("Plain");
  Frames(2);
  EXPECT_EQ(TestStageManager::Instance(), nullptr);
  // Leaving the scene runs the winner's destroy hook and also takes it off the cleaner's list.
  EXPECT_EQ(journal.back(), "scene destroy");
  EXPECT_TRUE(SceneSingletonCleaner::AllSceneSingletons().empty());

  Engine().LoadScene("Stage");
  Frames(2);
  ASSERT_NE(TestStageManager::Instance(), nullptr);
  EXPECT_NE(TestStageManager::Instance(), manager);

  SingletonCleanerTestAccess::ResetSceneSingletons();
  // No frame has run since the reset, so it clears the slot itself and does not rely on the
  // manager's destruction.
  EXPECT_EQ(TestStageManager::Instance(), nullptr);
  EXPECT_TRUE(SceneSingletonCleaner::AllSceneSingletons().empty());
}

}  // namespace
