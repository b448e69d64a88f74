/*
 * Turns column type texts into ColumnType values and cell texts into typed values. ParseTypeText
 * answers an unknown type with nothing, while the cell parsers throw CellError with a message
 * quoting the faulty text or saying that the cell is empty. Number reading and trimming are left
 * to NumberText. The functions share no changing state, so they can be called in any order.
 */
#include "game/data/CellRules.h"

#include <array>

namespace GameData {
namespace {

constexpr std::array<std::string_view, 10> kColumnEnums{
    "E_AccountBonusType", "E_BoostType", "E_EventType", "E_GameMode",      "E_ItemType",
    "E_MiniGameOpenType", "E_PriceType", "E_ResetType", "E_SlotEventType", "E_StoreCategory",
};

}  // namespace

bool CellRules::IsColumnEnum(std::string_view name) {
  for (auto known : kColumnEnums)
    if (known == name) return true;
  return false;
}

std::optional<ColumnType> CellRules::ParseTypeText(std::string_view t) {
  using K = ColumnType::Kind;
  if (t == "int" || t == "Int" || t == "Int32") return ColumnType{K::Int, {}};
  if (t == "float" || t == "Float") return ColumnType{K::Float, {}};
  if (t == "bool" || t == "Bool") return ColumnType{K::Bool, {}};
  if (t == "string" || t == "String") return ColumnType{K::String, {}};
  if (t == "list<int>" || t == "List<int>") return ColumnType{K::ListInt, {}};
  constexpr std::string_view kEnumPrefix = "Enum<";
  // The length test demands at least one character between the brackets, so "Enum<>" is refused.
  // For "Enum<E_ItemType>" the cut drops the five-character prefix and the closing bracket; a name
  // outside kColumnEnums falls through to nullopt.
  if (t.size() > kEnumPrefix.size() + 1 && t.substr(0, kEnumPrefix.size()) == kEnumPrefix && t.back() == '>') {
    std::string_view name = t.substr(kEnumPrefix.size(), t.size() - kEnumPrefix.size() - 1);
    if (IsColumnEnum(name)) return ColumnType{K::Enum, std::string(name)};
  }
  return std::nullopt;
}

int CellRules::ParseInt(std::string_view cell) {
  int value = 0;
  // Checked apart from the number test so that a blank cell gets its own message.
  if (NumberText::Trim(cell).empty()) throw CellError("the cell is empty; an int cell needs a whole number");
  if (!NumberText::TryParseInt(cell, value))
    throw CellError(fmt::format("\"{}\" is not a 32-bit whole number (int)", cell));
  return value;
}

float CellRules::ParseFloat(std::string_view cell) {
  float value = 0;
  if (NumberText::Trim(cell).empty()) throw CellError("the cell is empty; a float cell needs a number");
  if (!NumberText::TryParseFloat(cell, value)) throw CellError(fmt::format("\"{}\" is not a number (float)", cell));
  return value;
}

bool CellRules::ParseBool(std::string_view cell) {
  std::string_view text = NumberText::Trim(cell);
  if (text.empty()) throw CellError("the cell is empty; a bool cell needs true or false");
  // Text of another length, such as "yes" or "1", is false rather than an error; the test also
  // keeps the loop's indexing in range.
  if (text.size() != 4) return false;
  constexpr std::string_view kTrue = "true";
  // Setting bit 0x20 turns an ASCII capital into its small letter, so 'T' (0x54) compares as 't'
  // (0x74).
  for (size_t i = 0; i < 4; ++i)
    if ((text[i] | 0x20) != kTrue[i]) return false;
  return true;
}

std::vector<int> CellRules::ParseListInt(std::string_view cell) {
  if (NumberText::Trim(cell).empty())
    throw CellError("the cell is empty; a list<int> cell needs \"[]\" or \"[a,b,...]\"");
  // The text itself begins with "[" and ends with "]": no blanks outside the brackets.
  if (cell.size() < 2 || cell.front() != '[' || cell.back() != ']')
    throw CellError(fmt::format("\"{}\" is not a list: a list<int> cell begins with \"[\" and ends with \"]\"", cell));
  std::vector<int> values;
  std::string_view inner = cell.substr(1, cell.size() - 2);
  // "[]" must return here, because the loop takes at least one piece and would try to read an
  // empty one as a number.
  if (inner.empty()) return values;
  size_t start = 0;
  int item = 1;
  while (true) {
    // For "[4,7]" the comma at 1 ends piece "4", start moves to 2, and the missing next comma
    // makes "7" the last piece. A trailing comma still yields one more, empty piece.
    size_t comma = inner.find(',', start);
    std::string_view piece =
        inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int value = 0;
    if (!NumberText::TryParseInt(piece, value))
      throw CellError(fmt::format("\"{}\": item {} \"{}\" is not a 32-bit whole number", cell, item, piece));
    values.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
    ++item;
  }
  return values;
}

// Writes no blanks around the brackets, which ParseListInt requires, so its output reads back as
// the same list.
std::string CellRules::FormatListInt(const std::vector<int>& values) {
  std::string text = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(values[i]);
  }
  return text + "]";
}

}  // namespace GameData
