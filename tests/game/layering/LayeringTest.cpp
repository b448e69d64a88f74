/*
 * Tests the rule parser and the include checker in two ways. One test applies the stored rules
 * file to the real source tree; the others write tiny trees into a temporary folder and compare
 * the checker's messages word for word. Write puts a file there, and the fixture's Check parses a
 * rules text and runs the checker over what the folder holds at that moment. Files stay until they
 * are overwritten, so a second Check in the same test still sees the earlier ones. The expected
 * lists stand in sorted order, not in the order of writing.
 */
#include "tests/game/layering/LayeringCheck.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// The macro has to be defined by the build as the path of the tree's root, because the rules file
// and the checked tree are both found from it.
const fs::path kSource = QUILLFEN_SOURCE_DIR;

// Puts one message on a line, so that a failure shows the whole list of broken rules at once and
// not just that there is one.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(Layering, TheTreeKeepsItsLayers) {
  const layering::Rules rules = layering::LoadRules(kSource / "tests/game/layering/LayeringRules");
  const std::vector<std::string> problems = layering::Check(rules, kSource);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// A small tree with its own rules.
class LayeringCheckTest : public ::testing::Test {
 protected:
  // Writing a path a second time replaces the old text, which is how the tests change an include.
  // The temporary stream closes at the end of its statement, so the text is on disk before Check
  // reads it.
  void Write(const std::string& file, const std::string& text) {
    const fs::path path = folder_.Path() / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::vector<std::string> Check(const std::string& rulesText) {
    return layering::Check(layering::ParseRules(rulesText), folder_.Path());
  }

  // There are no top or modules lines here, so tests that use these rules alone check nothing but
  // the arrows inside game/. The last line ends in a newline so that a test can append its own
  // rules.
  static constexpr const char* kRules =
      "layer core  # the bottom\n"
      "layer data\n"
      "features tutorial stage hud\n"
      "layer boot\n";
  testing_support::TempFolder folder_;
};

TEST_F(LayeringCheckTest, ArrowsDownwardAndAlongTheFeatureOrderPass) {
  // The included headers are not written anywhere in this tree: the check goes by the path in the
  // include, not by the file behind it. The engine include passes because no top line covers game.
  Write("game/core/A.h", "#pragma once\n#include \"game/core/B.h\"\n#include \"engine/core/Log.h\"\n");
  Write("game/data/T.cpp", "#include \"game/core/A.h\"\n");
  Write("game/hud/H.cpp", "#include \"game/stage/S.h\"\n#include \"game/tutorial/X.h\"\n#include \"game/data/T.h\"\n");
  Write("game/boot/Root.cpp", "#include \"game/hud/H.h\"\n");
  // An arrow from stage up to boot would be reported, so the empty result proves that this file
  // was skipped.
  Write("game/stage/notes.txt", "#include \"game/boot/Root.h\"\n");  // not a source file
  EXPECT_EQ(Check(kRules), std::vector<std::string>{});
}

TEST_F(LayeringCheckTest, ANewForbiddenIncludeIsCaughtWithItsPlace) {
  Write("game/core/A.cpp", "#include \"game/core/A.h\"\n\n  #  include \"game/data/T.h\"\n");
  // hud stands after stage on the same features line, and boot is a layer above; both directions
  // are forbidden.
  Write("game/stage/S.cpp", "#include \"game/hud/H.h\"\n#include \"game/boot/Root.h\"\n");
  Write("game/data/T.h", "#include \"game/cheats/C.h\"\n");
  EXPECT_EQ(Check(kRules), (std::vector<std::string>{
                               "game/core/A.cpp:3 includes game/data/T.h: core may not include data",
                               "game/data/T.h:1 includes game/cheats/C.h: data includes the unknown folder cheats",
                               "game/stage/S.cpp:1 includes game/hud/H.h: stage may not include hud",
                               "game/stage/S.cpp:2 includes game/boot/Root.h: stage may not include boot",
                           }));
}

TEST_F(LayeringCheckTest, AFolderWithoutAPlaceIsReported) {
  // The include itself points down to core. The message is about the file's own folder, so it
  // carries no line number.
  Write("game/extras/E.cpp", "#include \"game/core/A.h\"\n");
  EXPECT_EQ(Check(kRules),
            std::vector<std::string>{"game/extras/E.cpp: the folder extras has no place in the layering rules"});
}

TEST_F(LayeringCheckTest, PendingArrowsPassUntilTheyAreGoneAndThenFail) {
  Write("game/core/A.cpp", "#include \"game/data/T.h\"\n");
  // A pending line covers a file and a target folder, not one particular header.
  const std::string rules = std::string(kRules) + "pending game/core/A.cpp -> data\n";
  EXPECT_EQ(Check(rules), std::vector<std::string>{});
  // Another file with the same arrow is not covered.
  Write("game/core/B.cpp", "#include \"game/data/T.h\"\n");
  EXPECT_EQ(Check(rules),
            std::vector<std::string>{"game/core/B.cpp:1 includes game/data/T.h: core may not include data"});
  // The arrow removed: the pending line must go too.
  Write("game/core/A.cpp", "#include \"game/core/B.h\"\n");
  // Emptying B.cpp removes its own forbidden include, so that the stale pending line is the one
  // problem left.
  Write("game/core/B.cpp", "\n");
  EXPECT_EQ(Check(rules),
            std::vector<std::string>{"pending game/core/A.cpp -> data matches no include any more: remove the line"});
}

// The top folders and the engine's modules, in a small tree.
TEST_F(LayeringCheckTest, TheTopFoldersAndTheEngineModulesKeepTheirOrder) {
  // engine names no other top folder and so may include just itself. The modules rank core, time,
  // ui from the bottom up.
  const std::string rules = std::string(kRules) +
                            "top engine\n"
                            "top sdk engine\n"
                            "top game sdk engine\n"
                            "modules core time ui\n";
  Write("game/core/A.h", "#include \"engine/ui/I.h\"\n#include \"sdk/ads/Ads.h\"\n");
  Write("sdk/ads/Ads.h", "#include \"engine/core/Log.h\"\n#include \"sdk/ads/IAds.h\"\n");
  // fmt is neither a top folder nor a module, so an include of it passes.
  Write("engine/ui/I.cpp",
        "#include \"engine/core/Log.h\"\n#include \"engine/time/Clock.h\"\n#include \"fmt/format.h\"\n");
  Write("app/main.cpp", "#include \"game/core/A.h\"\n");  // a top folder without a line is not checked
  EXPECT_EQ(Check(rules), std::vector<std::string>{});

  // From here the tree is broken on purpose. The files above that are not rewritten stay in place
  // and must add no message.
  Write("engine/ui/I.cpp", "#include \"engine/core/Log.h\"\n#include \"game/core/A.h\"\n");
  Write("engine/core/C.cpp", "#include \"engine/ui/I.h\"\n#include \"engine/render/R.h\"\n");
  Write("engine/extra/E.cpp", "#include \"engine/core/Log.h\"\n");
  Write("sdk/ads/Ads.cpp", "#include \"sdk/ads/Ads.h\"\n#include \"game/core/A.h\"\n");
  EXPECT_EQ(Check(rules), (std::vector<std::string>{
                              "engine/core/C.cpp:1 includes engine/ui/I.h: the module core may not include ui",
                              "engine/core/C.cpp:2 includes engine/render/R.h: the module core includes the "
                              "unknown module render",
                              "engine/extra/E.cpp: the module extra has no place in the layering rules",
                              "engine/ui/I.cpp:2 includes game/core/A.h: engine may not include game",
                              "sdk/ads/Ads.cpp:2 includes game/core/A.h: sdk may not include game",
                          }));
}

TEST(LayeringRules, UnreadableLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Folder names are unique across layer and features lines together, so core clashes although its
  // first use is on a layer line. A second modules line is refused even when its names are new.
  for (const Case& c :
       {Case{"layer core\nlayer\n", "layering rules line 2: expected \"layer\" and folder names"},
        Case{"layer core data\n", "layering rules line 1: expected \"layer\" and folder names"},
        Case{"layer core\nfeatures a core\n", "layering rules line 2: folder core is named twice"},
        Case{"pending game/core/A.cpp data\n", "layering rules line 1: expected \"pending <file> -> <folder>\""},
        Case{"top engine\ntop engine sdk\n", "layering rules line 2: top folder engine is named twice"},
        Case{"modules core ui core\n", "layering rules line 1: module core is named twice"},
        Case{"modules core\nmodules ui\n", "layering rules line 2: the modules are listed twice"},
        Case{"allow core\n", "layering rules line 1: unknown rule \"allow\""}}) {
    try {
      layering::ParseRules(c.text);
      // Reached when the parser accepts the text; the failure is recorded and the loop goes on to
      // the next case.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      // Compares the characters; a plain equality of two C strings would compare their addresses.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
