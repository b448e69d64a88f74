#include "game/data/TableLoader.h"

#include "engine/core/Scheduler.h"
#include "engine/core/ThreadPool.h"
#include "game/data/TableCommon.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>

namespace GameData {
namespace {

using Sheets = std::shared_ptr<const nlohmann::ordered_json>;
using LoadFn = eng::Task<void> (*)(Sheets, bool);

template <class... T>
constexpr std::array<LoadFn, sizeof...(T)> LoadFunctions(std::tuple<T...>*) {
  return {&T::LoadSheets...};
}

}  // namespace

eng::Task<void> TableLoader::LoadAllTables(Progress progress) {
  static constexpr auto kLoads = LoadFunctions(static_cast<Tables*>(nullptr));
  // The file is read and deciphered once on the main thread and parsed once on a worker; every
  // table then fills from its own sheet of that one parse.
  auto parse = [json = TableCommon::ReadDataFileJson()] {
    auto document = TableCommon::ParseDataFile(json);
    return std::make_shared<const nlohmann::ordered_json>(
        std::move(document.at(std::string(TableCommon::kSheetsMember))));
  };
  const Sheets sheets = co_await eng::RunOnWorker(std::move(parse));
  int loaded = 0;
  for (LoadFn load : kLoads) {
    co_await load(sheets, true);
    ++loaded;
    if (progress) progress(kProgressTotal, loaded);
    co_await eng::NextFrame();
  }
  TableCommon::reader().ClearCache();
}

}  // namespace GameData
