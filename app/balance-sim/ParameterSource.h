#pragma once
// Where the parameters of a balancing run come from: the game's Config sheet (its Balance_*
// rows), a parameter file of "name = value" lines, and "--name value" options, applied in that
// order so that each later source overrides the earlier ones.
#include "app/balance-sim/BalancingParameters.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace BalancingTool {

class ParameterSource {
 public:
  // Every field name, in declaration order.
  static const std::vector<std::string>& FieldNames();
  // The configuration key a field mirrors ("" for totalStages, which mirrors none).
  static std::string ConfigKeyOf(std::string_view fieldName);
  // The field that mirrors a configuration key ("" for a key no field mirrors).
  static std::string FieldOfConfigKey(std::string_view configKey);

  // Sets a field from its text: whole numbers, numbers ("." decimal point), true/false or 1/0,
  // lists of numbers as "[1, 1.5]" or "1,1.5". std::invalid_argument naming the field and the
  // text when the field does not exist or the text does not fit it.
  static void Set(BalancingParameters& parameters, std::string_view fieldName, std::string_view text);
  static std::string Get(const BalancingParameters& parameters, std::string_view fieldName);

  // Applies the Balance_* rows of a Config sheet (the designers' tab-separated sheet with the
  // columns key and value). Rows of other keys are ignored. Returns the fields that were set.
  // std::runtime_error naming the file, line and key for a value that does not fit its field.
  static std::vector<std::string> ReadConfigSheet(const std::filesystem::path& file, BalancingParameters& parameters);
  // Applies a parameter file: one "name = value" per line (a field name or a Balance_* key),
  // blank lines and lines starting with "#" ignored. std::runtime_error naming the file and line
  // for anything else.
  static void ReadParameterFile(const std::filesystem::path& file, BalancingParameters& parameters);
  // The same from text, with `source` naming it in errors.
  static void ReadParameterText(std::string_view text, std::string_view source, BalancingParameters& parameters);
};

}  // namespace BalancingTool
