#include "tests/game/layering/LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace layering {

const Rules::Folder* Rules::Find(const std::string& name) const {
  for (const Folder& f : folders)
    if (f.name == name) return &f;
  return nullptr;
}

bool Rules::Allows(const std::string& from, const std::string& to) const {
  if (from == to) return true;
  const Folder* a = Find(from);
  const Folder* b = Find(to);
  if (!a || !b) return false;
  if (a->layer != b->layer) return b->layer < a->layer;
  return b->order < a->order;
}

Rules ParseRules(const std::string& text) {
  Rules rules;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  int layer = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("layering rules line " + std::to_string(number) + ": " + why);
    };
    if (w[0] == "layer" || w[0] == "features") {
      if (w.size() < 2 || (w[0] == "layer" && w.size() != 2)) fail("expected \"" + w[0] + "\" and folder names");
      ++layer;
      for (size_t i = 1; i < w.size(); ++i) {
        if (rules.Find(w[i])) fail("folder " + w[i] + " is named twice");
        rules.folders.push_back({w[i], layer, static_cast<int>(i)});
      }
    } else if (w[0] == "pending") {
      if (w.size() != 4 || w[2] != "->") fail("expected \"pending <file> -> <folder>\"");
      rules.pending.push_back({w[1], w[3]});
    } else {
      fail("unknown rule \"" + w[0] + "\"");
    }
  }
  return rules;
}

Rules LoadRules(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the layering rules " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return ParseRules(text.str());
}

std::vector<std::string> Check(const Rules& rules, const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  const std::regex include(R"re(^\s*#\s*include\s*"game/([^/"]+)/[^"]*")re");
  std::set<std::string> messages;
  std::set<std::pair<std::string, std::string>> pendingUsed;
  const fs::path game = root / "game";
  if (!fs::is_directory(game)) return {"no folder " + game.string()};
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const fs::path relative = fs::relative(file, root);
    const std::string name = relative.generic_string();
    const std::string from = fs::relative(file, game).begin()->string();
    if (!rules.Find(from)) {
      messages.insert(name + ": the folder " + from + " has no place in the layering rules");
      continue;
    }
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = m[1].str();
      if (rules.Allows(from, to)) continue;
      const bool pending = std::any_of(rules.pending.begin(), rules.pending.end(),
                                       [&](const Rules::Pending& p) { return p.file == name && p.folder == to; });
      if (pending) {
        pendingUsed.insert({name, to});
        continue;
      }
      const std::string included = line.substr(line.find("game/"), line.rfind('"') - line.find("game/"));
      messages.insert(name + ":" + std::to_string(number) + " includes " + included + ": " + from +
                      (rules.Find(to) ? " may not include " + to : " includes the unknown folder " + to));
    }
  }
  for (const Rules::Pending& p : rules.pending)
    if (!pendingUsed.count({p.file, p.folder}))
      messages.insert("pending " + p.file + " -> " + p.folder + " matches no include any more: remove the line");
  return {messages.begin(), messages.end()};
}

}  // namespace layering
