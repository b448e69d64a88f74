#pragma once
// A list wrapped so that its JSON form is {"list":[...]} (reel strips, pay tables, statistics).
// ListWrapperStruct is the same wrapper for value elements.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kestrom {

template <class T>
struct ListWrapper {
  ListWrapper() = default;
  explicit ListWrapper(std::vector<T> l) : list(std::move(l)) {}
  std::vector<T> list;

  std::string ToJson() const { return nlohmann::json{{"list", list}}.dump(); }
  // The wrapper read from text; none when the text is not such a wrapper. A missing "list" reads
  // as an empty list, as a missing field keeps its default.
  static std::optional<ListWrapper> FromJson(const std::string& text) {
    try {
      const auto j = nlohmann::json::parse(text);
      if (!j.is_object()) return std::nullopt;
      ListWrapper w;
      if (auto it = j.find("list"); it != j.end() && !it->is_null()) w.list = it->template get<std::vector<T>>();
      return w;
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
  }
};

template <class T>
struct ListWrapperStruct : ListWrapper<T> {
  ListWrapperStruct() = default;
  explicit ListWrapperStruct(std::vector<T> l) : ListWrapper<T>(std::move(l)) {}
  static std::optional<ListWrapperStruct> FromJson(const std::string& text) {
    auto w = ListWrapper<T>::FromJson(text);
    if (!w) return std::nullopt;
    return ListWrapperStruct(std::move(w->list));
  }
};

}  // namespace Kestrom
