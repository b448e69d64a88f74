/*
 * Converts balancing parameters between text and BalancingParameters, and reads them from a Config
 * sheet or from a file of "name = value" lines. The Fields table ties each field name to its
 * configuration key; both readers use it to resolve a name and then hand the value to Set, while
 * Get turns a field back into text. Set reports a bad value as std::invalid_argument, and the
 * readers turn that into a std::runtime_error with the source and line. They write straight into
 * the caller's object: fields that are not mentioned keep their values, and those set before an
 * error stay set.
 */
#include "app/balance-sim/ParameterSource.h"

#include "engine/datafile/SheetFiles.h"
#include "engine/time/NumberFormat.h"
#include "game/data/ConfigHelper.h"
#include "game/data/NumberText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace BalancingTool {

namespace {

struct FieldInfo {
  const char* name;
  // Empty for a field that has no configuration key; a Config sheet cannot set such a field.
  const char* configKey;
};

// The order here is the order of FieldNames. A new field needs an entry here and a branch in both
// Set and Get: with the entry alone its name is recognised, but Set and Get throw "unknown
// parameter" for it.
const std::vector<FieldInfo>& Fields() {
  static const std::vector<FieldInfo> fields = {
      {"totalStages", ""},
      {"stageStartFloorCount", "Balance_Stage_Start_Floor_Count"},
      {"stageFloorIncrement", "Balance_Stage_Floor_Increment"},
      {"stageMaxFloorCount", "Balance_Stage_Max_Floor_Count"},
      {"baseAttack", "Balance_Base_Attack"},
      {"baseCoinPerHit", "Balance_Base_Coin_Per_Hit"},
      {"coinRate", "Balance_Coin_Rate"},
      {"baseHpMultiplier", "Balance_Stage_HP_Multiplier"},
      {"hpGrowthRate", "Balance_Floor_HP_Growth_Rate"},
      {"cardCount", "Balance_Card_Count"},
      {"maxLevelPerCard", "Balance_Card_Max_Level"},
      {"baseAttackGrowthFlat", "Balance_Base_Attack_Growth_Flat"},
      {"baseAttackGrowthPerStage", "Balance_Base_Attack_Growth_Per_Stage"},
      {"cardAttackMultiplier", "Balance_Card_Attack_Multiplier"},
      {"unlimitedAttackMultiplier", "Balance_Unlimited_Attack_Multiplier"},
      {"cardCostFlat", "Balance_Card_Cost_Flat"},
      {"cardCostPerAttack", "Balance_Card_Cost_Per_Attack"},
      {"cardCostGrowth", "Balance_Card_Cost_Growth_Rate"},
      {"useStarterDiscount", "Balance_Starter_Discount_Enabled"},
      {"starterDiscountMultiplier", "Balance_Starter_Discount_Multiplier"},
      {"useCardMultipliers", "Balance_Card_Multipliers_Enabled"},
      {"cardCostMultipliers", "Balance_Card_Multipliers"},
      {"unlimitedCostFlat", "Balance_Unlimited_Cost_Flat"},
      {"unlimitedCostPerAttack", "Balance_Unlimited_Cost_Per_Attack"},
      {"unlimitedCostGrowth", "Balance_Unlimited_Cost_Growth_Rate"},
      {"useInfinitePenalty", "Balance_Unlimited_Penalty_Enabled"},
      {"infinitePenaltySigma", "Balance_Unlimited_Penalty_Sigma"},
  };
  return fields;
}

// Being [[noreturn]], it lets ParseBool end with this call instead of a return value. The
// exception type matters: the readers catch std::invalid_argument to add the file and line.
[[noreturn]] void Bad(std::string_view field, std::string_view text, const char* expected) {
  throw std::invalid_argument("parameter " + std::string(field) + ": '" + std::string(text) + "' is not " + expected);
}

int ParseInt(std::string_view field, std::string_view text) {
  int value = 0;
  if (!GameData::NumberText::TryParseInt(text, value)) Bad(field, text, "a whole number");
  return value;
}

float ParseFloat(std::string_view field, std::string_view text) {
  float value = 0;
  if (!GameData::NumberText::TryParseFloat(text, value)) Bad(field, text, "a number");
  return value;
}

// Surrounding space and letter case do not matter, so "TRUE" and " 1 " are both true, but "yes" is
// an error. The message quotes the text as it was given, not the lowered copy.
bool ParseBool(std::string_view field, std::string_view text) {
  std::string lower(GameData::NumberText::Trim(text));
  // The unsigned char parameter is needed because std::tolower is undefined for negative values,
  // which a plain char can hold for bytes outside ASCII.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  Bad(field, text, "true or false");
}

// Blank text gives an empty list, which leaves every card without a multiplier of its own. One
// item that is not a number rejects the whole list.
std::vector<float> ParseList(std::string_view field, std::string_view text) {
  std::vector<float> out;
  if (GameData::NumberText::Trim(text).empty()) return out;
  for (std::string_view item : GameData::ConfigHelper::SplitList(text)) {
    // A blank item is dropped rather than read as 0 or 1, so the items after it move up one place,
    // and the simulator matches multipliers to cards by place.
    if (GameData::NumberText::Trim(item).empty()) continue;
    out.push_back(ParseFloat(field, item));
  }
  return out;
}

std::string Text(float v) { return eng::FormatNumber(v, "G"); }

}  // namespace

// Built once, on the first call, by the lambda that is run in place; the returned reference stays
// valid until the program ends.
const std::vector<std::string>& ParameterSource::FieldNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const FieldInfo& f : Fields()) out.emplace_back(f.name);
    return out;
  }();
  return names;
}

// The result is empty both for an unknown name and for a field without a key, such as totalStages,
// so it cannot serve to test whether a name exists.
std::string ParameterSource::ConfigKeyOf(std::string_view fieldName) {
  for (const FieldInfo& f : Fields())
    if (fieldName == f.name) return f.configKey;
  return {};
}

std::string ParameterSource::FieldOfConfigKey(std::string_view configKey) {
  // Without this test an empty key would match the empty entry of totalStages, and a sheet row
  // with a blank key would set the number of stages.
  if (configKey.empty()) return {};
  for (const FieldInfo& f : Fields())
    if (configKey == f.configKey) return f.name;
  return {};
}

// Names must match exactly, including case; configuration keys are not accepted here and have to
// be resolved first. The text is parsed before the field is assigned, so a bad value leaves the
// parameters as they were.
void ParameterSource::Set(BalancingParameters& p, std::string_view name, std::string_view text) {
  // Each helper binds the field by reference and takes the name and text from the call, so a
  // branch below only picks the field and its type. A helper returns void, and returning its call
  // ends Set.
  auto i = [&](int& field) { field = ParseInt(name, text); };
  auto f = [&](float& field) { field = ParseFloat(name, text); };
  auto b = [&](bool& field) { field = ParseBool(name, text); };
  if (name == "totalStages") return i(p.totalStages);
  if (name == "stageStartFloorCount") return i(p.stageStartFloorCount);
  if (name == "stageFloorIncrement") return i(p.stageFloorIncrement);
  if (name == "stageMaxFloorCount") return i(p.stageMaxFloorCount);
  if (name == "baseAttack") return f(p.baseAttack);
  if (name == "baseCoinPerHit") return f(p.baseCoinPerHit);
  if (name == "coinRate") return f(p.coinRate);
  if (name == "baseHpMultiplier") return f(p.baseHpMultiplier);
  if (name == "hpGrowthRate") return f(p.hpGrowthRate);
  if (name == "cardCount") return i(p.cardCount);
  if (name == "maxLevelPerCard") return i(p.maxLevelPerCard);
  if (name == "baseAttackGrowthFlat") return f(p.baseAttackGrowthFlat);
  if (name == "baseAttackGrowthPerStage") return f(p.baseAttackGrowthPerStage);
  if (name == "cardAttackMultiplier") return f(p.cardAttackMultiplier);
  if (name == "unlimitedAttackMultiplier") return f(p.unlimitedAttackMultiplier);
  if (name == "cardCostFlat") return f(p.cardCostFlat);
  if (name == "cardCostPerAttack") return f(p.cardCostPerAttack);
  if (name == "cardCostGrowth") return f(p.cardCostGrowth);
  if (name == "useStarterDiscount") return b(p.useStarterDiscount);
  if (name == "starterDiscountMultiplier") return f(p.starterDiscountMultiplier);
  if (name == "useCardMultipliers") return b(p.useCardMultipliers);
  if (name == "cardCostMultipliers") {
    // The new list replaces the old one; nothing is appended.
    p.cardCostMultipliers = ParseList(name, text);
    return;
  }
  if (name == "unlimitedCostFlat") return f(p.unlimitedCostFlat);
  if (name == "unlimitedCostPerAttack") return f(p.unlimitedCostPerAttack);
  if (name == "unlimitedCostGrowth") return f(p.unlimitedCostGrowth);
  if (name == "useInfinitePenalty") return b(p.useInfinitePenalty);
  if (name == "infinitePenaltySigma") return f(p.infinitePenaltySigma);
  // The same exception type as for a bad value, so one handler in a caller covers both.
  throw std::invalid_argument("unknown parameter '" + std::string(name) + "'");
}

// The counterpart of Set with the same names. Booleans come out as "true" or "false", which
// ParseBool reads back.
std::string ParameterSource::Get(const BalancingParameters& p, std::string_view name) {
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  if (name == "totalStages") return std::to_string(p.totalStages);
  if (name == "stageStartFloorCount") return std::to_string(p.stageStartFloorCount);
  if (name == "stageFloorIncrement") return std::to_string(p.stageFloorIncrement);
  if (name == "stageMaxFloorCount") return std::to_string(p.stageMaxFloorCount);
  if (name == "baseAttack") return Text(p.baseAttack);
  if (name == "baseCoinPerHit") return Text(p.baseCoinPerHit);
  if (name == "coinRate") return Text(p.coinRate);
  if (name == "baseHpMultiplier") return Text(p.baseHpMultiplier);
  if (name == "hpGrowthRate") return Text(p.hpGrowthRate);
  if (name == "cardCount") return std::to_string(p.cardCount);
  if (name == "maxLevelPerCard") return std::to_string(p.maxLevelPerCard);
  if (name == "baseAttackGrowthFlat") return Text(p.baseAttackGrowthFlat);
  if (name == "baseAttackGrowthPerStage") return Text(p.baseAttackGrowthPerStage);
  if (name == "cardAttackMultiplier") return Text(p.cardAttackMultiplier);
  if (name == "unlimitedAttackMultiplier") return Text(p.unlimitedAttackMultiplier);
  if (name == "cardCostFlat") return Text(p.cardCostFlat);
  if (name == "cardCostPerAttack") return Text(p.cardCostPerAttack);
  if (name == "cardCostGrowth") return Text(p.cardCostGrowth);
  if (name == "useStarterDiscount") return b(p.useStarterDiscount);
  if (name == "starterDiscountMultiplier") return Text(p.starterDiscountMultiplier);
  if (name == "useCardMultipliers") return b(p.useCardMultipliers);
  if (name == "cardCostMultipliers") {
    // Written in brackets with commas between the items and no spaces; an empty list gives "[]".
    std::string out = "[";
    for (size_t k = 0; k < p.cardCostMultipliers.size(); ++k) {
      if (k) out += ',';
      out += Text(p.cardCostMultipliers[k]);
    }
    return out + "]";
  }
  if (name == "unlimitedCostFlat") return Text(p.unlimitedCostFlat);
  if (name == "unlimitedCostPerAttack") return Text(p.unlimitedCostPerAttack);
  if (name == "unlimitedCostGrowth") return Text(p.unlimitedCostGrowth);
  if (name == "useInfinitePenalty") return b(p.useInfinitePenalty);
  if (name == "infinitePenaltySigma") return Text(p.infinitePenaltySigma);
  throw std::invalid_argument("unknown parameter '" + std::string(name) + "'");
}

}  // namespace BalancingTool

namespace BalancingTool {

namespace {
// Lets a parameter file use either spelling: "baseAttack" and "Balance_Base_Attack" both resolve
// to baseAttack. The result is empty when neither matches, and also for an empty name.
std::string FieldFor(std::string_view name) {
  for (const std::string& field : ParameterSource::FieldNames())
    if (field == name) return field;
  return ParameterSource::FieldOfConfigKey(name);
}
}  // namespace

// Returns the names of the fields it set, in the order of their rows, so the caller can tell which
// ones the sheet did not supply.
std::vector<std::string> ParameterSource::ReadConfigSheet(const std::filesystem::path& file,
                                                          BalancingParameters& parameters) {
  eng::SheetFiles::Lines lines;
  const nlohmann::ordered_json sheet = eng::SheetFiles::ReadSheet(file, &lines);
  // These point into the sheet above, which has to outlive them; null means the column was not
  // found.
  const nlohmann::ordered_json* keys = nullptr;
  const nlohmann::ordered_json* values = nullptr;
  for (auto it = sheet.begin(); it != sheet.end(); ++it) {
    const std::string header = it.key();
    // Only the part before a colon counts, so "key:string" and "key" name the same column. Without
    // a colon find returns npos and substr takes the whole header. If two headers give the same
    // name, the later column is used.
    const std::string name(GameData::NumberText::Trim(std::string_view(header).substr(0, header.find(':'))));
    if (name == "key") keys = &it.value();
    if (name == "value") values = &it.value();
  }
  if (!keys || !values) throw std::runtime_error(file.string() + ": a Config sheet needs the columns key and value");
  std::vector<std::string> set;
  for (size_t row = 0; row < keys->size(); ++row) {
    const std::string key((*keys)[row].get<std::string>());
    const std::string field = FieldOfConfigKey(GameData::NumberText::Trim(key));
    // Rows with keys outside the table are passed over silently, unlike in a parameter file, where
    // an unknown name is an error.
    if (field.empty() || std::find(set.begin(), set.end(), field) != set.end()) continue;  // the first row wins
    try {
      Set(parameters, field, (*values)[row].get<std::string>());
    } catch (const std::invalid_argument& e) {
      const int line = row < lines.rows.size() ? lines.rows[row] : 0;
      throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + key + ": " + e.what());
    }
    // Reached only when Set succeeded. A bad first row therefore stops the read with an error; a
    // later row with the same key never stands in for it.
    set.push_back(field);
  }
  return set;
}

// Only opening and reading happen here. The path goes along as the source name, so errors in the
// text point to this file. An empty file changes nothing.
void ParameterSource::ReadParameterFile(const std::filesystem::path& file, BalancingParameters& parameters) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the parameter file " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  ReadParameterText(text.str(), file.string(), parameters);
}

// Lines take effect as they are read, so when a parameter is given twice the last line wins, the
// reverse of the rule for a Config sheet.
void ParameterSource::ReadParameterText(std::string_view text, std::string_view source,
                                        BalancingParameters& parameters) {
  int lineNumber = 0;
  size_t start = 0;
  // The end of the text closes the last line as a newline would. For "a=1\nb=2", 7 characters
  // long, start goes 0, 4, 8 and the loop stops. Text that ends in a newline gives one more empty
  // line, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = GameData::NumberText::Trim(text.substr(start, end - start));
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // line in an editor, starting from 1.
    ++lineNumber;
    start = end + 1;
    // A '#' marks a comment only as the first character after trimming; behind a value it is part
    // of that value.
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(std::string(source) + ":" + std::to_string(lineNumber) + ": " + what);
    };
    // Only the first '=' splits the line, so any further one belongs to the value.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) fail("expected 'name = value', got '" + std::string(line) + "'");
    const std::string name(GameData::NumberText::Trim(line.substr(0, eq)));
    const std::string field = FieldFor(name);
    if (field.empty()) fail("unknown parameter '" + name + "'");
    try {
      Set(parameters, field, GameData::NumberText::Trim(line.substr(eq + 1)));
    } catch (const std::invalid_argument& e) {
      // The message from Set already names the field and the rejected text; this puts the source
      // and line in front.
      fail(e.what());
    }
  }
}

}  // namespace BalancingTool
