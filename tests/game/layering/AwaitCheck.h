#pragma once
// Finds awaited objects built inside their co_await expression. GCC 12 destroys some temporaries
// of a co_await full-expression twice (a lambda's closure, a braced temporary), and a chain of calls
// on a temporary builds one the reader does not see; every awaited object is therefore built into
// a named local first (`const eng::Tween pop = ...; co_await pop.AwaitCompletion();`).
//
// What the operand of a co_await may not hold (comments and literals are not read):
//   a lambda                 co_await eng::WaitUntil([ref] { return ref->Done(); })
//   a braced temporary       co_await Throw(key, {x, y, z})
//   a call on a call's result co_await eng::Tweens::Scale(t, 1.f, 0.2f).SetEase(e).AwaitCompletion()
#include <filesystem>
#include <string>
#include <vector>

namespace await_check {

// One message per offending co_await of one source text, "<name>:<line>: <what>".
std::vector<std::string> CheckText(const std::string& name, const std::string& text);

// Every .cpp and .h under the top folders of the tree (engine, sdk, game, app, tools, bench,
// tests), names relative to `root`, sorted; empty when every awaited object is named.
std::vector<std::string> Check(const std::filesystem::path& root);

}  // namespace await_check
