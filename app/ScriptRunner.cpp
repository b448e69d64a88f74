/*
 * Turns a line-based script into commands and plays them against the running engine. Load reads
 * the file under a size bound and hands its text to Parse, which checks the arguments and stores
 * each repeat block in the body of its command, so a malformed script throws ScriptError before a
 * command runs. Run is a coroutine that walks the commands with its own stack of blocks, finds
 * objects in the scene, calls the hooks of ScriptInput and gives frames back to the engine between
 * steps. A failed check or hook ends the run with a ScriptError that carries the script line. A
 * hook that is not set fails only when a command that needs it is reached.
 */
#include "app/ScriptRunner.h"

#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/time/NumberFormat.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

namespace app {
namespace {
// The carriage return counts as a blank because Load reads in binary, so the lines of a CRLF file
// still end in one. A string of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::string Where(const std::string& file, int line) {
  return eng::MessageValue(file) + ":" + std::to_string(line) + ": ";
}

// A value from the script as a message quotes it.
std::string Quoted(const std::string& s) { return "\"" + eng::MessageValue(s) + "\""; }

// Splits "first rest of the line" at its first run of blanks.
std::pair<std::string, std::string> SplitFirst(const std::string& s) {
  // Expects a trimmed string, since a leading blank would give an empty first part. "tap
  // Canvas/Play" gives "tap" and "Canvas/Play"; a single word gives an empty second part.
  const auto sp = s.find_first_of(" \t");
  if (sp == std::string::npos) return {s, {}};
  return {s.substr(0, sp), Trim(s.substr(sp))};
}

// Splits "PATH rest of the line" where PATH may be quoted ("a b/c d" rest) for names that hold
// blanks; std::nullopt for a quote that is not closed.
std::optional<std::pair<std::string, std::string>> SplitPath(const std::string& s) {
  // For `"Main Menu/Play" 5` the result is `Main Menu/Play` and `5`. There is no escape for a
  // quote inside a quoted path: the next quote closes it.
  if (s.empty() || s.front() != '"') return SplitFirst(s);
  const auto close = s.find('"', 1);
  if (close == std::string::npos) return std::nullopt;
  return std::pair{s.substr(1, close - 1), Trim(s.substr(close + 1))};
}

// Runs of blanks give no empty words, and an empty string gives an empty list, which the word
// count check in Parse then refuses.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole string has to be the number: "", "12x" and "+5" give nullopt, and so does a value out
// of T's range. For double, from_chars also accepts "inf" and "nan", which is why the callers test
// for them.
template <class T>
std::optional<T> Number(const std::string& s) {
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// The text an object shows: its own Text or WorldText, else that of its first descendant (depth
// first) that has one.
const std::string* ShownText(const eng::GameObject& go) {
  // The pointer refers to the string that GetText hands out by reference, so use it before the
  // object can change or go away, and do not keep it across a co_await.
  if (const auto* t = go.GetComponent<eng::Text>()) return &t->GetText();
  if (const auto* w = go.GetComponent<eng::WorldText>()) return &w->GetText();
  const eng::Transform& tr = go.GetTransform();
  for (int i = 0; i < tr.ChildCount(); ++i)
    if (const std::string* s = ShownText(tr.GetChild(i).GetGameObject())) return s;
  return nullptr;
}

// Floored before formatting, so that an amount is not rounded up: 4.7 prints as 4.
std::string Whole(double v) { return eng::FormatNumber(std::floor(v), "F0"); }

// The UTF-8 mark some editors put at the start of a file. Parse drops it, or it would become part
// of the first verb.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A hook's later answer: its callback keeps the first one; Await waits for it at most `seconds`
// of real time and tells whether it came.
struct LaterAnswer {
  // Shared with the callback, because a hook may answer after Await has given up and the command's
  // locals are gone; the late answer then still has a place to land.
  std::shared_ptr<std::optional<bool>> value = std::make_shared<std::optional<bool>>();
  std::function<void(bool)> Callback() const {
    return [value = value](bool answer) {
      if (!value->has_value()) *value = answer;
    };
  }
  // Reads its member again after the wait, so the LaterAnswer must outlive the returned task. Run
  // keeps it as a local across the co_await.
  eng::Task<bool> Await(eng::Engine& engine, double seconds) const {
    const double until = engine.RealtimeSinceStartup() + seconds;
    eng::WaitUntil answered(
        [value = value, until, &engine] { return value->has_value() || engine.RealtimeSinceStartup() >= until; });
    co_await answered;
    // Tests for the answer and not the clock, so one that arrives just as the time runs out still
    // counts.
    co_return value->has_value();
  }
  // Valid only once Await has returned true; before that the optional may be empty.
  bool Get() const { return **value; }
};

}  // namespace

// The destructor below is written by hand, which would suppress the implicit move operations, so
// they are all declared and defaulted.
ScriptBody::ScriptBody() = default;
ScriptBody::ScriptBody(const ScriptBody&) = default;
// Being noexcept matters: a growing std::vector then moves the blocks it holds and does not copy
// whole trees of commands.
ScriptBody::ScriptBody(ScriptBody&&) noexcept = default;
ScriptBody& ScriptBody::operator=(const ScriptBody&) = default;
ScriptBody& ScriptBody::operator=(ScriptBody&&) noexcept = default;

// Default destruction would go one call deeper for each repeat inside a repeat. With the list, the
// call depth stays the same however deep the blocks nest.
ScriptBody::~ScriptBody() {
  // The blocks inside are moved out to a list and freed from there, each once emptied of its own.
  std::vector<ScriptBody> nested;
  // A body that was moved from is empty, so the command's own destruction finds nothing left to
  // descend into.
  for (ScriptCommand& c : *this)
    if (!c.body.empty()) nested.push_back(std::move(c.body));
  while (!nested.empty()) {
    // Taken out before pop_back destroys its slot. The block dies at the end of this pass, after
    // the loop below has moved its inner blocks to the list.
    ScriptBody block = std::move(nested.back());
    nested.pop_back();
    for (ScriptCommand& c : block)
      if (!c.body.empty()) nested.push_back(std::move(c.body));
  }
}

// A finished command goes to the body of the innermost open repeat, or to the result when none is
// open. For "repeat 2", "tap A", "end": the repeat is pushed on `open`, the tap lands in its body,
// and "end" takes the repeat back and adds it to the result.
std::vector<ScriptCommand> ScriptRunner::Parse(const std::string& text, const std::string& fileName) {
  std::vector<ScriptCommand> out;
  std::vector<ScriptCommand> open;  // the repeats not closed yet, outermost first
  const std::string_view content = std::string_view(text).starts_with(kByteOrderMark)
                                       ? std::string_view(text).substr(kByteOrderMark.size())
                                       : std::string_view(text);
  std::istringstream in{std::string(content)};
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    // Counted before the skip below, so that blank and comment lines keep the reported numbers in
    // step with the file.
    ++line;
    const std::string l = Trim(raw);
    // Only a '#' at the start of a line makes a comment; further on it belongs to the argument.
    if (l.empty() || l[0] == '#') continue;
    const auto split = SplitFirst(l);
    const std::string& verb = split.first;
    const std::string& arg = split.second;
    // The kind given here is a filler: the branch of each verb sets its own, or throws.
    ScriptCommand c{ScriptCommand::Kind::Quit};
    c.line = line;
    const std::string where = Where(fileName, line);
    auto needArg = [&] {
      if (arg.empty()) throw ScriptError(where + Quoted(verb) + " needs an argument");
    };
    auto noArg = [&] {
      if (!arg.empty()) throw ScriptError(where + Quoted(verb) + " takes no argument");
    };
    // A PATH and the rest of the line; the path may be quoted.
    auto splitPath = [&](const std::string& given) {
      const auto parts = SplitPath(given);
      if (!parts) throw ScriptError(where + verb + " has a path whose quote is not closed: " + Quoted(given));
      return *parts;
    };
    // The whole argument as one PATH, quoted or not.
    auto onePath = [&] {
      const auto [path, rest] = splitPath(arg);
      // Without quotes the whole argument is the path, blanks included: `tap Main Menu/Play` looks
      // for "Main Menu/Play". Commands that take something after the path need quotes for such a
      // name.
      if (!arg.empty() && arg.front() == '"') {
        if (!rest.empty()) throw ScriptError(where + verb + " expects one path, got " + Quoted(arg));
        return path;
      }
      return arg;
    };
    // A time no command can wait out is refused like a malformed one.
    auto inRange = [&](double s, const std::string& given) {
      if (s > ScriptRunner::kMaxSeconds)
        throw ScriptError(where + verb + " takes at most " + eng::FormatNumber(ScriptRunner::kMaxSeconds, "F0") +
                          " seconds, got " + Quoted(given));
      return s;
    };
    auto seconds = [&] {
      const auto s = Number<double>(arg);
      // Written as !(>= 0) so that NaN is refused too; infinity falls to isfinite. Zero is allowed
      // here, unlike the limit in pathAndLimit.
      if (!s || !(*s >= 0) || !std::isfinite(*s))
        throw ScriptError(where + verb + " expects seconds, got " + Quoted(arg));
      return inRange(*s, arg);
    };
    // "PATH [S]": the path and a time limit over zero (30 s when left out).
    auto pathAndLimit = [&] {
      needArg();
      const auto [path, limit] = splitPath(arg);
      c.target = path;
      c.seconds = 30;
      if (!limit.empty()) {
        const auto v = Number<double>(limit);
        if (!v || !(*v > 0) || !std::isfinite(*v))
          throw ScriptError(where + verb + " expects seconds after the path, got " + Quoted(limit));
        c.seconds = inRange(*v, limit);
      }
    };
    // N whole numbers into c.values.
    auto integers = [&](size_t n, const char* usage) {
      // An empty argument fails on the count, so callers need no needArg. Negative numbers pass,
      // because the range is left to the hook. `n` must fit c.values; the largest used is 3.
      const std::vector<std::string> words = Words(arg);
      if (words.size() != n) throw ScriptError(where + verb + " expects " + usage + ", got " + Quoted(arg));
      for (size_t i = 0; i < n; ++i) {
        const auto v = Number<int>(words[i]);
        if (!v) throw ScriptError(where + verb + " expects " + usage + ", got " + Quoted(words[i]));
        c.values[i] = *v;
      }
    };
    if (verb == "wait") {
      needArg();
      c.kind = ScriptCommand::Kind::Wait;
      c.seconds = seconds();
    } else if (verb == "pause") {
      c.kind = ScriptCommand::Kind::Pause;
      c.seconds = arg.empty() ? 1.0 : seconds();
    } else if (verb == "frames" || verb == "repeat") {
      needArg();
      const auto n = Number<long>(arg);
      // Zero is a valid count: Run skips a "repeat 0" together with its body.
      if (!n || *n < 0) throw ScriptError(where + verb + " expects a count, got " + Quoted(arg));
      c.kind = verb == "frames" ? ScriptCommand::Kind::Frames : ScriptCommand::Kind::Repeat;
      // The frame wait counts in an int.
      if (c.kind == ScriptCommand::Kind::Frames && *n > INT_MAX)
        throw ScriptError(where + "frames takes at most " + std::to_string(INT_MAX) + " frames, got " + Quoted(arg));
      c.frames = *n;
      if (c.kind == ScriptCommand::Kind::Repeat) {
        if (open.size() == ScriptRunner::kMaxNesting)
          throw ScriptError(where + "repeat blocks nest deeper than " + std::to_string(ScriptRunner::kMaxNesting));
        // Parked until its "end". The `continue` skips the append at the foot of the loop, which
        // would otherwise add the repeat before its body is known.
        open.push_back(std::move(c));
        continue;
      }
    } else if (verb == "end") {
      noArg();
      if (open.empty()) throw ScriptError(where + "\"end\" without a \"repeat\"");
      // The repeat takes the place of the "end" command and keeps its own line number; the append
      // below then puts it into the block around it.
      c = std::move(open.back());
      open.pop_back();
    } else if (verb == "tap-if" || verb == "tap" || verb == "expect" || verb == "absent") {
      needArg();
      c.kind = verb == "tap-if"   ? ScriptCommand::Kind::TapIf
               : verb == "tap"    ? ScriptCommand::Kind::Tap
               : verb == "expect" ? ScriptCommand::Kind::Expect
                                  : ScriptCommand::Kind::Absent;
      c.target = onePath();
    } else if (verb == "await" || verb == "gone") {
      c.kind = verb == "await" ? ScriptCommand::Kind::Await : ScriptCommand::Kind::Gone;
      pathAndLimit();
    } else if (verb == "tap-when") {
      needArg();
      c.kind = ScriptCommand::Kind::TapWhen;
      std::tie(c.target, c.text) = splitPath(arg);
      // The second path may be quoted as well, and then nothing may follow it. `tap-when "Main
      // Menu" "Play Now"` watches "Main Menu" and taps "Play Now"; unquoted, all that remains of
      // the line is the target.
      if (!c.text.empty() && c.text.front() == '"') {
        const auto [target, rest] = splitPath(c.text);
        if (!rest.empty()) throw ScriptError(where + "tap-when expects a path and a target, got " + Quoted(arg));
        c.text = target;
      }
      if (c.text.empty()) throw ScriptError(where + "tap-when expects a path and a target, got " + Quoted(arg));
    } else if (verb == "tap-in") {
      needArg();
      c.kind = ScriptCommand::Kind::TapIn;
      std::tie(c.target, c.text) = splitPath(arg);
      // Same rule as for tap-when: a quoted object must end the line, an unquoted one runs to its
      // end.
      if (!c.text.empty() && c.text.front() == '"') {
        const auto [object, rest] = splitPath(c.text);
        if (!rest.empty()) throw ScriptError(where + "tap-in expects an image and an object, got " + Quoted(arg));
        c.text = object;
      }
      if (c.text.empty()) throw ScriptError(where + "tap-in expects an image and an object, got " + Quoted(arg));
    } else if (verb == "read") {
      needArg();
      c.kind = ScriptCommand::Kind::Read;
      c.target = onePath();
    } else if (verb == "text" || verb == "type") {
      needArg();
      c.kind = verb == "text" ? ScriptCommand::Kind::Text : ScriptCommand::Kind::Type;
      // The rest is taken literally, quotes included. It may be empty: "text" then expects an
      // empty text, and "type" clears the field.
      std::tie(c.target, c.text) = splitPath(arg);
    } else if (verb == "dice") {
      c.kind = ScriptCommand::Kind::Dice;
      integers(2, "two faces");
    } else if (verb == "sign-in") {
      needArg();
      c.kind = ScriptCommand::Kind::SignIn;
      // The whole argument is passed on as it stands, so no time limit can follow it; the wait is
      // fixed.
      c.target = arg;
      c.seconds = 30;
    } else if (verb == "sign-out") {
      noArg();
      c.kind = ScriptCommand::Kind::SignOut;
    } else if (verb == "cloud-restore") {
      noArg();
      c.kind = ScriptCommand::Kind::CloudRestore;
      c.seconds = 30;
    } else if (verb == "buy") {
      c.kind = ScriptCommand::Kind::Buy;
      integers(1, "a store row index");
    } else if (verb == "ad") {
      c.kind = ScriptCommand::Kind::Ad;
      pathAndLimit();
      // A single word means that no limit was given, so the 30 s set by pathAndLimit become 60 s.
      // "ad Shop 45" keeps its 45 s.
      if (!arg.empty() && SplitFirst(arg).second.empty()) c.seconds = 60;
    } else if (verb == "slot") {
      c.kind = ScriptCommand::Kind::Slot;
      integers(3, "three symbol IDs");
    } else if (verb == "tutorial-show") {
      needArg();
      c.kind = ScriptCommand::Kind::TutorialShow;
      c.target = arg;
    } else if (verb == "tutorial-tap") {
      noArg();
      c.kind = ScriptCommand::Kind::TutorialTap;
    } else if (verb == "check") {
      needArg();
      c.kind = ScriptCommand::Kind::Check;
      // Only a bare name passes: "..", ".x" and "a/b" are refused, so the argument cannot lead to
      // another folder.
      const bool plainName =
          arg.front() != '.' && std::all_of(arg.begin(), arg.end(), [](char ch) {
            // The cast is needed because isalnum is undefined for a negative char, which a byte of
            // a UTF-8 letter can be.
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_' || ch == '.';
          });
      if (!plainName)
        throw ScriptError(where + "check expects a file name (letters, digits, '-', '_', '.'), got " + Quoted(arg));
      c.target = arg;
    } else if (verb == "items" || verb == "back" || verb == "quit") {
      noArg();
      c.kind = verb == "items"  ? ScriptCommand::Kind::Items
               : verb == "back" ? ScriptCommand::Kind::Back
                                : ScriptCommand::Kind::Quit;
    } else {
      throw ScriptError(where + "unknown command " + Quoted(verb));
    }
    (open.empty() ? out : open.back().body).push_back(std::move(c));
  }
  // The last entry is the innermost repeat left open, so the message points at that line and not
  // at the end of the file.
  if (!open.empty()) throw ScriptError(Where(fileName, open.back().line) + "\"repeat\" has no \"end\"");
  return out;
}

std::vector<ScriptCommand> ScriptRunner::Load(const std::string& path) {
  const std::string name = eng::MessageValue(path);
  // Only a regular file: a directory reads as nothing, a device or a pipe may never end.
  std::error_code error;
  // status follows symbolic links, so a link to a regular file is accepted.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) throw ScriptError(name + ": cannot read the script: " + error.message());
  if (!std::filesystem::is_regular_file(status)) throw ScriptError(name + ": the script is not a regular file");
  // An early refusal that saves reading a large file. A failure to get the size is ignored,
  // because the bounded read below decides anyway.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxScriptBytes)
    throw ScriptError(name + ": the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
  std::ifstream f(path, std::ios::binary);
  if (!f) throw ScriptError(name + ": cannot read the script");
  // Read up to the bound only, should the file grow meanwhile.
  std::string text(static_cast<size_t>(kMaxScriptBytes) + 1, '\0');
  // Asks for one byte more than the limit. A shorter file ends the read early and sets failbit,
  // which is normal here, so only bad() is tested and gcount gives the true length. A file of
  // exactly the limit passes; one byte more fills the buffer and is refused.
  f.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (f.bad()) throw ScriptError(name + ": cannot read the script");
  text.resize(static_cast<size_t>(f.gcount()));
  if (text.size() > kMaxScriptBytes)
    throw ScriptError(name + ": the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
  return Parse(text, path);
}

// Blocks the calling thread and resumes the engine before it returns, also when a stop cuts the
// wait short. The last slice is shortened to the end time: 0.12 s is slept as about 0.05, 0.05 and
// 0.02. An empty `stopRequested` means the full time is waited.
void ScriptRunner::Pause(eng::Engine& engine, double seconds, const std::function<bool()>& stopRequested) {
  // In the background no frames run: the main thread waits out the time, a slice at a time, so
  // that a stop is seen within one.
  constexpr double kSlice = 0.05;
  eng::Clock& clock = engine.GetClock();
  const double until = clock.Now() + seconds;
  engine.SetPaused(true);
  while (clock.Now() < until && !(stopRequested && stopRequested()))
    clock.SleepUntil(std::min(until, clock.Now() + kSlice));
  engine.SetPaused(false);
}

// Takes the commands by value, so that they live in the coroutine's frame: the blocks below point
// into them across every suspension. The vector must not be changed while the script runs.
eng::Task<void> ScriptRunner::Run(std::vector<ScriptCommand> commands, ScriptInput input) {
  eng::Engine& engine = eng::Engine::Get();
  co_await eng::NextFrame();  // the first scene loads at the end of the first frame
  // The blocks being run: the script itself, then each repeat inside the one before it.
  struct Block {
    const std::vector<ScriptCommand>* commands;
    // Index of the command to run next; equal to the size when a pass is over.
    size_t next;
    // Passes still to finish, the current one included.
    long runsLeft;
  };
  std::vector<Block> blocks{{&commands, 0, 1}};
  long stepsThisFrame = 0;
  auto frame = engine.FrameCount();
  while (!blocks.empty()) {
    // Any co_await below may have crossed into a new frame, which starts a new allowance of steps.
    if (engine.FrameCount() != frame) {
      frame = engine.FrameCount();
      stepsThisFrame = 0;
    }
    if (++stepsThisFrame > kMaxCommandsPerFrame) {
      // A block that never waits: the frame ends here, so that the frame loop can stop the run.
      co_await eng::NextFrame();
      // No command was taken yet, so the same step is tried again in the new frame and nothing is
      // lost.
      continue;
    }
    // Refers into `blocks`, so it is not to be used after the push_back of a repeat, which may
    // move the entries. `c` below refers to the command list and stays valid.
    Block& block = blocks.back();
    if (block.next == block.commands->size()) {
      // With runsLeft at 3, the ends of the passes count 2, 1, 0: two restarts and then the pop,
      // three passes in all. The script's own block starts at 1, so its end empties the stack and
      // finishes Run without quitting the engine.
      if (--block.runsLeft > 0)
        block.next = 0;
      else
        blocks.pop_back();
      continue;
    }
    // Moved on before the command runs, so that once a repeat's block is popped, the outer block
    // goes on after it.
    const ScriptCommand& c = (*block.commands)[block.next++];
    const std::string at = "script line " + std::to_string(c.line) + ": ";
    // A game hook's failure, named with the line.
    auto callHook = [&](const char* what, const auto& hook, auto&&... args) {
      // Calls a hook and returns its result, which "items" uses. Only what the hook throws during
      // the call is caught here; an answer given later goes through its callback.
      if (!hook) throw ScriptError(at + what + " is not available in this run");
      try {
        return hook(args...);
      } catch (const ScriptError&) {
        // A ScriptError raised by the hook goes out as it is, without a second prefix.
        throw;
      } catch (const std::exception& e) {
        throw ScriptError(at + what + ": " + e.what());
      }
    };
    switch (c.kind) {
      case ScriptCommand::Kind::Repeat:
        // An empty body is skipped, since going round it would only use up steps: one "repeat
        // 1000000" with nothing inside would take a million of them.
        if (c.frames > 0 && !c.body.empty()) blocks.push_back({&c.body, 0, c.frames});
        break;
      case ScriptCommand::Kind::Wait:
        // Unscaled time, so a game that slows or stops its time scale does not stretch the wait.
        co_await eng::Delay(c.seconds, eng::TimeKind::Unscaled);
        break;
      case ScriptCommand::Kind::Frames:
        // Parse has refused counts above INT_MAX, so the cast loses nothing.
        co_await eng::DelayFrame(static_cast<int>(c.frames));
        break;
      case ScriptCommand::Kind::Tap:
        if (!input.tap) throw ScriptError(at + "taps are not available in this run");
        // Looked up first, so that a missing object fails the script by name and is not just a tap
        // without effect.
        if (!eng::GameObject::Find(c.target))
          throw ScriptError(at + "no active object " + Quoted(c.target) + " to tap");
        input.tap(c.target);
        // Gives the game a frame to react, so that the next command sees the result of the tap.
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::TapIf:
        if (!input.tap) throw ScriptError(at + "taps are not available in this run");
        // A missing object is no failure here, and the frame is waited for in both cases.
        if (eng::GameObject::Find(c.target)) input.tap(c.target);
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::TapWhen:
        if (!input.tap) throw ScriptError(at + "taps are not available in this run");
        // `target` is only the condition; what gets tapped is `text`, whose presence is not
        // checked here.
        if (eng::GameObject::Find(c.target)) input.tap(c.text);
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::TapIn:
        callHook("tap-in", input.tapIn, c.target, c.text);
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::Back:
        if (!input.back) throw ScriptError(at + "the back key is not available in this run");
        input.back();
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::Pause:
        Pause(engine, c.seconds, input.stopRequested);
        // The pause held up the main thread, so a frame has to run before the next command looks
        // at the scene.
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::Expect:
        if (!eng::GameObject::Find(c.target)) throw ScriptError(at + "expected an active object " + Quoted(c.target));
        eng::Log::Info("[Script] found {}", c.target);
        break;
      case ScriptCommand::Kind::Absent:
        if (eng::GameObject::Find(c.target)) throw ScriptError(at + "expected no active object " + Quoted(c.target));
        eng::Log::Info("[Script] absent {}", c.target);
        break;
      case ScriptCommand::Kind::Await:
      case ScriptCommand::Kind::Gone: {
        const double until = engine.RealtimeSinceStartup() + c.seconds;
        const std::string target = c.target;
        const bool present = c.kind == ScriptCommand::Kind::Await;
        // Named first: GCC 12 destroys a capturing lambda built inside a co_await expression twice.
        eng::WaitUntil arrived([target, until, present, &engine] {
          // One test serves both verbs: "await" ends when the object is found, "gone" when it is
          // not, and either ends at the deadline.
          return (eng::GameObject::Find(target) != nullptr) == present || engine.RealtimeSinceStartup() >= until;
        });
        co_await arrived;
        // The wait also ends on a timeout, so the scene is asked again. An object that arrives
        // right at the deadline still passes.
        if ((eng::GameObject::Find(c.target) != nullptr) != present)
          throw ScriptError(at + (present ? "no active object " : "an active object ") + Quoted(c.target) +
                            (present ? " within " : " still there after ") + eng::FormatNumber(c.seconds, "0.###") +
                            " s");
        break;
      }
      case ScriptCommand::Kind::Text: {
        eng::GameObject* go = eng::GameObject::Find(c.target);
        if (!go) throw ScriptError(at + "no active object " + Quoted(c.target) + " to read");
        const std::string* shown = ShownText(*go);
        if (!shown) throw ScriptError(at + Quoted(c.target) + " shows no text");
        // The comparison is exact, case and inner blanks included, against the script's text as
        // Parse trimmed it.
        if (*shown != c.text)
          throw ScriptError(at + Quoted(c.target) + " reads " + Quoted(*shown) + ", expected " + Quoted(c.text));
        eng::Log::Info("[Script] text {} reads {}", c.target, c.text);
        break;
      }
      case ScriptCommand::Kind::Read: {
        // Only reports and does not fail the script: a missing object logs nothing, and one
        // without a text logs an empty value.
        if (eng::GameObject* go = eng::GameObject::Find(c.target)) {
          const std::string* shown = ShownText(*go);
          eng::Log::Info("[Script] read {0}: {1}", c.target, shown ? *shown : std::string());
        }
        break;
      }
      case ScriptCommand::Kind::Type: {
        eng::GameObject* go = eng::GameObject::Find(c.target);
        if (!go) throw ScriptError(at + "no active object " + Quoted(c.target) + " to type into");
        eng::InputField* field = go->GetComponent<eng::InputField>();
        if (!field) throw ScriptError(at + Quoted(c.target) + " is not an input field");
        // Focus, the new text (one change), then the end of the edit, as a finished typing gives.
        field->ActivateInputField();
        // Tested before the text is set, so that a script cannot fill a field that refused the
        // focus.
        if (!field->IsFocused()) throw ScriptError(at + "the input field " + Quoted(c.target) + " takes no typing");
        field->SetText(c.text);
        field->DeactivateInputField();
        co_await eng::NextFrame();
        break;
      }
      case ScriptCommand::Kind::Check:
        callHook("check", input.check, c.target);
        break;
      case ScriptCommand::Kind::Items: {
        // The amounts are floored for the log line, so a fraction of an item does not show.
        const ScriptItems held = callHook("items", input.items);
        eng::Log::Info("[Script] items Coin_A={0} Dice={1} Shield={2}", Whole(held.coins), Whole(held.dice),
                       Whole(held.shields));
        break;
      }
      case ScriptCommand::Kind::Dice:
        callHook("dice", input.dice, c.values[0], c.values[1]);
        break;
      case ScriptCommand::Kind::Slot:
        callHook("slot", input.slot, c.values[0], c.values[1], c.values[2]);
        break;
      case ScriptCommand::Kind::TutorialShow:
        callHook("tutorial-show", input.tutorialShow, c.target);
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::TutorialTap:
        callHook("tutorial-tap", input.tutorialTap);
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::SignIn: {
        const LaterAnswer answer;
        // Either answer lets the script go on: false is only logged. The script fails when the
        // hook throws or no answer comes in time.
        callHook("sign-in", input.signIn, c.target, answer.Callback());
        if (!co_await answer.Await(engine, c.seconds))
          throw ScriptError(at + "the sign-in with " + Quoted(c.target) + " had no answer within " +
                            eng::FormatNumber(c.seconds, "0.###") + " s");
        eng::Log::Info("[Script] sign-in {0} {1}", c.target, answer.Get() ? "true" : "false");
        break;
      }
      case ScriptCommand::Kind::SignOut:
        callHook("sign-out", input.signOut);
        eng::Log::Info("[Script] sign-out");
        break;
      case ScriptCommand::Kind::Buy: {
        const int index = c.values[0];
        // Does not wait: the script goes on at once and the result is logged whenever the store
        // answers, maybe after Run has ended. The callback therefore holds a copy of the index and
        // no reference to the command.
        callHook("buy", input.buy, index, std::function<void(bool)>([index](bool success) {
                   eng::Log::Info("[Script] buy {0} {1}", index, success ? "true" : "false");
                 }));
        break;
      }
      case ScriptCommand::Kind::CloudRestore: {
        const LaterAnswer answer;
        callHook("cloud-restore", input.cloudRestore, answer.Callback());
        // As with sign-in, only silence fails the script; a false answer is logged.
        if (!co_await answer.Await(engine, c.seconds))
          throw ScriptError(at + "the cloud restore had no answer within " + eng::FormatNumber(c.seconds, "0.###") +
                            " s");
        eng::Log::Info("[Script] cloud-restore {0}", answer.Get() ? "true" : "false");
        break;
      }
      case ScriptCommand::Kind::Ad: {
        // Shared with the callback for the same reason as in LaterAnswer: an answer after the
        // timeout must still find its place. The first answer wins.
        auto answer = std::make_shared<std::optional<bool>>();
        callHook("ad", input.ad, c.target, std::function<void(bool)>([answer](bool paid) {
                   if (!answer->has_value()) *answer = paid;
                 }));
        // The time limit starts after the hook has returned, so time spent inside the call does
        // not count against it.
        const double until = engine.RealtimeSinceStartup() + c.seconds;
        eng::WaitUntil answered(
            [answer, until, &engine] { return answer->has_value() || engine.RealtimeSinceStartup() >= until; });
        co_await answered;
        // Tells a timeout from an answer, since the wait ends on either; past this point the
        // optional holds a value and can be read.
        if (!answer->has_value())
          throw ScriptError(at + "the ad for " + Quoted(c.target) + " had no answer within " +
                            eng::FormatNumber(c.seconds, "0.###") + " s");
        eng::Log::Info("[Script] ad {0} {1}", c.target, **answer ? "true" : "false");
        break;
      }
      case ScriptCommand::Kind::Quit:
        // Leaves from within any depth of repeats: the commands and passes still to come are
        // dropped.
        engine.Quit();
        co_return;
    }
  }
}

}  // namespace app
