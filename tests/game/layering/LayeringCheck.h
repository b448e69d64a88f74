#pragma once
// Reads the layering rules of the tree and checks every quoted include of a source tree against
// them: the top folders (which of engine/, sdk/, game/, app/ includes which), the order of the
// engine's modules, and the layers and features inside game/.
//
// Rules file lines ("#" starts a comment):
//   top <folder> <folder>...       a top folder and the top folders it may include besides
//                                  itself (a top folder without a line is not checked)
//   modules <module> <module>...   the engine's modules (folders of engine/), lowest first: a
//                                  module includes those before it on the line, never after
//   layer <folder>                 the next layer of game/ up (the first line is the bottom)
//   features <folder> <folder>...  the next layer of game/ up, holding several folders in their
//                                  order: a folder includes those before it on the line, never after
//   pending <file> -> <folder>     an existing arrow that breaks the rules, tolerated until it is
//                                  removed; a pending line that no longer matches is an error
// A game folder includes its own files and the folders of the layers below it.
#include <filesystem>
#include <string>
#include <vector>

namespace layering {

struct Rules {
  struct Folder {
    std::string name;
    int layer = 0;
    int order = 0;  // the place on its features line
  };
  struct Top {
    std::string name;
    std::vector<std::string> includes;  // the other top folders it may include
  };
  struct Pending {
    std::string file;  // relative to the tree root, e.g. "game/core/X.cpp"
    std::string folder;
  };
  std::vector<Folder> folders;
  std::vector<Top> tops;
  std::vector<std::string> modules;
  std::vector<Pending> pending;

  const Folder* Find(const std::string& name) const;
  const Top* FindTop(const std::string& name) const;
  // Whether a file in game folder `from` may include a file in game folder `to`.
  bool Allows(const std::string& from, const std::string& to) const;
  // Whether a file in top folder `from` may include a file in top folder `to`.
  bool TopAllows(const std::string& from, const std::string& to) const;
  // Whether a file in engine module `from` may include a file in module `to` (both listed).
  bool ModuleAllows(const std::string& from, const std::string& to) const;
};

// std::runtime_error naming the line for a line it cannot read.
Rules ParseRules(const std::string& text);
Rules LoadRules(const std::filesystem::path& file);

// One message per broken rule: a forbidden include ("game/core/A.cpp:12 includes
// game/ui/B.h: core may not include ui", "engine/ui/I.cpp:3 includes game/core/A.h: engine may
// not include game", "engine/core/C.cpp:2 includes engine/ui/I.h: the module core may not
// include ui"), an include of or from a game folder or engine module the rules do not name, and
// a pending line that matches no include any more. Sorted; empty when the tree keeps the rules.
std::vector<std::string> Check(const Rules& rules, const std::filesystem::path& root);

}  // namespace layering
