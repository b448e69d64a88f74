#include "app/ScriptRunner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/time/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {
namespace {
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }
}  // namespace

std::vector<ScriptCommand> ScriptRunner::Parse(const std::string& text, const std::string& fileName) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const std::string l = Trim(raw);
    if (l.empty() || l[0] == '#') continue;
    const auto space = l.find_first_of(" \t");
    const std::string verb = l.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : Trim(l.substr(space));
    ScriptCommand c{ScriptCommand::Kind::Quit};
    c.line = line;
    auto needArg = [&] {
      if (arg.empty()) throw ScriptError(Where(fileName, line) + "\"" + verb + "\" needs an argument");
    };
    auto noArg = [&] {
      if (!arg.empty()) throw ScriptError(Where(fileName, line) + "\"" + verb + "\" takes no argument");
    };
    auto seconds = [&] {
      double s = 0;
      auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), s);
      if (ec != std::errc() || p != arg.data() + arg.size() || !(s >= 0) || !std::isfinite(s))
        throw ScriptError(Where(fileName, line) + verb + " expects seconds, got \"" + arg + "\"");
      return s;
    };
    if (verb == "wait") {
      needArg();
      c.kind = ScriptCommand::Kind::Wait;
      c.seconds = seconds();
    } else if (verb == "pause") {
      c.kind = ScriptCommand::Kind::Pause;
      c.seconds = arg.empty() ? 1.0 : seconds();
    } else if (verb == "frames") {
      needArg();
      long n = 0;
      auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
      if (ec != std::errc() || p != arg.data() + arg.size() || n < 0)
        throw ScriptError(Where(fileName, line) + "frames expects a count, got \"" + arg + "\"");
      c.kind = ScriptCommand::Kind::Frames;
      c.frames = n;
    } else if (verb == "tap-if") {
      needArg();
      c.kind = ScriptCommand::Kind::TapIf;
      c.target = arg;
    } else if (verb == "tap" || verb == "expect") {
      needArg();
      c.kind = verb == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Expect;
      c.target = arg;
    } else if (verb == "await") {
      needArg();
      const auto sp = arg.find_first_of(" \t");
      c.kind = ScriptCommand::Kind::Await;
      c.target = arg.substr(0, sp);
      c.seconds = 30;
      if (sp != std::string::npos) {
        const std::string limit = Trim(arg.substr(sp));
        double v = 0;
        auto [p, ec] = std::from_chars(limit.data(), limit.data() + limit.size(), v);
        if (ec != std::errc() || p != limit.data() + limit.size() || !(v > 0) || !std::isfinite(v))
          throw ScriptError(Where(fileName, line) + "await expects seconds after the path, got \"" + limit + "\"");
        c.seconds = v;
      }
    } else if (verb == "back" || verb == "quit") {
      noArg();
      c.kind = verb == "back" ? ScriptCommand::Kind::Back : ScriptCommand::Kind::Quit;
    } else {
      throw ScriptError(Where(fileName, line) + "unknown command \"" + verb + "\"");
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<ScriptCommand> ScriptRunner::Load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw ScriptError(path + ": cannot read the script");
  std::stringstream ss;
  ss << f.rdbuf();
  return Parse(ss.str(), path);
}

eng::Task<void> ScriptRunner::Run(std::vector<ScriptCommand> commands, ScriptInput input) {
  eng::Engine& engine = eng::Engine::Get();
  co_await eng::NextFrame();  // the first scene loads at the end of the first frame
  for (const ScriptCommand& c : commands) {
    const std::string at = "script line " + std::to_string(c.line) + ": ";
    switch (c.kind) {
      case ScriptCommand::Kind::Wait:
        co_await eng::Delay(c.seconds, eng::TimeKind::Unscaled);
        break;
      case ScriptCommand::Kind::Frames:
        co_await eng::DelayFrame(static_cast<int>(c.frames));
        break;
      case ScriptCommand::Kind::Tap:
        if (!input.tap) throw ScriptError(at + "taps are not available in this run");
        if (!eng::GameObject::Find(c.target)) throw ScriptError(at + "no active object \"" + c.target + "\" to tap");
        input.tap(c.target);
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::TapIf:
        if (!input.tap) throw ScriptError(at + "taps are not available in this run");
        if (eng::GameObject::Find(c.target)) input.tap(c.target);
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::Back:
        if (!input.back) throw ScriptError(at + "the back key is not available in this run");
        input.back();
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::Pause:
        // In the background no frames run: the main thread just waits out the time.
        engine.SetPaused(true);
        engine.GetClock().SleepUntil(engine.GetClock().Now() + c.seconds);
        engine.SetPaused(false);
        co_await eng::NextFrame();
        break;
      case ScriptCommand::Kind::Expect:
        if (!eng::GameObject::Find(c.target)) throw ScriptError(at + "expected an active object \"" + c.target + "\"");
        eng::Log::Info("[Script] found {}", c.target);
        break;
      case ScriptCommand::Kind::Await: {
        const double until = engine.RealtimeSinceStartup() + c.seconds;
        const std::string target = c.target;
        // Named first: GCC 12 destroys a capturing lambda built inside a co_await expression twice.
        eng::WaitUntil arrived([target, until, &engine] {
          return eng::GameObject::Find(target) != nullptr || engine.RealtimeSinceStartup() >= until;
        });
        co_await arrived;
        if (!eng::GameObject::Find(c.target))
          throw ScriptError(at + "no active object \"" + c.target + "\" within " + eng::FormatNumber(c.seconds, "0.###") + " s");
        break;
      }
      case ScriptCommand::Kind::Quit:
        engine.Quit();
        co_return;
    }
  }
}

}  // namespace app
