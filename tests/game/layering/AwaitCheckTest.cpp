/*
 * Runs the co_await check over the real source tree and over two made-up samples, one where the
 * awaits must be reported and one where nothing may be. The samples are string literals, which the
 * check blanks out, so they do not trip the tree test when it reads this very source.
 */
#include "tests/game/layering/AwaitCheck.h"

#include <gtest/gtest.h>

namespace {

// Puts each message on its own line, so a failing tree test prints the full list at once.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(AwaitCheck, EveryAwaitedObjectOfTheTreeIsNamed) {
  const std::vector<std::string> problems = await_check::Check(QUILLFEN_SOURCE_DIR);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(AwaitCheck, ObjectsBuiltInsideTheAwaitAreCaughtWithTheirLine) {
  const std::string sample =
      "eng::Task<void> Popup::Fly() {\n"
      "  co_await eng::Tweens::Scale(book, 1.f, 0.2f)\n"
      "      .SetEase(eng::Ease::OutBack)\n"
      "      .AwaitCompletion();\n"
      "  co_await eng::WaitUntil([self] { return !self || self->done; });\n"
      "  co_await Throw(key, {x, y, z});\n"
      "  const bool ok = co_await Build(eng::Vector3{1, 2, 3}), other = true;\n"
      "  co_await eng::Engine::Get().Service<eng::Assets>().InstantiateAsync(key);\n"
      "  co_await RunOnWorker([path]() mutable { return Read(path); });\n"
      "}\n";
  const std::string tail = " is built inside a co_await expression: build the awaited object into a named local first";
  EXPECT_EQ(await_check::CheckText("game/x/Popup.cpp", sample),
            (std::vector<std::string>{"game/x/Popup.cpp:2: a call on a call's result" + tail,
                                      "game/x/Popup.cpp:5: a lambda" + tail,
                                      "game/x/Popup.cpp:6: a braced temporary" + tail,
                                      "game/x/Popup.cpp:7: a braced temporary" + tail,
                                      "game/x/Popup.cpp:8: a call on a call's result" + tail,
                                      "game/x/Popup.cpp:9: a lambda" + tail}));
}

// Each line is a near miss: a named lambda, a subscript, a call through "->", a brace inside a
// string, an await closed off by its own brackets, a digit separator, and co_await inside
// comments, plain and raw strings and a longer identifier.
TEST(AwaitCheck, NamedObjectsCallsAndTextOutsideTheCodePass) {
  const std::string sample =
      "eng::Task<void> Popup::Fly() {\n"
      "  const eng::Tween pop = eng::Tweens::Scale(book, 1.f, 0.2f).SetEase(eng::Ease::OutBack);\n"
      "  co_await pop.AwaitCompletion();\n"
      "  auto done = [self] { return !self || self->done; };\n"
      "  co_await eng::WaitUntil(done);\n"
      "  co_await eng::Delay(0.5, token);\n"
      "  co_await popups[i].AwaitClose();\n"
      "  co_await PopupManager::Instance()->ShowAsync(std::string(\"{\"), Size(2));\n"
      "  const int n = (co_await Count()) + items.size();\n"
      "  // co_await eng::WaitUntil([self] { return true; });\n"
      "  Log(\"co_await Throw(key, {x, y, z})\", 'c', 1'000);\n"
      "  /* co_await a.b().c(); */ auto s = R\"x(co_await [] {}())x\";\n"
      "  my_co_await(Make().Done());\n"
      "}\n";
  EXPECT_EQ(await_check::CheckText("game/x/Popup.cpp", sample), std::vector<std::string>{});
}

}  // namespace
