#pragma once
// The cell rules of the data file: which column type texts exist, which field types they fill,
// how a cell text reads as a value and how a value is written back as a cell text.
//
//   "int" "Int" "Int32"   32-bit whole number: optional sign, digits, blanks around
//   "float" "Float"       single-precision number: "." decimal point, "," group separator,
//                         optional sign and exponent, blanks around
//   "bool" "Bool"         true for "true" in any letter case (blanks around), false for any other
//                         text; an empty cell is an error
//   "string" "String"     the text as it stands
//   "list<int>" "List<int>"  "[]" or "[a,b,...]": the text begins with "[" and ends with "]",
//                         each item a whole number with blanks around allowed
//   "Enum<" name ">"      a member name of the game enumeration `name` in its exact letter case,
//                         or a member's number
#include "game/core/EnumTable.h"
#include "game/data/NumberText.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace GameData {

struct ColumnType {
  enum class Kind { Int, Float, Bool, String, ListInt, Enum };
  Kind kind = Kind::String;
  std::string enumName;
};

class CellRules {
 public:
  // A cell that does not read by its column's rule; the message names the cell text.
  class CellError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The enumerations that may head a column.
  static bool IsColumnEnum(std::string_view name);
  // The type named by a type text, or nothing for a text outside the rules above.
  static std::optional<ColumnType> ParseTypeText(std::string_view typeText);

  static int ParseInt(std::string_view cell);
  static float ParseFloat(std::string_view cell);
  static bool ParseBool(std::string_view cell);
  static std::vector<int> ParseListInt(std::string_view cell);

  template <class T>
  static constexpr bool kIsList = std::is_same_v<T, std::vector<int>>;

  // Whether a column of that type fills a field of type T.
  template <class T>
  static bool Fits(const ColumnType& type) {
    using K = ColumnType::Kind;
    if constexpr (std::is_same_v<T, int>)
      return type.kind == K::Int;
    else if constexpr (std::is_same_v<T, float>)
      return type.kind == K::Float;
    else if constexpr (std::is_same_v<T, bool>)
      return type.kind == K::Bool;
    else if constexpr (std::is_same_v<T, std::string>)
      return type.kind == K::String;
    else if constexpr (kIsList<T>)
      return type.kind == K::ListInt;
    else if constexpr (NamedEnum<T>)
      return type.kind == K::Enum && type.enumName == EnumTable<T>::kTypeName;
    else
      static_assert(sizeof(T) == 0, "no cell rule for this field type");
  }

  // The type text written for a field of type T.
  template <class T>
  static std::string TypeText() {
    if constexpr (std::is_same_v<T, int>)
      return "int";
    else if constexpr (std::is_same_v<T, float>)
      return "float";
    else if constexpr (std::is_same_v<T, bool>)
      return "bool";
    else if constexpr (std::is_same_v<T, std::string>)
      return "string";
    else if constexpr (kIsList<T>)
      return "list<int>";
    else if constexpr (NamedEnum<T>)
      return "Enum<" + std::string(EnumTable<T>::kTypeName) + ">";
    else
      static_assert(sizeof(T) == 0, "no cell rule for this field type");
  }

  template <class T>
  static T Parse(std::string_view cell) {
    if constexpr (std::is_same_v<T, int>)
      return ParseInt(cell);
    else if constexpr (std::is_same_v<T, float>)
      return ParseFloat(cell);
    else if constexpr (std::is_same_v<T, bool>)
      return ParseBool(cell);
    else if constexpr (std::is_same_v<T, std::string>)
      return std::string(cell);
    else if constexpr (kIsList<T>)
      return ParseListInt(cell);
    else if constexpr (NamedEnum<T>)
      return ParseEnum<T>(cell);
    else
      static_assert(sizeof(T) == 0, "no cell rule for this field type");
  }

  template <NamedEnum E>
  static E ParseEnum(std::string_view cell) {
    std::string_view text = NumberText::Trim(cell);
    for (const auto& entry : EnumEntries<E>())
      if (entry.name == text) return entry.value;
    int number = 0;
    if (NumberText::TryParseInt(text, number) && EnumIsDefined(static_cast<E>(number))) return static_cast<E>(number);
    throw CellError(fmt::format("\"{}\" is not a member of {} (a member name in its exact letter case, or its number)",
                                cell, EnumTable<E>::kTypeName));
  }

  // The cell text of a value: the reverse of the rules (an enumeration as its member name).
  template <class T>
  static std::string Format(const T& value) {
    if constexpr (std::is_same_v<T, int>)
      return std::to_string(value);
    else if constexpr (std::is_same_v<T, float>)
      return NumberText::FormatFloat(value);
    else if constexpr (std::is_same_v<T, bool>)
      return value ? "True" : "False";
    else if constexpr (std::is_same_v<T, std::string>)
      return value;
    else if constexpr (kIsList<T>)
      return FormatListInt(value);
    else if constexpr (NamedEnum<T>)
      return EnumToString(value);
    else
      static_assert(sizeof(T) == 0, "no cell rule for this field type");
  }

  static std::string FormatListInt(const std::vector<int>& values);
};

}  // namespace GameData
