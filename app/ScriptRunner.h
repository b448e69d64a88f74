#pragma once
// Drives a headless run from a text file, one command a line:
//   wait SECONDS      wait that much real frame time
//   frames N          wait N frames
//   tap PATH          tap the centre of the named object ("Canvas/Panel/Button")
//   tap-if PATH       tap it when an active object has that name or path, else do nothing
//   tap-when PATH TARGET  tap TARGET when an active object has the name or path PATH, else do
//                     nothing
//   tap-in IMAGE OBJECT  tap the point of the 3D-scene image IMAGE (a WorldImage with its click
//                     detector) where the 3D object OBJECT shows; fail when it does not show there
//   back              press the back key
//   pause [SECONDS]   send the application to the background for that long (default 1), then back
//   expect PATH       fail unless an active object has that name or path
//   absent PATH       fail while an active object has that name or path
//   await PATH [S]    wait until an active object has that name or path; fail after S seconds (30)
//   gone PATH [S]     wait until no active object has that name or path; fail after S seconds (30)
//   text PATH TEXT    fail unless the object's text, or its first descendant's text, reads TEXT
//                     (the rest of the line)
//   type PATH TEXT    set the text of the input field at PATH as if typed (the field is focused,
//                     its change and end-edit notifications run)
//   items             log "[Script] items Coin_A={0} Dice={1} Shield={2}" (whole numbers)
//   dice A B          fix the next rolls' dice faces (DiceManager::SetFixedDiceValues)
//   slot A B C        fix the next Lucky slot's symbols (SlotManager::SetFixedSlotValues)
//   tutorial-show STEP  queue the tutorial step's highlight (Tutorial::Show); STEP is a member name
//                     of E_TutorialStep
//   tutorial-tap      tap the centre of the target of the tutorial step on screen, once its tap is
//                     armed; nothing when no step is on screen or its tap is not armed yet
//   ad PURPOSE [S]    ask for a rewarded ad for the E_AdReward purpose (reset period Daily), wait
//                     up to S seconds (60) for its answer and log "[Script] ad {0} {1}" with the
//                     purpose and true or false; no answer in time fails the line
//   sign-in PLATFORM  sign in with the platform (Google, Facebook, Apple, None), wait up to 30 s
//                     for the answer and log "[Script] sign-in {0} {1}" with the platform and
//                     whether a cloud user is signed in
//   sign-out          sign out and forget the account
//   buy INDEX         start the purchase of the store row INDEX as a shop button would and go on;
//                     log "[Script] buy {0} {1}" with the row and true or false when it ends
//   cloud-restore     restore the save from the signed-in player's cloud copy, wait up to 30 s
//                     for the answer and log "[Script] cloud-restore {0}" with true or false
//   check NAME        write the frame on screen to NAME.png (in the working folder) and check it
//                     (see app/FrameCheck.h): each fault is one "[Check] NAME ..." line on stdout;
//                     a run without a window cannot check and fails the line. NAME is a file
//                     name: letters, digits, '-', '_' and '.', not starting with '.'
//   repeat N          run the lines up to the matching "end" N times (blocks nest; 0 runs nothing)
//   end               closes the innermost "repeat"
//   quit              ask the game to quit
// Blank lines and lines starting with '#' are ignored, and so is a byte-order mark at the start.
// A count is a whole number from 0 (frames: up to 2147483647); a time is in seconds, from 0 up to
// kMaxSeconds; repeat blocks nest at most kMaxNesting deep.
#include "engine/core/Task.h"

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptCommand;

// The lines of a repeat block. Freeing one frees the blocks inside it one after another, never
// by recursion, however deep they nest (a copy does recurse: the parser bounds the nesting).
class ScriptBody : public std::vector<ScriptCommand> {
 public:
  ScriptBody();
  ScriptBody(const ScriptBody&);
  ScriptBody(ScriptBody&&) noexcept;
  ScriptBody& operator=(const ScriptBody&);
  ScriptBody& operator=(ScriptBody&&) noexcept;
  ~ScriptBody();
};

struct ScriptCommand {
  enum class Kind {
    Wait,
    Frames,
    Tap,
    TapIf,
    TapWhen,
    TapIn,
    Back,
    Pause,
    Expect,
    Absent,
    Await,
    Gone,
    Text,
    Read,
    Type,
    Items,
    Dice,
    Slot,
    TutorialShow,
    TutorialTap,
    Ad,
    SignIn,
    SignOut,
    Buy,
    CloudRestore,
    Check,
    Repeat,
    Quit
  };
  Kind kind;
  double seconds = 0;
  long frames = 0;  // also the count of a repeat
  std::string target;
  std::string text;                    // text, type
  std::array<int, 3> values{0, 0, 0};  // dice (two), slot (three)
  ScriptBody body;                     // the lines of a repeat
  int line = 0;
};

// The player's holdings, as the "items" command logs them.
struct ScriptItems {
  double coins = 0;
  double dice = 0;
  double shields = 0;
};

// What the script acts on; the program connects these to the input layer and the game. A hook
// that cannot act (no dice manager in the scene, ...) throws std::exception with the reason.
struct ScriptInput {
  std::function<void(const std::string& path)> tap;
  // Taps where the 3D object shows on the image; throws with the reason when it cannot.
  std::function<void(const std::string& image, const std::string& object)> tapIn;
  std::function<void()> back;
  std::function<ScriptItems()> items;
  std::function<void(int, int)> dice;
  std::function<void(int, int, int)> slot;
  // Queues the named tutorial step's highlight; throws for a name that is no step.
  std::function<void(const std::string& step)> tutorialShow;
  // Taps the armed target of the tutorial step on screen, if any.
  std::function<void()> tutorialTap;
  // Asks for a rewarded ad for the purpose; the answer comes later (or never) through the
  // callback. Throws for a purpose that is not one.
  std::function<void(const std::string& purpose, std::function<void(bool)> onAnswer)> ad;
  // Signs in with the named platform; the answer (a cloud user or not) comes through the callback.
  // Throws for a name that is no platform.
  std::function<void(const std::string& platform, std::function<void(bool)> onAnswer)> signIn;
  std::function<void()> signOut;
  // Starts the purchase of the store row; the result comes later through the callback. Throws
  // for an index that is no row.
  std::function<void(int index, std::function<void(bool)> onResult)> buy;
  // Restores the save from the cloud copy; the answer comes through the callback.
  std::function<void(std::function<void(bool)> onAnswer)> cloudRestore;
  // Writes and checks the frame on screen under the name; throws when the run cannot (no window).
  std::function<void(const std::string& name)> check;
  // True once the run must end (a signal, the run's time limit): a pause stops waiting then.
  std::function<bool()> stopRequested;
};

class ScriptRunner {
 public:
  // The longest time a command may wait (seconds).
  static constexpr double kMaxSeconds = 1e9;
  // How deep repeat blocks may nest.
  static constexpr size_t kMaxNesting = 64;
  // The largest script file read.
  static constexpr std::uintmax_t kMaxScriptBytes = 4194304;
  // Commands run in one frame at most; a block that never waits goes on in the next frame.
  static constexpr long kMaxCommandsPerFrame = 10000;

  // Throws ScriptError naming the file's line for a command it does not know, a bad argument, an
  // "end" without its "repeat" or a "repeat" without its "end".
  static std::vector<ScriptCommand> Parse(const std::string& text, const std::string& fileName);
  static std::vector<ScriptCommand> Load(const std::string& path);

  // Runs the commands in order on the frame loop. Fails with ScriptError (naming the line) when a
  // command cannot be carried out.
  static eng::Task<void> Run(std::vector<ScriptCommand> commands, ScriptInput input);

 private:
  // The application in the background for that long (no frames run), or until stopRequested.
  static void Pause(eng::Engine& engine, double seconds, const std::function<bool()>& stopRequested);
};

}  // namespace app
