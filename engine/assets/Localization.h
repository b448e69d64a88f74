#pragma once
// The localization runtime: translations of term ids ("Category/Term") per language and the
// current language. Terms come from a JSON file that maps each language to its terms:
//   { "English": { "Common/Common_OK": "OK" }, "Korean": { "Common/Common_OK": "확인" } }
// Languages keep the file's order; the first one is current until another is chosen.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Engine;

class Localization {
 public:
  Localization() = default;
  explicit Localization(Engine&) {}

  // content/Localization/terms.json
  static std::filesystem::path DefaultTermsFile(const std::filesystem::path& contentFolder);

  // Replaces every term with the file's. Throws std::runtime_error naming the file and what is
  // wrong (missing file, bad JSON, a language that is not an object, a term that is not a text);
  // the terms loaded before stay in place then. The current language is kept when the new terms
  // have it, else the first language becomes current.
  void LoadFile(const std::filesystem::path& file);
  void LoadJson(std::string_view json, std::string_view source = "terms");

  const std::vector<std::string>& Languages() const { return languages_; }
  bool HasLanguage(std::string_view language) const;
  // Empty before any terms are loaded.
  const std::string& CurrentLanguage() const { return current_; }
  // Throws std::invalid_argument naming the language and the languages there are.
  void SetCurrentLanguage(const std::string& language);

  // The term's text in the current language; nullopt when the term has no text there (missing,
  // null or empty). Nothing is cached: after a language switch the next call gives the new text.
  std::optional<std::string> Translate(std::string_view termId) const;
  // The same, with "" for a missing translation.
  std::string TranslateOrEmpty(std::string_view termId) const;
  // Whether any language has a text for the term.
  bool HasTerm(std::string_view termId) const;
  // Whether `text` is, as it stands, the text of some term in the current language.
  bool IsTermText(std::string_view text) const;

 private:
  using Terms = std::unordered_map<std::string, std::string>;
  std::vector<std::string> languages_;
  std::map<std::string, Terms, std::less<>> terms_;
  std::string current_;
};

}  // namespace eng
