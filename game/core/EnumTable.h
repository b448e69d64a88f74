#pragma once
// Name tables of the game's enumerations: every shared enumeration specialises EnumTable<E> with
// its members and their names, and gets text conversion and JSON conversion from here.
//
// Text form: the member name; a value that is no member is written as its decimal number.
// Parsing takes a member name (exact, or ignoring letter case when asked) or a decimal number.
// JSON form: the member name; reading also accepts a number, and an unknown name is an error
// that names the enumeration and the text.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// Specialised next to each enumeration:
//   template <> struct EnumTable<E_Foo> {
//     static constexpr std::string_view kTypeName = "E_Foo";
//     static constexpr std::array<EnumEntry<E_Foo>, N> kEntries{{...}};
//   };
template <class E>
struct EnumTable;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumTable<E>::kEntries;
  EnumTable<E>::kTypeName;
};

// Every member, in declaration order.
template <NamedEnum E>
constexpr const auto& EnumEntries() {
  return EnumTable<E>::kEntries;
}

// The member name, or empty when the value is no member.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  for (const auto& e : EnumTable<E>::kEntries)
    if (e.value == value) return e.name;
  return {};
}

template <NamedEnum E>
constexpr bool EnumIsDefined(E value) {
  return !EnumName(value).empty();
}

// The member name, or the decimal value when it is no member.
template <NamedEnum E>
std::string EnumToString(E value) {
  std::string_view name = EnumName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

namespace enum_table_detail {
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}
}  // namespace enum_table_detail

// A member name or a decimal number (any value of the underlying type, member or not);
// surrounding blanks are ignored. Nothing for anything else.
template <NamedEnum E>
std::optional<E> EnumTryParse(std::string_view text, bool ignoreCase = false) {
  using U = std::underlying_type_t<E>;
  text = enum_table_detail::Trim(text);
  if (text.empty()) return std::nullopt;
  for (const auto& e : EnumTable<E>::kEntries)
    if (ignoreCase ? enum_table_detail::EqualsIgnoreCase(e.name, text) : e.name == text) return e.value;
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  U number{};
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) return static_cast<E>(number);
  return std::nullopt;
}

// As EnumTryParse; std::invalid_argument naming the enumeration and the text otherwise.
template <NamedEnum E>
E EnumParse(std::string_view text, bool ignoreCase = false) {
  if (auto v = EnumTryParse<E>(text, ignoreCase)) return *v;
  throw std::invalid_argument("\"" + std::string(text) + "\" is not a value of " +
                              std::string(EnumTable<E>::kTypeName));
}

// JSON conversion, found by nlohmann through argument-dependent lookup (the enumerations are
// global); preferred over the library's default conversion by number.
template <NamedEnum E>
void to_json(nlohmann::json& j, const E& value) {
  std::string_view name = EnumName(value);
  if (!name.empty())
    j = std::string(name);
  else
    j = static_cast<std::underlying_type_t<E>>(value);
}

template <NamedEnum E>
void from_json(const nlohmann::json& j, E& value) {
  using U = std::underlying_type_t<E>;
  if (j.is_string()) {
    const auto& text = j.get_ref<const std::string&>();
    auto parsed = EnumTryParse<E>(text);
    if (!parsed)
      throw std::invalid_argument("\"" + text + "\" is not a value of " + std::string(EnumTable<E>::kTypeName));
    value = *parsed;
  } else if (j.is_number_integer()) {
    value = static_cast<E>(j.get<U>());
  } else {
    throw std::invalid_argument(std::string(EnumTable<E>::kTypeName) + " expects a name or a number, not " +
                                std::string(j.type_name()));
  }
}
