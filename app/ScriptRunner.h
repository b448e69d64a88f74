#pragma once
// Drives a headless run from a text file, one command a line:
//   wait SECONDS      wait that much real frame time
//   frames N          wait N frames
//   tap PATH          tap the centre of the named object ("Canvas/Panel/Button")
//   tap-if PATH       tap it when an active object has that name or path, else do nothing
//   back              press the back key
//   pause [SECONDS]   send the application to the background for that long (default 1), then back
//   expect PATH       fail unless an active object has that name or path
//   await PATH [S]    wait until an active object has that name or path; fail after S seconds (30)
//   quit              ask the game to quit
// Blank lines and lines starting with '#' are ignored.
#include "engine/core/Task.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptCommand {
  enum class Kind { Wait, Frames, Tap, TapIf, Back, Pause, Expect, Await, Quit };
  Kind kind;
  double seconds = 0;
  long frames = 0;
  std::string target;
  int line = 0;
};

// What the script acts on; the program connects these to the input layer.
struct ScriptInput {
  std::function<void(const std::string& path)> tap;
  std::function<void()> back;
};

class ScriptRunner {
 public:
  // Throws ScriptError naming the file's line for a command it does not know.
  static std::vector<ScriptCommand> Parse(const std::string& text, const std::string& fileName);
  static std::vector<ScriptCommand> Load(const std::string& path);

  // Runs the commands in order on the frame loop. Fails with ScriptError (naming the line) when a
  // command cannot be carried out.
  static eng::Task<void> Run(std::vector<ScriptCommand> commands, ScriptInput input);
};

}  // namespace app
