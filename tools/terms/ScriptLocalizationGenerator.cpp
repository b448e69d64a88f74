// Writes the ScriptLocalization getters (game/core/ScriptLocalization.{h,cpp}) from the terms file.
//
//   script_localization_generator TERMS_JSON OUT_DIR [--skip CATEGORY]...
//
// The terms file holds one object per language, each mapping term ids ("Category/Term") to their
// translations. Every term id of any language gets a getter: one nested class per category, one
// getter per term, named after the term with each character that a name cannot hold (anything but
// letters, digits and "_") written as "_", and "_" in front of a leading digit. Categories given
// with --skip get none (their terms are looked up by id). The files are rewritten only when their
// text changes. Bad input (no category or term, two terms with one name) is an error naming the
// term ids, with exit code 1.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both spellings are kept because NameOf loses characters: the id is what gets looked up at run
// time, the getter is only its C++ name.
struct Term {
  std::string id;
  std::string getter;
};

// The id is the category as the terms file spells it. ReadTerms compares it to notice a second
// category that maps to the same class name.
struct Category {
  std::string id;
  std::map<std::string, Term> terms;  // by getter name
};

// Plain ASCII ranges rather than isalnum, so the locale has no say and no byte of a multi-byte
// character passes.
bool IsNameCharacter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// One "_" for each UTF-8 character that a name cannot hold.
std::string NameOf(const std::string& text) {
  // For example "2nd try" becomes "_2nd_try", and "Größe" becomes "Gr__e": the lead bytes of "ö"
  // and "ß" each give one "_" and their continuation bytes give nothing.
  std::string name;
  for (unsigned char c : text) {
    if (IsNameCharacter(c)) {
      name += static_cast<char>(c);
    } else if ((c & 0xC0) != 0x80) {  // not a continuation byte
      name += '_';
    }
  }
  if (!name.empty() && name.front() >= '0' && name.front() <= '9') name.insert(name.begin(), '_');
  return name;
}

// Turns a term id into a C++ string literal. Bytes from 0x80 up are copied as they are, so UTF-8
// text stays readable in the generated source.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      // Always three octal digits, the most such an escape can take, so a digit that follows in
      // the text is not drawn into it: a newline and then "1" give \0121, which reads back as
      // those two characters.
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Collects the ids of all languages, then groups them by category under their C++ names. The
// translations themselves are not looked at.
std::map<std::string, Category> ReadTerms(const fs::path& file, const std::set<std::string>& skipped) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  if (!document.is_object()) throw std::runtime_error(file.string() + ": expected an object of languages");
  // A set, so an id found in several languages counts once and the ids are handled in sorted
  // order, whichever language they came from.
  std::set<std::string> ids;
  for (auto language = document.begin(); language != document.end(); ++language) {
    if (!language->is_object())
      throw std::runtime_error(file.string() + ": language \"" + language.key() + "\" is not an object of terms");
    for (auto term = language->begin(); term != language->end(); ++term) ids.insert(term.key());
  }
  std::map<std::string, Category> categories;  // by class name
  for (const std::string& id : ids) {
    // The first slash splits the id, so "A/B/C" is term "B/C" of category "A", with the getter
    // B_C.
    const auto slash = id.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == id.size())
      throw std::runtime_error(file.string() + ": term \"" + id + "\" is not \"Category/Term\"");
    const std::string categoryId = id.substr(0, slash);
    // Comes after the format check, so a malformed id is an error in any case, but before the name
    // checks, so skipped categories may hold terms whose names clash.
    if (skipped.count(categoryId)) continue;
    Category& category = categories[NameOf(categoryId)];
    // An empty id marks an entry that operator[] has just created; categoryId cannot be empty, as
    // a slash at position 0 was refused above.
    if (category.id.empty()) category.id = categoryId;
    // "Main Menu" and "Main-Menu" both become Main_Menu and end here.
    if (category.id != categoryId)
      throw std::runtime_error(file.string() + ": the categories \"" + category.id + "\" and \"" + categoryId +
                               "\" would have the same class name");
    const std::string getter = NameOf(id.substr(slash + 1));
    // emplace leaves an existing entry alone, so on a clash `it` points to the earlier term and
    // the error can name both.
    auto [it, added] = category.terms.emplace(getter, Term{id, getter});
    if (!added)
      throw std::runtime_error(file.string() + ": the terms \"" + it->second.id + "\" and \"" + id +
                               "\" would have the same getter " + getter);
  }
  return categories;
}

// Declares the nested classes and getters in map order, so the same terms give the same text on
// each run. `source` only appears in the banner.
std::string Header(const std::map<std::string, Category>& categories, const std::string& source) {
  std::ostringstream out;
  out << "#pragma once\n"
         "// Generated from "
      << source
      << " by script_localization_generator: edit the terms file, not this one.\n"
         "// The game's localization terms as named getters: each returns the translation of its term id\n"
         "// (\"Category/Term\") in the current language, or an empty text when the term has none. Nothing\n"
         "// is cached, so a language switch shows in the next read. Placeholders (\"{0}\", \"{word}\") are\n"
         "// left for the caller.\n"
         "#include <string>\n"
         "#include <string_view>\n"
         "\n"
         "class ScriptLocalization {\n"
         " public:\n";
  for (const auto& [className, category] : categories) {
    out << "  class " << className << " {\n   public:\n";
    for (const auto& [getter, term] : category.terms) out << "    static std::string " << getter << "();\n";
    out << "  };\n";
  }
  // Translate can stay private: nested classes have access to the private members of the class
  // around them.
  out << "\n private:\n"
         "  static std::string Translate(std::string_view termId);\n"
         "};\n";
  return out.str();
}

// Defines what Header declares, so both must be given the same categories and spell the class and
// getter names alike.
std::string Source(const std::map<std::string, Category>& categories, const std::string& source) {
  std::ostringstream out;
  out << "// Generated from " << source
      << " by script_localization_generator: edit the terms file, not this one.\n"
         "#include \"game/core/ScriptLocalization.h\"\n"
         "\n"
         "#include \"engine/assets/Localization.h\"\n"
         "#include \"engine/core/Engine.h\"\n"
         "\n"
         "std::string ScriptLocalization::Translate(std::string_view termId) {\n"
         "  return eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(termId);\n"
         "}\n";
  for (const auto& [className, category] : categories) {
    out << "\n";
    for (const auto& [getter, term] : category.terms)
      out << "std::string ScriptLocalization::" << className << "::" << getter << "() { return Translate("
          << Literal(term.id) << "); }\n";
  }
  return out.str();
}

// Leaves an unchanged file untouched, so its timestamp stays and a build does not recompile what
// includes it. Reading and writing are both binary, so the comparison is byte for byte.
void WriteIfChanged(const fs::path& file, const std::string& text) {
  {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return;
    }
  }
  fs::create_directories(file.parent_path());
  // Written beside the target and renamed over it at the end, so a failed write leaves the old
  // file in place.
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // One check covers opening, writing and flushing, since a stream that failed earlier stays
    // failed. The block then closes the file before the rename.
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  fs::rename(temporary, file);
}

}  // namespace

int main(int argc, char** argv) {
  std::string terms, outDir;
  std::vector<std::string> skipped;
  CLI::App parser("Writes the ScriptLocalization getters from the terms file.", "script_localization_generator");
  parser.add_option("TERMS_JSON", terms, "the terms file")->required();
  parser.add_option("OUT_DIR", outDir, "where game/core/ScriptLocalization.{h,cpp} go")->required();
  // Each --skip takes exactly one value; otherwise a vector option would go on to swallow the
  // positional arguments after it.
  parser.add_option("--skip", skipped, "a category that gets no getters")->allow_extra_args(false);
  CLI11_PARSE(parser, argc, argv);
  try {
    // Reading and all checks on the terms finish before the first write, so bad input changes
    // neither file.
    const auto categories = ReadTerms(terms, std::set<std::string>(skipped.begin(), skipped.end()));
    // Only the file name goes into the banner, so calling the tool with another path to the same
    // file does not change the output.
    const std::string source = fs::path(terms).filename().string();
    const fs::path out = fs::path(outDir) / "game" / "core";
    WriteIfChanged(out / "ScriptLocalization.h", Header(categories, source));
    WriteIfChanged(out / "ScriptLocalization.cpp", Source(categories, source));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "script_localization_generator: %s\n", e.what());
    return 1;
  }
}
