#include "game/data/TableLoader.h"

#include "engine/core/Scheduler.h"
#include "game/data/TableCommon.h"

#include <array>

namespace GameData {
namespace {

using LoadFn = eng::Task<void> (*)(bool);

template <class... T>
constexpr std::array<LoadFn, sizeof...(T)> LoadFunctions(std::tuple<T...>*) {
  return {&T::Load...};
}

}  // namespace

eng::Task<void> TableLoader::LoadAllTables(Progress progress) {
  static constexpr auto kLoads = LoadFunctions(static_cast<Tables*>(nullptr));
  int loaded = 0;
  for (LoadFn load : kLoads) {
    co_await load(true);
    ++loaded;
    if (progress) progress(kProgressTotal, loaded);
    co_await eng::NextFrame();
  }
  TableCommon::reader().ClearCache();
}

}  // namespace GameData
