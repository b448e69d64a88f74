/*
 * Checks how scenes are loaded, created at run time and filled. The fixture registers builders by
 * name; a load request only queues the work, and stepping frames runs the builder and completes
 * the operation. The tests then look at which scene is active, which objects survived and where
 * the new ones went.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using testing_support::EngineTest;

namespace {
class SceneTest : public EngineTest {
 protected:
  // Registering does not run a builder; the counter and the name change only when a load reaches
  // activation.
  SceneTest() {
    Engine().RegisterScene("Splash", [](Scene&) { GameObject::Create("SplashRoot"); });
    Engine().RegisterScene("Stage", [this](Scene& s) {
      ++stageBuilds;
      builtInto = s.Name();
      GameObject::Create("StageRoot");
    });
  }
  int stageBuilds = 0;
  std::string builtInto;
};
}  // namespace

TEST_F(SceneTest, HeldActivationStopsAtNinetyPercentUntilAllowed) {
  auto op = Engine().LoadSceneAsync("Stage");
  op->SetAllowSceneActivation(false);
  Frames(5);
  // Progress waits at 0.9 however many frames pass, and the builder has not run yet: building
  // belongs to activation, not to loading.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(stageBuilds, 0);
  op->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(stageBuilds, 1);
  EXPECT_EQ(builtInto, "Stage");
  EXPECT_EQ(Engine().ActiveScene().Name(), "Stage");
  EXPECT_TRUE(op->Completion().IsCompletedSuccessfully());
}

TEST_F(SceneTest, SingleLoadDestroysEverythingButKeptObjects) {
  Engine().LoadScene("Splash");
  Frames(1);
  auto& kept = GameObject::Create("Root");
  DontDestroyOnLoad(kept);
  Ref<GameObject> splash = GameObject::Find("SplashRoot");
  ASSERT_TRUE(splash);
  std::vector<std::string> loaded;
  // Added after "Splash" has finished loading, so only the second load is recorded.
  Engine().AddSceneLoaded([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });

  Engine().LoadScene("Stage");
  EXPECT_TRUE(splash) << "a load happens at the end of the frame";
  Frames(1);
  EXPECT_FALSE(splash);
  EXPECT_NE(GameObject::Find("Root"), nullptr);
  EXPECT_NE(GameObject::Find("StageRoot"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Stage"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndRuntimeScenesStayApart) {
  Engine().LoadScene("Splash");
  Frames(1);
  Engine().LoadScene("Stage", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(Engine().ActiveScene().Name(), "Splash");
  EXPECT_EQ(GameObject::Find("StageRoot")->GetScene().Name(), "Stage");
  Scene& prediction = Engine().CreateScene("PredictionScene");
  // Names of runtime scenes must be unique, since scenes are looked up by name.
  EXPECT_THROW(Engine().CreateScene("PredictionScene"), std::invalid_argument);
  EXPECT_EQ(Engine().GetSceneByName("PredictionScene"), &prediction);
  // An unknown name fails in the call itself, whereas a builder that throws fails later, through
  // the load operation.
  EXPECT_THROW(Engine().LoadScene("Nowhere"), std::invalid_argument);
}

TEST_F(SceneTest, AFailingBuilderFailsTheLoadOperation) {
  Engine().RegisterScene("Broken", [](Scene&) { throw std::runtime_error("missing prefab"); });
  auto op = Engine().LoadSceneAsync("Broken");
  Frames(2);
  // The builder's exception does not leave the frame: the operation counts as done, and its
  // completion carries the fault.
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Completion().IsFaulted());
}

TEST_F(SceneTest, ARootObjectMovesToARuntimeScene) {
  Scene& prediction = Engine().CreateScene("PredictionScene");
  auto& die = GameObject::Create("Die");
  auto& pip = GameObject::Create("Pip", &die.GetTransform());
  MoveGameObjectToScene(die, prediction);
  EXPECT_EQ(&die.GetScene(), &prediction);
  EXPECT_EQ(&pip.GetScene(), &prediction);
  // The child moved along with its parent but is not a root, so the count is 1, not 2.
  EXPECT_EQ(prediction.RootCount(), 1);
  // Only root objects can change scene; moving a child alone would split a tree across two scenes.
  EXPECT_THROW(MoveGameObjectToScene(pip, Engine().ActiveScene()), std::invalid_argument);
}
