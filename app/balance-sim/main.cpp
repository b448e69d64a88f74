// balance-sim: plays the drill economy forward for a set of balancing parameters and prints the
// figures per stage and overall.
#include "app/balance-sim/BalancingSimulator.h"
#include "app/balance-sim/ParameterSource.h"
#include "app/balance-sim/ResultReport.h"
#include "game/data/NumberText.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* kUsage =
    "usage: balance-sim [--config SHEET] [--params FILE] [--<parameter> VALUE ...] [--up-to N] [--csv]\n"
    "\n"
    "Simulates stages 1 to totalStages of the drill economy and prints one row per stage.\n"
    "  --config SHEET   take the Balance_* rows of a Config sheet (e.g. content/GameData/Config.tsv)\n"
    "  --params FILE    take 'name = value' lines (parameter names or Balance_* keys; # comments)\n"
    "  --<parameter> V  set one parameter (after the files), e.g. --totalStages 20\n"
    "  --up-to N        stop after stage N (at most totalStages)\n"
    "  --csv            write CSV instead of the table\n"
    "\n"
    "parameters:";

struct Usage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace BalancingTool;
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string> config, params;
    std::vector<std::pair<std::string, std::string>> settings;
    std::optional<int> upTo;
    bool csv = false;
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& arg = args[i];
      auto value = [&]() -> const std::string& {
        if (i + 1 >= args.size()) throw Usage(arg + " needs a value");
        return args[++i];
      };
      if (arg == "--help" || arg == "-h") {
        std::cout << kUsage;
        for (const std::string& name : ParameterSource::FieldNames()) {
          const std::string key = ParameterSource::ConfigKeyOf(name);
          std::cout << "\n  " << name << (key.empty() ? "" : "  (" + key + ")");
        }
        std::cout << "\n";
        return 0;
      } else if (arg == "--csv") {
        csv = true;
      } else if (arg == "--config") {
        config = value();
      } else if (arg == "--params") {
        params = value();
      } else if (arg == "--up-to") {
        int n = 0;
        const std::string& text = value();
        if (!GameData::NumberText::TryParseInt(text, n)) throw Usage("--up-to needs a whole number, not '" + text + "'");
        upTo = n;
      } else if (arg.rfind("--", 0) == 0 && arg.size() > 2) {
        const std::string name = arg.substr(2);
        const auto& names = ParameterSource::FieldNames();
        if (std::find(names.begin(), names.end(), name) == names.end()) throw Usage("unknown option " + arg);
        settings.emplace_back(name, value());
      } else {
        throw Usage("unexpected argument '" + arg + "'");
      }
    }

    BalancingParameters parameters;
    if (config) ParameterSource::ReadConfigSheet(*config, parameters);
    if (params) ParameterSource::ReadParameterFile(*params, parameters);
    for (const auto& [name, text] : settings) {
      try {
        ParameterSource::Set(parameters, name, text);
      } catch (const std::invalid_argument& e) {
        throw Usage(std::string("--") + name + ": " + e.what());
      }
    }
    if (parameters.totalStages <= 0)
      throw Usage("no stages to simulate: totalStages is " + std::to_string(parameters.totalStages) +
                  " (set it with --totalStages N or in the parameter file)");

    const BalancingSimulator simulator(parameters);
    const SimulationResult result = upTo ? simulator.SimulateUpToStage(*upTo) : simulator.Simulate();
    std::cout << (csv ? ResultReport::Csv(result) : ResultReport::Table(result));
    return 0;
  } catch (const Usage& e) {
    std::cerr << "balance-sim: " << e.what() << "\n(see balance-sim --help)\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "balance-sim: " << e.what() << "\n";
    return 1;
  }
}
