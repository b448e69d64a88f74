// balance-sim: plays the drill economy forward for a set of balancing parameters and prints the
// figures per stage and overall.
#include "app/CommandLine.h"
#include "app/balance-sim/BalancingSimulator.h"
#include "app/balance-sim/ParameterSource.h"
#include "app/balance-sim/ResultReport.h"
#include "engine/config/DataFolders.h"
#include "game/data/NumberText.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Without --config or --params: the game's own configuration sheet.
constexpr const char* kShippedConfig = "GameData/Config.tsv";
// Stages simulated unless a source or an option sets totalStages: floors stop growing at stage 9
// of the shipped sheet, and the costs keep climbing well past it.
constexpr int kDefaultStages = 30;

// This is a fmt format string: the {} takes kDefaultStages when help is printed, so a literal
// brace added to the text would have to be doubled.
constexpr const char* kUsage =
    "usage: balance-sim [--config SHEET] [--params FILE] [--<parameter> VALUE ...] [--up-to N] [--csv]\n"
    "\n"
    "Simulates stages 1 to totalStages of the drill economy and prints one row per stage. With no\n"
    "--config and no --params it takes the game's content/GameData/Config.tsv; totalStages is {}\n"
    "unless set.\n"
    "  --config SHEET   take the Balance_* rows of a Config sheet (e.g. content/GameData/Config.tsv)\n"
    "  --params FILE    take 'name = value' lines (parameter names or Balance_* keys; # comments)\n"
    "  --<parameter> V  set one parameter (after the files), e.g. --totalStages 20\n"
    "  --up-to N        stop after stage N (at most totalStages)\n"
    "  --csv            write CSV instead of the table\n"
    "\n"
    "parameters:";

// Parses the whole command line first, then fills the parameters from the sheet, the parameter
// file and the single options, and finally simulates and prints. The order of those three steps
// decides which source wins.
int Run(const std::vector<std::string>& args) {
  using namespace BalancingTool;
  using app::UsageError;
  bool help = false;
  bool csv = false;
  std::optional<std::string> config, params, upToText;
  // Option values wait here as text, by field name, because parsing ends before the files are read
  // and the options must override them.
  std::map<std::string, std::string> settings;
  CLI::App parser("", "balance-sim");
  app::CommandLine::Configure(parser, help);
  parser.add_flag("--csv", csv);
  parser.add_option("--config", config);
  parser.add_option("--params", params);
  parser.add_option("--up-to", upToText);
  // Building the options from FieldNames lets a new field get its option and its help line without
  // a change here. The callback copies the name, as it may run after the loop variable is gone,
  // and refers to the map, which outlives the parsing.
  for (const std::string& name : ParameterSource::FieldNames())
    parser.add_option_function<std::string>("--" + name,
                                            [&settings, name](const std::string& text) { settings[name] = text; });
  app::CommandLine::Parse(parser, args);
  if (help) {
    std::cout << fmt::format(kUsage, kDefaultStages);
    for (const std::string& name : ParameterSource::FieldNames()) {
      const std::string key = ParameterSource::ConfigKeyOf(name);
      std::cout << "\n  " << name << (key.empty() ? "" : "  (" + key + ")");
    }
    std::cout << "\n";
    return 0;
  }
  std::optional<int> upTo;
  if (upToText) {
    int n = 0;
    if (!GameData::NumberText::TryParseInt(*upToText, n))
      throw UsageError("--up-to needs a whole number, not '" + *upToText + "'");
    upTo = n;
  }

  BalancingParameters parameters;
  // Set before any source is applied, so that a parameter file or --totalStages can replace it.
  parameters.totalStages = kDefaultStages;
  // The shipped sheet is the fallback only when neither option is given. With --params alone no
  // sheet is read, and fields the file leaves out keep the values they had in a fresh
  // BalancingParameters.
  if (!config && !params) config = (eng::DataFolders::FindContentFolder({}) / kShippedConfig).string();
  if (config) ParameterSource::ReadConfigSheet(*config, parameters);
  if (params) ParameterSource::ReadParameterFile(*params, parameters);
  for (const auto& [name, text] : settings) {
    try {
      ParameterSource::Set(parameters, name, text);
    } catch (const std::invalid_argument& e) {
      // Rethrown as a usage error with the option in front, so a bad value for totalStages is
      // reported as "--totalStages: " and the reason.
      throw UsageError(std::string("--") + name + ": " + e.what());
    }
  }
  // Checked only now, since any of the later sources may have changed the count. The value of
  // --up-to is not covered by this test and goes to the simulator as given.
  if (parameters.totalStages <= 0)
    throw UsageError("no stages to simulate: totalStages is " + std::to_string(parameters.totalStages) +
                     " (set it with --totalStages N or in the parameter file)");

  const BalancingSimulator simulator(parameters);
  const SimulationResult result = upTo ? simulator.SimulateUpToStage(*upTo) : simulator.Simulate();
  std::cout << (csv ? ResultReport::Csv(result) : ResultReport::Table(result));
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return app::CommandLine::Run("balance-sim", argc, argv, Run); }
