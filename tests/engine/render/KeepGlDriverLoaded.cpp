// Mesa unloads its software driver when the last GL context goes, leaving allocations behind in a
// library that is no longer mapped: the leak checker can then neither name nor suppress them. The
// tests keep the driver loaded for the life of the process, so that its memory stays reachable.
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct KeepGlDriverLoaded {
  KeepGlDriverLoaded() {
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
      if (dlopen(driver, RTLD_NOW | RTLD_NODELETE)) break;
  }
} keep;

}  // namespace
