/*
 * Fixes the life cycle of game objects and their components: the order of callbacks, deferred and
 * immediate destruction, searches, cloning and application events. Most tests attach probes that
 * append "tag.Callback" to one shared log, drive the engine frame by frame, and compare the
 * entries gathered since the last look. Taking the log also empties it, so each expectation covers
 * only the steps just before it, and setup noise has to be taken away first. The clone tests also
 * compare tree shapes and check where copied references point.
 */
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;

namespace {
// Shared by every probe in this file, so the entries of different objects appear in the true order
// of their calls.
std::vector<std::string> g_log;

class Probe : public Component {
 public:
  ENG_CLONEABLE(Probe)
  explicit Probe(std::string tag = "P") : tag_(std::move(tag)) {}
  std::string tag_;
  // Runs inside Update after the entry is logged, so a test can add, destroy or throw in the
  // middle of the update pass.
  std::function<void(Probe&)> onUpdate;

 protected:
  void Awake() override { g_log.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_log.push_back(tag_ + ".Start"); }
  void Update() override {
    g_log.push_back(tag_ + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { g_log.push_back(tag_ + ".LateUpdate"); }
  void FixedUpdate() override { g_log.push_back(tag_ + ".FixedUpdate"); }
  void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }
};

class ObjectTest : public EngineTest {
 protected:
  // The log is global and outlives a single test; without this, entries left by an earlier test
  // would show up in the next one.
  ObjectTest() { g_log.clear(); }
  std::vector<std::string> TakeAll() { return std::exchange(g_log, {}); }
  // Without fixed-step entries, whose count depends on the frame times.
  std::vector<std::string> Take() {
    auto all = TakeAll();
    // A frame of 0.01 s may or may not complete a fixed step, depending on the time left over from
    // earlier frames.
    std::erase_if(all, [](const std::string& s) { return s.ends_with(".FixedUpdate"); });
    return all;
  }
};
using Log = std::vector<std::string>;
}  // namespace

TEST_F(ObjectTest, CallbackOrderAcrossTheFirstFrames) {
  auto& go = GameObject::Create("A");
  go.AddComponent<Probe>("a");
  EXPECT_EQ(TakeAll(), (Log{"a.Awake", "a.OnEnable"})) << "Awake and OnEnable run inside AddComponent, Start does not";

  // Fixed steps come before Start in a frame, so the step that falls due here passes the new probe
  // by.
  Frames(1, 0.02);  // exactly one fixed step; not started yet, so no FixedUpdate
  EXPECT_EQ(TakeAll(), (Log{"a.Start", "a.Update", "a.LateUpdate"}));
  Frames(1, 0.02);
  EXPECT_EQ(TakeAll(), (Log{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  // 0.045 s holds two steps of 0.02 s and leaves 0.005 s over, hence two FixedUpdate entries
  // before the single Update.
  Frames(1, 0.045);
  EXPECT_EQ(TakeAll(), (Log{"a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(ObjectTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto& go = GameObject::Create("A");
  auto& a = go.AddComponent<Probe>("a");
  Frames(1, 0.01);
  Take();
  a.onUpdate = [](Probe& self) {
    // Clearing the hook makes it act once; otherwise another "b" would be added in each later
    // frame.
    self.onUpdate = nullptr;
    self.GetGameObject().AddComponent<Probe>("b");
  };
  Frames(1, 0.01);
  // The new probe wakes at once in the middle of the update pass, but takes no further part in
  // this frame, not even in LateUpdate.
  EXPECT_EQ(Take(), (Log{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  Frames(1, 0.01);
  // Each pass runs over the components before the next begins: "b" starts before "a" updates, and
  // both update before either gets LateUpdate.
  EXPECT_EQ(Take(), (Log{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(ObjectTest, ActivatingAnInactiveParentWakesChildrenInOrder) {
  auto& parent = GameObject::Create("Parent");
  parent.SetActive(false);
  parent.AddComponent<Probe>("p");
  auto& child = GameObject::Create("Child", &parent.GetTransform());
  child.AddComponent<Probe>("c");
  EXPECT_TRUE(Take().empty()) << "nothing wakes under an inactive parent";
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());

  parent.SetActive(true);
  // A parent's components wake before those of its children, and Awake and OnEnable come as a pair
  // for each component.
  EXPECT_EQ(Take(), (Log{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(Take(), (Log{"p.OnDisable", "c.OnDisable"}));
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Log{"p.OnEnable", "c.OnEnable"})) << "Awake only once";
}

TEST_F(ObjectTest, DisabledComponentStartsWhenFirstEnabled) {
  auto& go = GameObject::Create("A");
  auto& p = go.AddComponent<Probe>("a");
  p.SetEnabled(false);
  Frames(2);
  // Disabling takes effect inside the call, before any frame has run. Start is not lost but kept
  // for the first frame in which the component is enabled.
  EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  p.SetEnabled(true);
  Frames(1, 0.01);
  EXPECT_EQ(Take(), (Log{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(ObjectTest, DestroyIsDeferredToTheEndOfTheFrameAndInvalidatesRefs) {
  auto& go = GameObject::Create("A");
  auto& p = go.AddComponent<Probe>("a");
  Ref<Probe> ref = p;
  Ref<GameObject> goRef = go;
  Frames(1, 0.01);
  Take();

  p.onUpdate = [](Probe& self) { Destroy(self.GetGameObject()); };
  Frames(1, 0.01);
  // The object asks for its own destruction in Update, yet still gets LateUpdate; OnDisable and
  // OnDestroy follow at the end of the same frame.
  EXPECT_EQ(Take(), (Log{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_TRUE(ref == nullptr);
  // Using a reference to a destroyed object throws instead of reading freed memory.
  EXPECT_THROW(ref->tag_, MissingReference);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  EXPECT_EQ(Engine().ComponentCount(), 0u);
}

TEST_F(ObjectTest, DestroyImmediateRunsCallbacksAtOnceAndDestroysChildren) {
  auto& parent = GameObject::Create("Parent");
  parent.AddComponent<Probe>("p");
  auto& child = GameObject::Create("Child", &parent.GetTransform());
  child.AddComponent<Probe>("c");
  Ref<GameObject> childRef = child;
  Take();
  DestroyImmediate(parent);
  // The whole tree is disabled before anything in it gets OnDestroy, so a component's OnDestroy
  // runs when its children's components are already disabled.
  EXPECT_EQ(Take(), (Log{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(childRef);
}

TEST_F(ObjectTest, DestroyWithDelayUsesGameTime) {
  auto& go = GameObject::Create("A");
  Ref<GameObject> ref = go;
  Destroy(go, 0.5);
  // The two advances add up to 0.45 s and then 0.55 s, one on each side of the 0.5 s delay.
  Advance(0.45);
  EXPECT_TRUE(ref);
  Advance(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, FindByNameAndPathSeesActiveObjectsOnly) {
  auto& root = GameObject::Create("Root");
  auto& mid = GameObject::Create("Mid", &root.GetTransform());
  auto& leaf = GameObject::Create("Leaf", &mid.GetTransform());
  EXPECT_EQ(GameObject::Find("Leaf"), &leaf);
  EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), &leaf);
  EXPECT_EQ(GameObject::Find("/Root/Mid"), &mid);
  EXPECT_EQ(GameObject::Find("Mid/Leaf"), nullptr) << "a path starts at a root";
  mid.SetActive(false);
  EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
  EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), nullptr);
  EXPECT_EQ(GameObject::FindIncludingInactive("Leaf"), &leaf);
  EXPECT_EQ(root.GetTransform().Find("Mid/Leaf"), &leaf.GetTransform()) << "transform search includes inactive";
  // The search begins at the object itself, so the root's own transform is found before that of
  // any child.
  EXPECT_EQ(root.GetComponentInChildren<Transform>(true), &root.GetTransform());
}

TEST_F(ObjectTest, InstantiateClonesComponentsAndChildrenThenWakesThem) {
  auto& original = GameObject::Create("Box");
  // The tag is changed after the probe has woken as "x". A clone that logs "box" therefore copied
  // the current field value, not the constructor argument.
  original.AddComponent<Probe>("x").tag_ = "box";
  auto& child = GameObject::Create("Lid", &original.GetTransform());
  child.AddComponent<Probe>("lid");
  original.GetTransform().SetLocalPosition({1, 2, 3});
  Take();

  auto& clone = GameObject::Instantiate(original);
  EXPECT_EQ(clone.Name(), "Box(Clone)");
  EXPECT_EQ(clone.GetTransform().LocalPosition(), Vector3(1, 2, 3));
  ASSERT_NE(clone.GetComponent<Probe>(), nullptr);
  EXPECT_NE(clone.GetComponent<Probe>(), original.GetComponent<Probe>());
  // Only the top of the copied tree gets the "(Clone)" suffix; children keep their names, so paths
  // below the clone still work.
  EXPECT_EQ(clone.GetTransform().Find("Lid")->GetGameObject().Name(), "Lid");
  EXPECT_EQ(Take(), (Log{"box.Awake", "box.OnEnable", "lid.Awake", "lid.OnEnable"}));
}

TEST_F(ObjectTest, GetOrAddAndParentSearch) {
  auto& root = GameObject::Create("Root");
  auto& p = root.GetOrAddComponent<Probe>();
  EXPECT_EQ(&root.GetOrAddComponent<Probe>(), &p);
  auto& child = GameObject::Create("Child", &root.GetTransform());
  EXPECT_EQ(child.GetComponentInParent<Probe>(), &p);
  EXPECT_EQ(GameObject::FindObjectOfType<Probe>(), &p);
}

// GetComponent keeps its answers per type: every change of the component list must show.
class Asker : public Component {
 public:
  ENG_CLONEABLE(Asker)
  bool* sawProbeAtDestroy = nullptr;

 protected:
  void OnDestroy() override {
    if (sawProbeAtDestroy) *sawProbeAtDestroy = GetGameObject().GetComponent<Probe>() != nullptr;
  }
};

TEST_F(ObjectTest, GetComponentAnswersFollowAddedAndRemovedComponents) {
  auto& go = GameObject::Create("G");
  // An answer of "none" is kept too, so adding the first probe has to replace it.
  EXPECT_EQ(go.GetComponent<Probe>(), nullptr);  // asked before there is one
  auto& first = go.AddComponent<Probe>("A");
  EXPECT_EQ(go.GetComponent<Probe>(), &first);
  // The transform is itself a component and comes first in the list, so a search for the base type
  // returns it.
  EXPECT_EQ(go.GetComponent<Component>(), &go.GetTransform());
  auto& second = go.AddComponent<Probe>("B");
  Destroy(&first);
  EXPECT_EQ(go.GetComponent<Probe>(), &first);  // still there until the end of the frame
  Frames(1);
  EXPECT_EQ(go.GetComponent<Probe>(), &second);
  // Unlike the deferred removal above, this one must show in the very next answer, with no frame
  // between them.
  DestroyImmediate(&second);
  EXPECT_EQ(go.GetComponent<Probe>(), nullptr);

  // A component going with its object asks for one that went before it: none is returned.
  auto& third = go.AddComponent<Probe>("C");
  // Starts as true so that the false expected below can only have been written by the OnDestroy
  // callback.
  bool saw = true;
  // Added after probe "C", so that probe is already gone when this component's OnDestroy asks for
  // it.
  go.AddComponent<Asker>().sawProbeAtDestroy = &saw;
  EXPECT_EQ(go.GetComponent<Probe>(), &third);
  DestroyImmediate(&go);
  EXPECT_FALSE(saw);
}

TEST_F(ObjectTest, AnExceptionInUpdateIsLoggedAndOthersStillRun) {
  auto& go = GameObject::Create("A");
  auto& a = go.AddComponent<Probe>("a");
  go.AddComponent<Probe>("b");
  a.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  Frames(1, 0.01);
  auto log = Take();
  // "b" was added after "a" and updates after it, so its entry shows that the pass went on beyond
  // the exception.
  EXPECT_NE(std::find(log.begin(), log.end(), "b.Update"), log.end());
}

TEST_F(ObjectTest, PauseAndQuitReachAwokenComponents) {
  struct Life : Component {
    std::vector<std::string>* out;
    explicit Life(std::vector<std::string>* o) : out(o) {}
    void OnApplicationPause(bool p) override { out->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { out->push_back("quit"); }
  };
  std::vector<std::string> seen;
  GameObject::Create("A").AddComponent<Life>(&seen);
  Engine().SetPaused(true);
  Engine().SetPaused(false);
  bool allow = false;
  // The callback can veto quitting. The first attempt is refused and must send no quit event,
  // which is why "quit" appears only once below.
  Engine().AddWantsToQuit([&] { return allow; });
  EXPECT_FALSE(Engine().Quit());
  allow = true;
  EXPECT_TRUE(Engine().Quit());
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

namespace {
class Pointer : public Component {
 public:
  ENG_CLONEABLE(Pointer)
  Ref<Probe> inside;
  Ref<GameObject> outside;
  bool sawCloneInAwake = false;
  // Only the inner reference is offered for remapping; the outer one keeps the target it was
  // copied with.
  void RemapReferences(const ObjectRemap& remap) override { remap.Remap(inside); }

 protected:
  // On the original, Awake runs inside AddComponent, before the test sets the reference, so the
  // flag stays false there.
  void Awake() override { sawCloneInAwake = inside && inside->GetGameObject().Name() == "Lid"; }
};
}  // namespace

TEST_F(ObjectTest, ACloneReferencesItsOwnCopiesInsideTheTreeAndKeepsOutsideTargets) {
  auto& elsewhere = GameObject::Create("Elsewhere");
  auto& box = GameObject::Create("Box");
  auto& lid = GameObject::Create("Lid", &box.GetTransform());
  auto& lidProbe = lid.AddComponent<Probe>("lid");
  auto& pointer = box.AddComponent<Pointer>();
  pointer.inside = lidProbe;
  pointer.outside = elsewhere;

  auto& clone = GameObject::Instantiate(box);
  auto* copied = clone.GetComponent<Pointer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->inside.TryGet(), clone.GetTransform().Find("Lid")->GetGameObject().GetComponent<Probe>());
  EXPECT_NE(copied->inside.TryGet(), &lidProbe);
  EXPECT_EQ(copied->outside.TryGet(), &elsewhere);
  EXPECT_TRUE(copied->sawCloneInAwake) << "references are remapped before the clone wakes";
}

namespace {
// "Name[child,child]" of a tree, depth first.
std::string Shape(const GameObject& go) {
  std::string out = go.Name();
  if (go.Children().empty()) return out;
  out += "[";
  for (size_t i = 0; i < go.Children().size(); ++i) out += (i ? "," : "") + Shape(*go.Children()[i]);
  return out + "]";
}
}  // namespace

TEST_F(ObjectTest, InstantiateUnderItsOwnTreeCopiesTheTreeAsItWas) {
  // The clone goes under the original itself, its child or its grandchild. In each case the new
  // copy becomes part of the tree being copied, and must not be copied again into itself.
  for (const char* parentPath : {"", "Lid", "Lid/Knob"}) {
    SCOPED_TRACE(std::string("parent \"Box/") + parentPath + "\"");
    auto& box = GameObject::Create("Box");
    box.AddComponent<Probe>("box");
    auto& lid = GameObject::Create("Lid", &box.GetTransform());
    lid.AddComponent<Probe>("lid");
    GameObject::Create("Knob", &lid.GetTransform());
    GameObject::Create("Side", &box.GetTransform());
    // An empty path stands for the box itself, so that case skips the search.
    Transform& parent = *parentPath ? *box.GetTransform().Find(parentPath) : box.GetTransform();
    // Drops the wake entries of the originals, so that the log below holds those of the copies
    // alone.
    Take();

    auto& clone = GameObject::Instantiate(box, &parent);
    EXPECT_EQ(Shape(clone), "Box(Clone)[Lid[Knob],Side]");
    EXPECT_EQ(clone.Parent(), &parent.GetGameObject());
    EXPECT_EQ(&parent.GetChild(parent.ChildCount() - 1).GetGameObject(), &clone);
    EXPECT_EQ(&clone.GetScene(), &box.GetScene());
    EXPECT_TRUE(clone.ActiveInHierarchy());
    EXPECT_EQ(Take(), (Log{"box.Awake", "box.OnEnable", "lid.Awake", "lid.OnEnable"})) << "each copy wakes once";
    Frames(1, 0.01);
    // The clone hangs below the box and goes with it. The frame after this carries out the
    // deferred destruction, so the next round starts without a leftover "Box".
    Destroy(&box);
    Frames(1, 0.01);
  }
}
