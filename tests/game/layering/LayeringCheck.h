#pragma once
// Reads the layering rules of game/ and checks every `#include "game/..."` of a source tree
// against them.
//
// Rules file lines ("#" starts a comment):
//   layer <folder>                 the next layer up (the first line is the bottom)
//   features <folder> <folder>...  the next layer up, holding several folders in their order: a
//                                  folder includes those before it on the line, never after
//   pending <file> -> <folder>     an existing arrow that breaks the rules, tolerated until it is
//                                  removed; a pending line that no longer matches is an error
// A folder includes its own files and the folders of the layers below it.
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
  struct Pending {
    std::string file;  // relative to the tree root, e.g. "game/core/X.cpp"
    std::string folder;
  };
  std::vector<Folder> folders;
  std::vector<Pending> pending;

  const Folder* Find(const std::string& name) const;
  // Whether a file in `from` may include a file in `to`.
  bool Allows(const std::string& from, const std::string& to) const;
};

// std::runtime_error naming the line for a line it cannot read.
Rules ParseRules(const std::string& text);
Rules LoadRules(const std::filesystem::path& file);

// One message per broken rule: a forbidden include ("game/core/A.cpp:12 includes
// game/ui/B.h: core may not include ui"), an include of or from a folder the rules do not name,
// and a pending line that matches no include any more. Sorted; empty when the tree keeps the rules.
std::vector<std::string> Check(const Rules& rules, const std::filesystem::path& root);

}  // namespace layering
