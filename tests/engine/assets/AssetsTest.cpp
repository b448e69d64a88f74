/*
 * Checks loading by key through the Assets service: prefabs, sprites, atlases, audio clips and
 * texts, asked for singly, by label or from a catalogue file. The fixture points the service at a
 * content folder of its own and registers one prefab whose builder counts its runs. A typical test
 * starts a load, advances engine frames until the task completes, and then reads the result or the
 * error from the task. Reference counts belong to a key and stay up until the matching release, so
 * the order of loads and releases within a test matters.
 */
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

#include <fstream>
#include <string>
#include <vector>

using namespace eng;
using testing_support::EngineTest;
namespace fs = std::filesystem;

namespace {

class AssetsTest : public EngineTest {
 protected:
  // Initialised after the EngineTest base is constructed, so Engine() and DataFolder() can be used
  // here, before SetUp runs.
  Assets& assets = Engine().Service<Assets>();
  fs::path content = DataFolder() / "content";

  void SetUp() override {
    fs::create_directories(content);
    assets.SetContentPath(content);
    // The builder raises built on each run, so a test can tell whether a prefab was really built
    // and not just requested. The Title child shows that the objects below the root are made as
    // well.
    assets.RegisterPrefab("PopupAlert", [this](Transform* parent) -> GameObject& {
      ++built;
      auto& root = GameObject::Create("PopupAlert", parent);
      GameObject::Create("Title", &root.GetTransform());
      return root;
    });
  }
  // Makes the parent folders first, since an ofstream does not create them. Binary mode passes the
  // bytes through unchanged, including a byte-order mark. The temporary stream closes at the end
  // of the statement, so the text is flushed before the next call reads it.
  void Write(const fs::path& relative, const std::string& text) {
    fs::create_directories((content / relative).parent_path());
    std::ofstream(content / relative, std::ios::binary) << text;
  }
  // Fails when RunUntil gives up before the task completes. ASSERT_TRUE returns from this helper
  // only, so the calling test still goes on to its next line after such a failure.
  template <class T>
  void Settle(const Task<T>& t) {
    ASSERT_TRUE(RunUntil([&] { return t.IsCompleted(); }, 5));
  }
  // Result rethrows the error of a failed load, and its text is returned. A load that succeeded
  // gives a fixed text instead, so a comparison with an expected message fails readably.
  template <class T>
  std::string ErrorOf(const Task<T>& t) {
    try {
      t.Result();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no error)";
  }

  int built = 0;
};

}  // namespace

TEST_F(AssetsTest, InstantiateArrivesOnTheNextFrameUnderItsParentNamedAfterItsKey) {
  auto& canvas = GameObject::Create("BasePoupCanvas(Clone)");
  Task<GameObject*> t = assets.InstantiateAsync("PopupAlert", &canvas.GetTransform());
  EXPECT_FALSE(t.IsCompleted()) << "a load never completes inside the call";
  // The builder runs when the load completes, not when it is requested.
  EXPECT_EQ(built, 0);
  Frames(1);
  ASSERT_TRUE(t.IsCompletedSuccessfully());
  GameObject* popup = t.Result();
  EXPECT_EQ(popup->Name(), "PopupAlert(Clone)");
  // One path lookup covers three things: the instance hangs under the canvas, its name has the
  // (Clone) suffix, and it has the child made by the builder.
  EXPECT_EQ(GameObject::Find("BasePoupCanvas(Clone)/PopupAlert(Clone)/Title") != nullptr, true);
  EXPECT_TRUE(assets.IsInstance(*popup));
  EXPECT_EQ(assets.ReferenceCount("PopupAlert"), 1);

  // The reference count drops inside ReleaseInstance, but the object lives until the frame ends.
  // Ref turns false when its object is destroyed, while the raw popup pointer must not be used
  // after that frame.
  Ref<GameObject> ref(popup);
  EXPECT_TRUE(assets.ReleaseInstance(*popup));
  EXPECT_EQ(assets.ReferenceCount("PopupAlert"), 0);
  Frames(1);
  EXPECT_FALSE(ref) << "released instances are destroyed at the end of the frame";

  auto& stranger = GameObject::Create("NotLoaded");
  EXPECT_FALSE(assets.ReleaseInstance(stranger));
  EXPECT_TRUE(stranger.IsAlive());
}

TEST_F(AssetsTest, ALoadedPrefabTemplateBuildsDistinctInstancesThatTheLoaderDoesNotOwn) {
  auto t = assets.LoadAssetAsync<PrefabAsset>("PopupAlert");
  Settle(t);
  auto& parent = GameObject::Create("Ground");
  GameObject& a = t.Result()->Instantiate(&parent.GetTransform());
  GameObject& b = t.Result()->Instantiate();
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.GetTransform().Parent(), &parent.GetTransform());
  EXPECT_EQ(b.GetTransform().Parent(), nullptr) << "at the scene root without a parent";
  EXPECT_EQ(b.Name(), "PopupAlert(Clone)");
  // Two instances came from one load, because instantiating a loaded template starts no load of
  // its own.
  EXPECT_EQ(assets.LoadsStarted("PopupAlert"), 1);
  EXPECT_FALSE(assets.ReleaseInstance(a)) << "the caller owns instances of a template";
}

TEST_F(AssetsTest, AParentDestroyedWhileTheInstanceLoadsFailsTheLoadInsteadOfBuildingAtTheRoot) {
  auto& canvas = GameObject::Create("Canvas");
  auto t = assets.InstantiateAsync("PopupAlert", &canvas.GetTransform());
  // The parent has to go before any frame runs, so that it is already gone when the load
  // completes. The check on built shows that the builder was not called at all, rather than called
  // and its object thrown away.
  DestroyImmediate(canvas);
  Settle(t);
  EXPECT_THROW(t.Result(), MissingReference);
  EXPECT_EQ(built, 0);
}

TEST_F(AssetsTest, UnknownKeysAndWrongKindsFailWithAnErrorNamingTheKey) {
  auto unknown = assets.InstantiateAsync("PopupMissing");
  Settle(unknown);
  try {
    unknown.Result();
    // Reached only if Result did not throw. An exception of another type is not caught below and
    // fails the test through gtest.
    FAIL() << "an unknown key loaded";
  } catch (const AssetNotFound& e) {
    EXPECT_EQ(e.Key(), "PopupMissing");
    EXPECT_NE(std::string(e.what()).find("'PopupMissing'"), std::string::npos);
  }
  auto wrongKind = assets.LoadAssetAsync<SpriteAsset>("PopupAlert");
  Settle(wrongKind);
  EXPECT_EQ(ErrorOf(wrongKind), "No sprite under asset key 'PopupAlert' (it holds: prefab)");
}

TEST_F(AssetsTest, KeysThatArePathsAreRejectedEverywhere) {
  Write("StreamingAssets/ok.jpg", "x");
  // Covers parent steps at the start and further in, an absolute path, a backslash, a doubled and
  // a trailing slash, a dot segment and a drive prefix.
  for (const std::string key : {"../x", "/etc/passwd", "a\\b", "", "Texts/../../secret", "a//b", "a/", "./a", "C:x"}) {
    SCOPED_TRACE("key '" + key + "'");
    // The asynchronous calls do not throw themselves: the task carries the error and Result throws
    // it. The direct calls further down throw inside the call.
    auto instance = assets.InstantiateAsync(key);
    auto load = assets.LoadAssetAsync<TextAsset>(key);
    Settle(instance);
    Settle(load);
    EXPECT_THROW(instance.Result(), InvalidAssetKey);
    EXPECT_THROW(load.Result(), InvalidAssetKey);
    EXPECT_THROW(assets.LoadText(key), InvalidAssetKey);
    EXPECT_THROW(assets.ReadStreamingAsset(key), InvalidAssetKey);
    EXPECT_THROW(assets.RegisterText(key, "t"), InvalidAssetKey);
  }
  // A valid name in the same folder still works, so the rejections above come from the keys and
  // not from an unreadable folder.
  EXPECT_EQ(assets.ReadStreamingAsset("ok.jpg"), (std::vector<std::uint8_t>{'x'}));
}

TEST_F(AssetsTest, SlowKeysArriveAfterTheirFramesOrUnscaledSecondsAndFailingKeysFailAfterTheirLatency) {
  assets.RegisterAudioClip({"sfx_tap", 0.4, "Audio/sfx_tap.wav"});
  assets.SetLatency("PopupAlert", LoadLatency::Frames(5));
  auto framed = assets.InstantiateAsync("PopupAlert");
  // With a latency of 5 the load is still open after the fourth frame and completes in the fifth.
  Frames(4);
  EXPECT_FALSE(framed.IsCompleted());
  Frames(1);
  EXPECT_TRUE(framed.IsCompletedSuccessfully());

  assets.SetLatency("sfx_tap", LoadLatency::Seconds(0.5));
  Engine().SetTimeScale(0);  // loading does not follow the game's time scale
  auto timed = assets.LoadAssetAsync<AudioClipAsset>("sfx_tap");
  // 31 steps of 1/64 s make 0.484375 s, just short of the 0.5 s latency. Two more make 0.515625 s,
  // just past it.
  Frames(31, 1.0 / 64);
  EXPECT_FALSE(timed.IsCompleted());
  Frames(2, 1.0 / 64);
  ASSERT_TRUE(timed.IsCompletedSuccessfully());
  EXPECT_EQ(timed.Result()->length, 0.4);
  // The clip was registered with a relative path, which comes back joined to the content folder.
  EXPECT_EQ(timed.Result()->path, content / "Audio/sfx_tap.wav");

  assets.FailKey("sfx_tap", "disk on fire");
  auto failing = assets.LoadAssetAsync<AudioClipAsset>("sfx_tap");
  // The key still has its 0.5 s latency, so the failure is not yet known after 0.3 s.
  Advance(0.3);
  EXPECT_FALSE(failing.IsCompleted());
  Settle(failing);
  EXPECT_THROW(failing.Result(), AssetLoadFailed);
  EXPECT_EQ(ErrorOf(failing), "Loading asset 'sfx_tap' failed: disk on fire");
  assets.ClearFailure("sfx_tap");
  // A latency set on a key goes before the default, so the key's own 0.5 s has to be cleared for
  // the new default of 0 frames to count.
  assets.SetDefaultLatency(LoadLatency::Frames(0));
  assets.ClearLatency("sfx_tap");
  EXPECT_TRUE(assets.LoadAssetAsync<AudioClipAsset>("sfx_tap").IsCompletedSuccessfully())
      << "latency 0 completes at once";
}

TEST_F(AssetsTest, LabelLoadsHandEachAssetOverAsItArrivesAndFailWithTheFirstFailure) {
  for (const char* name : {"Atlas_Item", "Atlas_Card", "Atlas_Avatar"}) {
    assets.RegisterAtlas(name, {{.key = std::string(name) + "_0", .width = 8, .height = 8}});
    // AddLabel throws for a key that is not registered, so the atlas has to come first. The order
    // of these calls, Item, Card, Avatar, is the order of the results later.
    assets.AddLabel("EssentialAtlas", name);
  }
  assets.AddLabel("EssentialAtlas", "PopupAlert");  // not an atlas: not part of an atlas load
  assets.SetLatency("Atlas_Item", LoadLatency::Frames(3));

  std::vector<std::string> arrived;
  auto all = assets.LoadAssetsAsync<SpriteAtlasAsset>(
      "EssentialAtlas", [&](const std::shared_ptr<const SpriteAtlasAsset>& a) { arrived.push_back(a->Name()); });
  // Card and Avatar have the default latency and arrive in this frame, while Item needs three.
  // Arrival order therefore differs from the label's order.
  Frames(1);
  EXPECT_EQ(arrived, (std::vector<std::string>{"Atlas_Card", "Atlas_Avatar"}));
  EXPECT_FALSE(all.IsCompleted());
  Settle(all);
  EXPECT_EQ(arrived, (std::vector<std::string>{"Atlas_Card", "Atlas_Avatar", "Atlas_Item"}));
  ASSERT_EQ(all.Result().size(), 3u);
  EXPECT_EQ(all.Result()[0]->Name(), "Atlas_Item") << "results keep the label's order";
  // A label load takes its references under the assets' own keys.
  EXPECT_EQ(assets.ReferenceCount("Atlas_Card"), 1);

  arrived.clear();
  assets.FailKey("Atlas_Card", "corrupt");
  auto failed = assets.LoadAssetsAsync<SpriteAtlasAsset>(
      "EssentialAtlas", [&](const std::shared_ptr<const SpriteAtlasAsset>& a) { arrived.push_back(a->Name()); });
  // One failure does not stop the rest: Avatar and Item still reach the callback, and the task
  // does not complete before Item has arrived, although Card failed earlier.
  Settle(failed);
  EXPECT_EQ(arrived, (std::vector<std::string>{"Atlas_Avatar", "Atlas_Item"}));
  EXPECT_EQ(ErrorOf(failed), "Loading asset 'Atlas_Card' failed: corrupt");

  // No frame runs before the error is read, because a label without an asset of the wanted kind
  // fails inside the call.
  auto none = assets.LoadAssetsAsync<AudioClipAsset>("EssentialAtlas");
  EXPECT_EQ(ErrorOf(none), "No audio clip carries the label 'EssentialAtlas'");
  EXPECT_THROW(assets.AddLabel("EssentialAtlas", "Atlas_Npc"), AssetNotFound);
}

TEST_F(AssetsTest, ReferencesCountLoadsUntilReleasedAndLocationsListWhatAKeyHolds) {
  assets.RegisterAudioClip({"bgm_main", 92.5, "Audio/bgm_main.ogg"});
  assets.AddLabel("Music", "bgm_main");
  const auto locations = assets.LocationsOf("bgm_main");
  ASSERT_EQ(locations.size(), 1u);
  EXPECT_EQ(locations[0].kind, AssetKind::AudioClip);
  EXPECT_EQ(locations[0].internalId, (content / "Audio/bgm_main.ogg").string());
  // A label resolves to the locations of the keys it carries, so a label on a single key gives an
  // equal list.
  EXPECT_EQ(assets.LocationsOf("Music"), locations);
  EXPECT_TRUE(assets.LocationsOf("bgm_unknown").empty()) << "no location is an answer, not an error";

  // Loading by location and loading by key count under the same key. Both hand out the same
  // object, yet each takes a reference and needs a Release of its own.
  auto a = assets.LoadAssetAsync<AudioClipAsset>(locations[0]);
  auto b = assets.LoadAssetAsync<AudioClipAsset>("bgm_main");
  Settle(a);
  Settle(b);
  EXPECT_EQ(a.Result(), b.Result()) << "one asset, shared";
  EXPECT_EQ(assets.ReferenceCount("bgm_main"), 2);
  EXPECT_EQ(assets.LoadsStarted("bgm_main"), 2);
  EXPECT_TRUE(assets.Release("bgm_main"));
  EXPECT_TRUE(assets.Release("bgm_main"));
  EXPECT_EQ(assets.ReferenceCount("bgm_main"), 0);
  EXPECT_FALSE(assets.Release("bgm_main")) << "nothing left to release";
}

TEST_F(AssetsTest, TextResourcesFollowOneFileRuleAndStayCachedUntilCleared) {
  Write("Resources/Texts/NameList.txt", "from txt");
  Write("Resources/Texts/NameList.json", "\xEF\xBB\xBF[\"Ann\"]");
  Write("Resources/Haptics/Dice/collision.hla.txt", "{\"Timings\":[10]}");
  EXPECT_EQ(assets.LoadText("Texts/NameList"), "[\"Ann\"]") << ".json comes before .txt; the byte-order mark goes";
  // The extension is added to the name as it stands, so a name that already contains a dot finds
  // collision.hla.txt.
  EXPECT_EQ(assets.LoadText("Haptics/Dice/collision.hla"), "{\"Timings\":[10]}");

  Write("Resources/Texts/NameList.json", "[\"Bob\"]");
  EXPECT_EQ(assets.LoadText("Texts/NameList"), "[\"Ann\"]") << "cached per name";
  // The two entries are NameList and collision.hla; reading NameList again added nothing.
  EXPECT_EQ(assets.TextCacheSize(), 2u);
  assets.ClearTextCache();
  EXPECT_EQ(assets.LoadText("Texts/NameList"), "[\"Bob\"]");

  // A missing name gives an empty result here, while LoadText throws for it.
  EXPECT_FALSE(assets.TryLoadText("Texts/BadWord"));
  try {
    assets.LoadText("Texts/BadWord");
    FAIL();
  } catch (const AssetNotFound& e) {
    EXPECT_EQ(e.Key(), "Texts/BadWord");
    EXPECT_NE(std::string(e.what()).find("BadWord.hla"), std::string::npos) << e.what();
  }
  // A registered text needs no file and loads by its key like the other assets.
  assets.RegisterText("random_users", "{\"users\":[]}");
  auto loaded = assets.LoadAssetAsync<TextAsset>("random_users");
  Settle(loaded);
  EXPECT_EQ(loaded.Result()->text, "{\"users\":[]}");
}

TEST_F(AssetsTest, TheCatalogueRegistersItsAssetsAndNamesTheEntryThatIsWrong) {
  Write("Sprites/item_Coin.png", "png");
  Write("Art/Atlas_Npc/Npc_Fox.svg", "<svg/>");
  // The entries differ on purpose in what they leave out: item_Coin has a file but no pivot,
  // item_Star has a pivot but its file is missing, and neither Npc sprite has a path, though
  // Npc_Fox has an art file.
  Write("Assets/catalog.json", R"({
    "sprites": { "item_Coin": { "width": 128, "height": 64, "path": "Sprites/item_Coin.png" },
                 "item_Star": { "width": 32, "height": 32, "pivot": [0, 0], "path": "Sprites/none.png" } },
    "atlases": { "Atlas_Npc": { "sprites": { "Npc_Owl": { "width": 10, "height": 20 },
                                             "Npc_Fox": { "width": 10, "height": 20 } } } },
    "audio": { "sfx_coin_get": { "length": 0.75 } },
    "labels": { "Npc": ["Atlas_Npc"] } })");
  assets.LoadCatalog(content / "Assets/catalog.json");
  auto coin = assets.LoadAssetAsync<SpriteAsset>("item_Coin");
  auto star = assets.LoadAssetAsync<SpriteAsset>("item_Star");
  auto npc = assets.LoadAssetsAsync<SpriteAtlasAsset>("Npc");
  Settle(coin);
  Settle(star);
  Settle(npc);
  EXPECT_FALSE(coin.Result()->placeholder);
  // Half of 128 by 64, so the pivot is in pixels and not a fraction of the size.
  EXPECT_EQ(coin.Result()->pivot, Vector2(64, 32)) << "the centre by default";
  EXPECT_TRUE(star.Result()->placeholder) << "its file does not exist";
  EXPECT_EQ(npc.Result()[0]->GetSprite("Npc_Owl")->height, 20);
  // An atlas sprite without a path is drawn from its art file where that exists.
  EXPECT_TRUE(npc.Result()[0]->GetSprite("Npc_Owl")->placeholder);
  EXPECT_FALSE(npc.Result()[0]->GetSprite("Npc_Fox")->placeholder);
  EXPECT_EQ(npc.Result()[0]->GetSprite("Npc_Fox")->path, (content / "Art/Atlas_Npc/Npc_Fox.svg").lexically_normal());
  // A sprite name with a parent step gives an empty path instead of one that leaves the atlas's
  // folder.
  EXPECT_TRUE(eng::AssetCatalog::AtlasArtPath("Atlas_Npc", "../x").empty());

  // An audio entry may leave out its path, as sfx_coin_get does above, but not its length. The
  // error joins section and entry with a dot and then names the field.
  Write("Assets/bad.json", R"({ "audio": { "sfx_x": { "path": "a.wav" } } })");
  try {
    assets.LoadCatalog(content / "Assets/bad.json");
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("audio.sfx_x: 'length' is missing"), std::string::npos) << e.what();
  }
}

TEST_F(AssetsTest, ASynchronousLoadReturnsTheAssetInsideTheCallWithItsReferenceAndItsFailures) {
  assets.SetLatency("PopupAlert", LoadLatency::Frames(5));  // a blocking load does not wait for frames
  std::shared_ptr<const PrefabAsset> prefab = assets.LoadAsset<PrefabAsset>("PopupAlert");
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefab->Instantiate().Name(), "PopupAlert(Clone)");
  EXPECT_EQ(assets.ReferenceCount("PopupAlert"), 1);
  EXPECT_EQ(assets.LoadsStarted("PopupAlert"), 1);
  // Gives back the only reference, so that the count of 0 at the end shows what the failed loads
  // did. Instantiating the prefab added none.
  EXPECT_TRUE(assets.Release("PopupAlert"));

  EXPECT_THROW(assets.LoadAsset<PrefabAsset>("NoSuchKey"), AssetNotFound);
  // The key exists but holds a prefab; the wrong kind is reported with the same exception type as
  // an unknown key.
  EXPECT_THROW(assets.LoadAsset<SpriteAsset>("PopupAlert"), AssetNotFound);
  assets.FailKey("PopupAlert", "disk on fire");
  EXPECT_THROW(assets.LoadAsset<PrefabAsset>("PopupAlert"), AssetLoadFailed);
  EXPECT_EQ(assets.ReferenceCount("PopupAlert"), 0) << "a failed load holds no reference";
}
