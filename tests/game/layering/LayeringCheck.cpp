/*
 * Checks the quoted includes of a source tree against a small text file of layering rules.
 * ParseRules turns the text into folder ranks, include lists for top folders, an ordered module
 * list and a list of pending exceptions. Check then has a Checker walk the game folder and the
 * listed top folders, gathering messages in a sorted set. Finish must come last: it reports the
 * pending exceptions that neither walk made use of.
 */
#include "tests/game/layering/LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace layering {

namespace fs = std::filesystem;

// The pointer refers into the `folders` vector, so adding a folder can invalidate it.
const Rules::Folder* Rules::Find(const std::string& name) const {
  for (const Folder& f : folders)
    if (f.name == name) return &f;
  return nullptr;
}

const Rules::Top* Rules::FindTop(const std::string& name) const {
  for (const Top& t : tops)
    if (t.name == name) return &t;
  return nullptr;
}

// Lower ranks may be included by higher ones, never the reverse. With the rules "layer core" and
// then "features hud shop", core is layer 1 and the other two share layer 2 with orders 1 and 2:
// shop may include hud and core, while hud may include core but not shop. A folder missing from
// the rules is refused unless both names are equal.
bool Rules::Allows(const std::string& from, const std::string& to) const {
  if (from == to) return true;
  const Folder* a = Find(from);
  const Folder* b = Find(to);
  if (!a || !b) return false;
  if (a->layer != b->layer) return b->layer < a->layer;
  return b->order < a->order;
}

// A top folder without a rule of its own may include anything; one with a rule is held to itself
// and the folders listed there.
bool Rules::TopAllows(const std::string& from, const std::string& to) const {
  if (from == to) return true;
  const Top* top = FindTop(from);
  return !top || std::find(top->includes.begin(), top->includes.end(), to) != top->includes.end();
}

// Modules are listed lowest first, so a module may include itself and those named before it. A
// name not in the list is refused on either side.
bool Rules::ModuleAllows(const std::string& from, const std::string& to) const {
  const auto a = std::find(modules.begin(), modules.end(), from);
  const auto b = std::find(modules.begin(), modules.end(), to);
  return a != modules.end() && b != modules.end() && b <= a;
}

Rules ParseRules(const std::string& text) {
  Rules rules;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  int layer = 0;
  while (std::getline(in, line)) {
    ++number;
    // A hash starts a comment anywhere on the line; what is left may be empty and is then skipped.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("layering rules line " + std::to_string(number) + ": " + why);
    };
    if (w[0] == "layer" || w[0] == "features") {
      // A "layer" line takes exactly one folder, a "features" line one or more. Either opens a new
      // layer, so the order of lines in the rules file is itself part of the rules.
      if (w.size() < 2 || (w[0] == "layer" && w.size() != 2)) fail("expected \"" + w[0] + "\" and folder names");
      ++layer;
      for (size_t i = 1; i < w.size(); ++i) {
        if (rules.Find(w[i])) fail("folder " + w[i] + " is named twice");
        rules.folders.push_back({w[i], layer, static_cast<int>(i)});
      }
    } else if (w[0] == "top") {
      if (w.size() < 2) fail("expected \"top\" and folder names");
      if (rules.FindTop(w[1])) fail("top folder " + w[1] + " is named twice");
      // The list may be empty: "top engine" alone lets engine include no other folder of the tree.
      rules.tops.push_back({w[1], {w.begin() + 2, w.end()}});
    } else if (w[0] == "modules") {
      if (w.size() < 2) fail("expected \"modules\" and module names");
      if (!rules.modules.empty()) fail("the modules are listed twice");
      rules.modules.assign(w.begin() + 1, w.end());
      for (size_t i = 0; i < rules.modules.size(); ++i)
        if (std::count(rules.modules.begin(), rules.modules.end(), rules.modules[i]) > 1)
          fail("module " + rules.modules[i] + " is named twice");
    } else if (w[0] == "pending") {
      // Words are split at blanks, so the arrow needs a space on both sides to count as a word of
      // its own.
      if (w.size() != 4 || w[2] != "->") fail("expected \"pending <file> -> <folder>\"");
      rules.pending.push_back({w[1], w[3]});
    } else {
      fail("unknown rule \"" + w[0] + "\"");
    }
  }
  return rules;
}

// An unreadable file throws instead of giving empty rules, which would leave the top folders
// unchecked.
Rules LoadRules(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the layering rules " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return ParseRules(text.str());
}

namespace {

// The .h and .cpp files below `folder`, sorted.
std::vector<fs::path> SourceFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The first folder of a path relative to `base`.
std::string FirstFolder(const fs::path& file, const fs::path& base) {
  // For a file lying directly in `base` this is the file's own name, not a folder.
  return fs::relative(file, base).begin()->string();
}

class Checker {
 public:
  Checker(const Rules& rules, const fs::path& root) : rules_(rules), root_(root) {}

  void CheckGame() {
    const fs::path game = root_ / "game";
    if (!fs::is_directory(game)) {
      messages_.insert("no folder " + game.string());
      return;
    }
    for (const fs::path& file : SourceFiles(game)) {
      const std::string from = FirstFolder(file, game);
      // A file in an unranked folder gets one message and its includes are not examined, as there
      // is no rank to compare them with.
      if (!rules_.Find(from)) {
        messages_.insert(Name(file) + ": the folder " + from + " has no place in the layering rules");
        continue;
      }
      ForEachInclude(file, [&](int number, const std::string& included) {
        if (included.rfind("game/", 0) != 0) return;
        const std::string to = Segment(included, 1);
        // The order matters: IsPending is asked only once the rules have refused the include. An
        // exception for something now allowed is therefore never marked as used, and Finish
        // reports it.
        if (to.empty() || rules_.Allows(from, to) || IsPending(file, to)) return;
        Report(file, number, included,
               from + (rules_.Find(to) ? " may not include " + to : " includes the unknown folder " + to));
      });
    }
  }

  void CheckTops() {
    for (const Rules::Top& top : rules_.tops) {
      if (!fs::is_directory(root_ / top.name)) continue;
      for (const fs::path& file : SourceFiles(root_ / top.name)) {
        const std::string module = top.name == "engine" ? FirstFolder(file, root_ / "engine") : std::string();
        // Files directly in engine belong to no module, so they skip the module rules but still
        // face the top folder rules. Without a "modules" line the module check is off altogether.
        const bool checkModules =
            top.name == "engine" && !rules_.modules.empty() && file.parent_path() != root_ / "engine";
        if (checkModules && std::find(rules_.modules.begin(), rules_.modules.end(), module) == rules_.modules.end()) {
          messages_.insert(Name(file) + ": the module " + module + " has no place in the layering rules");
          continue;
        }
        ForEachInclude(file, [&](int number, const std::string& included) {
          const std::string to = Segment(included, 0);
          // Includes of outside libraries, such as gtest/gtest.h, end here unless the tree has a
          // top folder of the same name.
          if (to.empty() || !fs::is_directory(root_ / to)) return;  // not a folder of the tree
          if (!rules_.TopAllows(top.name, to)) {
            // A refused top folder settles the include, so the module rules are not applied to it
            // as well. The exception looked up here names a top folder; the one further down names
            // a module.
            if (!IsPending(file, to)) Report(file, number, included, top.name + " may not include " + to);
            return;
          }
          if (!checkModules || to != "engine") return;
          const std::string toModule = Segment(included, 1);
          if (toModule.empty() || rules_.ModuleAllows(module, toModule) || IsPending(file, toModule)) return;
          const bool known = std::find(rules_.modules.begin(), rules_.modules.end(), toModule) != rules_.modules.end();
          Report(file, number, included,
                 known ? "the module " + module + " may not include " + toModule
                       : "the module " + module + " includes the unknown module " + toModule);
        });
      }
    }
  }

  std::vector<std::string> Finish() {
    // Keeps the exception list from going stale: once the include it covers is gone or permitted,
    // the leftover line becomes a message itself.
    for (const Rules::Pending& p : rules_.pending)
      if (!pendingUsed_.count({p.file, p.folder}))
        messages_.insert("pending " + p.file + " -> " + p.folder + " matches no include any more: remove the line");
    return {messages_.begin(), messages_.end()};
  }

 private:
  std::string Name(const fs::path& file) const { return fs::relative(file, root_).generic_string(); }

  // Calls `visit(line number, included path)` for every quoted include of the file.
  template <class Visit>
  void ForEachInclude(const fs::path& file, Visit visit) const {
    // Only the quoted form matches, so includes in angle brackets are not checked.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]*)")re");
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (line.find("include") == std::string::npos) continue;  // the regex is slow; most lines are not includes
      std::smatch m;
      if (std::regex_search(line, m, include)) visit(number, m[1].str());
    }
  }

  // The n-th folder of an included path ("" when the path has no such folder).
  static std::string Segment(const std::string& included, int n) {
    std::vector<std::string> parts;
    std::istringstream in(included);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    // The last part is the file name and never counts as a folder. "game/hud/Card.h" has three
    // parts, so n = 1 gives "hud" and n = 2 gives nothing; "game/Card.h" gives nothing for n = 1.
    return static_cast<int>(parts.size()) > n + 1 ? parts[static_cast<size_t>(n)] : std::string();
  }

  // Not a plain query: a match is also recorded as used, which Finish relies on. The file must be
  // written in the rules relative to the root with forward slashes, since that is how Name spells
  // it.
  bool IsPending(const fs::path& file, const std::string& to) {
    const std::string name = Name(file);
    const bool pending = std::any_of(rules_.pending.begin(), rules_.pending.end(),
                                     [&](const Rules::Pending& p) { return p.file == name && p.folder == to; });
    if (pending) pendingUsed_.insert({name, to});
    return pending;
  }

  void Report(const fs::path& file, int number, const std::string& included, const std::string& why) {
    messages_.insert(Name(file) + ":" + std::to_string(number) + " includes " + included + ": " + why);
  }

  const Rules& rules_;
  fs::path root_;
  std::set<std::string> messages_;
  std::set<std::pair<std::string, std::string>> pendingUsed_;
};

}  // namespace

std::vector<std::string> Check(const Rules& rules, const fs::path& root) {
  Checker checker(rules, root);
  checker.CheckGame();
  checker.CheckTops();
  return checker.Finish();
}

}  // namespace layering
