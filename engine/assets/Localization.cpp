/*
 * Parses a JSON object of languages into one hash map of terms per language, and answers lookups
 * against the current language. LoadFile only reads the bytes; LoadJson does the checking and
 * builds the new tables in locals, which replace the members once the whole document has passed.
 * Translate, TranslateOrEmpty and IsTermText read the map of the current language, while HasTerm
 * searches them all. An empty text is stored but counts as no translation.
 */
#include "engine/assets/Localization.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace eng {

std::filesystem::path Localization::DefaultTermsFile(const std::filesystem::path& contentFolder) {
  return contentFolder / "Localization" / "terms.json";
}

void Localization::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("Localization: terms file {} cannot be opened", file.string()));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LoadJson(text, file.string());
}

void Localization::LoadJson(std::string_view json, std::string_view source) {
  nlohmann::ordered_json root;
  try {
    root = nlohmann::ordered_json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(fmt::format("Localization: {} is not valid JSON: {}", source, e.what()));
  }
  if (!root.is_object())
    throw std::runtime_error(fmt::format("Localization: {} must be an object of languages", source));

  // Filled aside from the members, so that a throw halfway through the loop leaves the earlier
  // languages and terms in place.
  std::vector<std::string> languages;
  std::map<std::string, Terms, std::less<>> terms;
  // ordered_json iterates in file order, where plain json would sort by name; languages_.front()
  // below relies on this to be the file's first language.
  for (const auto& [language, entries] : root.items()) {
    if (language.empty())
      throw std::runtime_error(fmt::format("Localization: {} has a language without a name", source));
    if (!entries.is_object())
      throw std::runtime_error(
          fmt::format("Localization: {}: language '{}' must be an object of terms", source, language));
    Terms& t = terms[language];
    for (const auto& [term, value] : entries.items()) {
      // A null term is left out of the map, so Translate finds nothing for it.
      if (value.is_null()) continue;
      if (!value.is_string())
        throw std::runtime_error(
            fmt::format("Localization: {}: '{}' of language '{}' must be a text", source, term, language));
      t.emplace(term, value.get<std::string>());
    }
    languages.push_back(language);
  }
  languages_ = std::move(languages);
  terms_ = std::move(terms);
  // Must follow the two moves, since HasLanguage reads the new list. With "Korean" current and a
  // file holding only "English", current_ becomes "English"; with an empty object it becomes
  // empty.
  if (!HasLanguage(current_)) current_ = languages_.empty() ? std::string() : languages_.front();
}

bool Localization::HasLanguage(std::string_view language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

void Localization::SetCurrentLanguage(const std::string& language) {
  if (!HasLanguage(language)) {
    std::string known;
    for (const auto& l : languages_) known += (known.empty() ? "" : ", ") + l;
    throw std::invalid_argument(fmt::format("Localization: unknown language '{}' (the terms have: {})", language,
                                            known.empty() ? "none" : known));
  }
  current_ = language;
}

std::optional<std::string> Localization::Translate(std::string_view termId) const {
  // Before any load current_ is empty, and LoadJson refuses a language with an empty name, so the
  // search fails and gives nullopt.
  auto lang = terms_.find(current_);
  if (lang == terms_.end()) return std::nullopt;
  auto it = lang->second.find(std::string(termId));
  if (it == lang->second.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

std::string Localization::TranslateOrEmpty(std::string_view termId) const { return Translate(termId).value_or(""); }

bool Localization::HasTerm(std::string_view termId) const {
  const std::string id(termId);
  return std::any_of(terms_.begin(), terms_.end(), [&](const auto& l) {
    auto it = l.second.find(id);
    return it != l.second.end() && !it->second.empty();
  });
}

bool Localization::IsTermText(std::string_view text) const {
  auto lang = terms_.find(current_);
  // Empty input is refused here because stored terms may be empty and would match it. The search
  // then compares the text with every term of the language in turn.
  if (text.empty() || lang == terms_.end()) return false;
  return std::any_of(lang->second.begin(), lang->second.end(), [&](const auto& term) { return term.second == text; });
}

}  // namespace eng
