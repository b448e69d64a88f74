#include "engine/render/KeepGlDriverLoaded.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

int KeepGlDriverLoaded() {
  // The names are gathered first: the loader's list is locked while it is walked, and dlopen
  // takes the same locks.
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.ends_with("_dri.so") && name.find("/dri/") != std::string_view::npos)
          static_cast<std::vector<std::string>*>(out)->emplace_back(name);
        return 0;
      },
      &drivers);
  int kept = 0;
  // RTLD_NOLOAD: only a library that is loaded already; the handle is never closed, and
  // RTLD_NODELETE keeps the library mapped even when Mesa closes its own handle.
  for (const std::string& driver : drivers)
    if (dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) ++kept;
  return kept;
}

}  // namespace eng
