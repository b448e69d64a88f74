/*
 * Tests the window host's screenshots, resizing and glyph supply, its fallback to headless
 * running, and the PNG and font loading beside it. The WindowHostTest cases share a fixture whose
 * window draws into a frame that they inspect, while the image and font cases call their classes
 * directly. The fallback case builds its own engine for each attempt, because it must control
 * DISPLAY while the window is being opened. Where a call should throw, ADD_FAILURE follows it and
 * is reached only if it returned normally.
 */
#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/WindowTestSupport.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace {
using eng::Color;
using testing::HasSubstr;

class WindowHostTest : public windowtest::WindowTest {};

TEST_F(WindowHostTest, ScreenshotWritesTheLastFrameShown) {
  MakeCamera(Color::Blue());
  MakeImage(MakeCanvas("Canvas", 0).GetTransform(), "Red", {0, 0}, {50, 50}, Color::Red());
  Show();
  testing_support::TempFolder folder;
  const auto file = folder.Path() / "shot.png";
  host->Screenshot(file);
  const eng::RgbaImage read = eng::PngFile::Read(file);
  EXPECT_EQ(read.width, kWidth);
  EXPECT_EQ(read.height, kHeight);
  // PNG is lossless, so the file must match the shown frame byte for byte.
  EXPECT_EQ(read.pixels, frame.pixels);
  // The red channel at the centre, so that two equally blank pictures would not pass.
  EXPECT_EQ(read.At(135, 240)[0], 255);

  try {
    host->Screenshot(folder.Path() / "missing" / "shot.png");
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const eng::ImageFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("missing/shot.png"));
  }
}

TEST_F(WindowHostTest, ResizingTheWindowResizesTheScreen) {
  SDL_SetWindowSize(host->Window(), 300, 200);
  // The X server answers in its own time: wait for it in real time, not in frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto resized = [&] { return Engine().ScreenWidth() == 300 && Engine().ScreenHeight() == 200; };
  // Each turn runs a frame so that the engine can take in the resize; the pause avoids a busy loop
  // and the deadline keeps a lost answer from hanging the test.
  while (!resized() && std::chrono::steady_clock::now() < deadline) {
    Frames(1);
    SDL_Delay(2);
  }
  ASSERT_TRUE(resized()) << "the screen stayed " << Engine().ScreenWidth() << " x " << Engine().ScreenHeight();
  Show();
  EXPECT_EQ(frame.width, 300);
  EXPECT_EQ(frame.height, 200);
}

TEST_F(WindowHostTest, WorldTextFontsAddTheGlyphsTheFontFilesHold) {
  eng::FontAsset& font = eng::FontAssets::Get().ForFont("");
  std::u32string missing;
  // Hangul is in the window's default face; a character of the last private-use plane is in no system font.
  EXPECT_FALSE(font.TryAddCharacters(U"\uAC00\U0010FFFD", &missing));
  // One missing character makes the call return false but does not keep the others from being
  // added.
  EXPECT_TRUE(font.HasCharacter(U'\uAC00'));
  EXPECT_EQ(missing, U"\U0010FFFD");
  host.reset();
  // Closing the window must take its font file out of the shared FontAssets and leave the
  // printable one in place.
  EXPECT_NE(dynamic_cast<const eng::PrintableFontFile*>(&eng::FontAssets::Get().File()), nullptr);
}

TEST(ImageFileTest, UnreadableFilesAreReportedByName) {
  testing_support::TempFolder folder;
  std::ofstream(folder.Path() / "text.png") << "hello";
  struct Case {
    std::filesystem::path file;
    const char* message;
  };
  const Case cases[] = {{folder.Path() / "none.png", "does not exist"},
                        {folder.Path() / "text.png", "is not a readable PNG file"}};
  for (const Case& c : cases) {
    try {
      eng::PngFile::Read(c.file);
      ADD_FAILURE() << c.file;
    } catch (const eng::ImageFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.file.string()));
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
  eng::RgbaImage wrong;
  wrong.width = 2;
  wrong.height = 2;
  // A 2 x 2 RGBA picture needs 16 bytes, so 3 must be refused.
  wrong.pixels.resize(3);
  EXPECT_THROW(eng::PngFile::Write(folder.Path() / "wrong.png", wrong), eng::ImageFileError);
}

TEST(FontLibraryTest, SystemFontCoversHangulAndNamedFontsFallBack) {
  auto fonts = eng::FontLibrary::Open("");
  EXPECT_TRUE(fonts->CoversHangul()) << fonts->DefaultFile();
  // Exact doubling: advances scale with the size and are not rounded to whole pixels.
  EXPECT_FLOAT_EQ(fonts->Advance(U'W', 40, ""), 2 * fonts->Advance(U'W', 20, ""));
  EXPECT_GT(fonts->Advance(U'W', 20, ""), fonts->Advance(U'i', 20, ""));
  EXPECT_GT(fonts->LineHeight(20, ""), 20 * 0.9f);

  {
    testing_support::LogCapture log;
    EXPECT_EQ(fonts->Find(U'A', "No Such Font 123").face, fonts->Find(U'A', "").face);
    // A different glyph with the same unknown name: the warning comes once per name, not once per
    // lookup.
    fonts->Find(U'B', "No Such Font 123");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.HasWarning("No Such Font 123"));
  }

  // A sign the default font lacks comes from another installed font that has it.
  const eng::FontLibrary::GlyphRef cross = fonts->Find(U'\u2715', "");
  // Index 0 is a font's missing-glyph sign.
  EXPECT_NE(cross.index, 0u) << "no installed font draws U+2715";
  EXPECT_GT(fonts->Advance(U'\u2715', 20, ""), 0.f);

  try {
    // Unlike Find, which falls back to the default face, Open throws on an unknown name.
    eng::FontLibrary::Open("No Such Font 123");
    ADD_FAILURE();
  } catch (const eng::FontError& e) {
    EXPECT_THAT(e.what(), HasSubstr("No Such Font 123"));
  }
}

// Where no display can be opened the game runs headless, saying so in one log line. (SDL would
// draw into memory with its offscreen driver where it finds no display: that is no window either.)
TEST(WindowFallbackTest, NoDisplayMeansHeadlessWithOneLogLine) {
  // Copied into a string, since changing the environment can invalidate the pointer from getenv.
  // An empty optional records that DISPLAY was not set.
  std::optional<std::string> display;
  if (const char* d = std::getenv("DISPLAY")) display = d;
  // Two ways to have no display: the variable is unset, or it names one that cannot be reached.
  for (const char* broken : {static_cast<const char*>(nullptr), ":987"}) {
    SCOPED_TRACE(broken ? broken : "no DISPLAY");
    testing_support::EngineHarness harness;
    broken ? ::setenv("DISPLAY", broken, 1) : ::unsetenv("DISPLAY");
    std::unique_ptr<eng::WindowHost> host;
    // Capturing starts right before TryOpen, so lines from building the harness are not counted.
    testing_support::LogCapture log;
    host = eng::WindowHost::TryOpen(harness.Engine(), eng::WindowOptions{});
    // Restored before the checks, because a failing ASSERT leaves the test and would pass the
    // broken DISPLAY on to later ones.
    display ? ::setenv("DISPLAY", display->c_str(), 1) : ::unsetenv("DISPLAY");
    EXPECT_EQ(host, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0].text, HasSubstr("running headless"));
    harness.Frames(2);  // and the engine goes on
  }
}

}  // namespace
