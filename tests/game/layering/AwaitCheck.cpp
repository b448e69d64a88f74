/*
 * Scans C++ source text for co_await operands that build an object in place, without parsing the
 * language. Check collects the files and hands each one's text to CheckText, which blanks out
 * comments and literals, finds each co_await, cuts out its operand and asks Offence what that
 * operand builds. The blanking keeps the text's length and line breaks, so an offset in the
 * cleaned text still gives the right line number in the original.
 */
#include "tests/game/layering/AwaitCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace await_check {

namespace fs = std::filesystem;

namespace {

// The cast matters: std::isalnum has undefined behaviour for a negative char, which a non-ASCII
// byte can be.
bool IsWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The text with comments and the insides of string and character literals turned into blanks
// (line breaks kept), so that only code is read.
std::string CodeOnly(const std::string& s) {
  std::string out = s;
  const size_t n = s.size();
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < n; ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  size_t i = 0;
  while (i < n) {
    if (s.compare(i, 2, "//") == 0) {
      const size_t end = std::min(s.find('\n', i), n);
      blank(i, end);
      i = end;
    } else if (s.compare(i, 2, "/*") == 0) {
      // The search starts two characters on, so the star of the opening mark cannot also serve as
      // the star of the closing one. A comment that never closes is blanked to the end of the
      // text.
      const size_t close = s.find("*/", i + 2);
      const size_t end = close == std::string::npos ? n : close + 2;
      blank(i, end);
      i = end;
    } else if (s[i] == '"' && i > 0 && s[i - 1] == 'R' && (i < 2 || !IsWord(s[i - 2]))) {
      const size_t open = s.find('(', i);
      if (open == std::string::npos) break;
      // A raw string ends only at its own delimiter, and backslashes mean nothing in it. For
      // R"x(a)x" the text between quote and bracket is x, so the end looked for is )x" and a plain
      // quote inside does not stop the scan.
      const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
      const size_t at = s.find(close, open);
      const size_t end = at == std::string::npos ? n : at + close.size();
      blank(i + 1, end - 1);
      i = end;
    } else if (s[i] == '"' || (s[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1])) &&
                                                  i + 1 < n && std::isxdigit(static_cast<unsigned char>(s[i + 1]))))) {
      // A quote between two digits is a digit separator (1'000), not a literal.
      const char quote = s[i];
      // A backslash skips two characters, so an escaped quote does not end the literal. A line
      // break does, which keeps an unmatched quote from swallowing the lines below it.
      size_t j = i + 1;
      while (j < n && s[j] != quote && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      blank(i + 1, j);
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// The end of the operand that starts at `from`: the first ; , ) ] or } outside brackets.
size_t OperandEnd(const std::string& code, size_t from) {
  // Separators count only at depth 0: in "Build(V{1, 2}), other" the comma between 1 and 2 is
  // passed over and the one after the bracket ends the operand.
  int depth = 0;
  for (size_t j = from; j < code.size(); ++j) {
    const char c = code[j];
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      // A closing bracket at depth 0 belongs to code around the await, as in "(co_await Count()) +
      // n", where the operand stops after "Count()".
      if (depth == 0) return j;
      --depth;
    } else if ((c == ';' || c == ',') && depth == 0) {
      return j;
    }
  }
  return code.size();
}

// Expects `open` to be the position of an `o`; returns the position of the `c` that balances it,
// or npos when the text ends first.
size_t Matching(const std::string& code, size_t open, char o, char c) {
  int depth = 0;
  for (size_t j = open; j < code.size(); ++j) {
    if (code[j] == o) ++depth;
    if (code[j] == c && --depth == 0) return j;
  }
  return std::string::npos;
}

size_t SkipBlanks(const std::string& code, size_t j) {
  while (j < code.size() && std::isspace(static_cast<unsigned char>(code[j]))) ++j;
  return j;
}

// What the operand builds that it may not, or empty.
std::string Offence(const std::string& op) {
  // Lambdas are looked for first, because a lambda's body has braces too and would otherwise be
  // reported as a braced temporary.
  for (size_t i = 0; i < op.size(); ++i) {
    if (op[i] != '[') continue;
    size_t before = i;
    while (before > 0 && std::isspace(static_cast<unsigned char>(op[before - 1]))) --before;
    // A bracket after a name, a call or another subscript, as in "popups[i]", indexes something
    // and cannot open a lambda.
    if (before > 0 && (IsWord(op[before - 1]) || op[before - 1] == ')' || op[before - 1] == ']')) continue;  // a subscript
    const size_t close = Matching(op, i, '[', ']');
    if (close == std::string::npos) break;
    const size_t next = SkipBlanks(op, close + 1);
    if (next < op.size() && (op[next] == '(' || op[next] == '{' || op[next] == '<' || op.compare(next, 2, "->") == 0 ||
                             op.compare(next, 7, "mutable") == 0))
      return "a lambda";
  }
  if (op.find('{') != std::string::npos) return "a braced temporary";
  for (size_t i = 0; i < op.size(); ++i) {
    if (op[i] != ')') continue;
    const size_t next = SkipBlanks(op, i + 1);
    // The character after the dot must begin a name, so the three dots of a pack expansion do not
    // match. Blanks before the dot are skipped, which catches chains broken over several lines. A
    // call through "->" passes.
    if (next + 1 < op.size() && op[next] == '.' && (IsWord(op[next + 1]) || std::isspace(static_cast<unsigned char>(op[next + 1]))))
      return "a call on a call's result";
  }
  return {};
}

}  // namespace

std::vector<std::string> CheckText(const std::string& name, const std::string& text) {
  const std::string code = CodeOnly(text);
  std::vector<std::string> problems;
  static const std::string kWord = "co_await";
  for (size_t at = code.find(kWord); at != std::string::npos; at = code.find(kWord, at + kWord.size())) {
    // Both neighbours are tested so that a longer identifier such as my_co_await is not taken for
    // the keyword.
    if ((at > 0 && IsWord(code[at - 1])) || (at + kWord.size() < code.size() && IsWord(code[at + kWord.size()])))
      continue;
    const size_t from = at + kWord.size();
    const std::string what = Offence(code.substr(from, OperandEnd(code, from) - from));
    if (what.empty()) continue;
    const long line = std::count(code.begin(), code.begin() + static_cast<long>(at), '\n') + 1;
    problems.push_back(name + ":" + std::to_string(line) + ": " + what +
                       " is built inside a co_await expression: build the awaited object into a named local first");
  }
  return problems;
}

std::vector<std::string> Check(const fs::path& root) {
  std::vector<fs::path> files;
  for (const char* top : {"engine", "sdk", "game", "app", "tools", "bench", "tests"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top))
      if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
        files.push_back(fs::relative(entry.path(), root));
  }
  // Directory iteration has no specified order; sorting makes the messages come out the same on
  // each run.
  std::sort(files.begin(), files.end());
  std::vector<std::string> problems;
  for (const fs::path& file : files) {
    std::ifstream in(root / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    for (std::string& p : CheckText(file.generic_string(), text.str())) problems.push_back(std::move(p));
  }
  return problems;
}

}  // namespace await_check
