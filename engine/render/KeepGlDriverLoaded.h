#pragma once
// Mesa unloads its DRI driver when the last GL context goes. The driver leaves allocations behind
// that only its own data refers to: once it is unmapped the leak checker of the sanitizer build
// reads them as leaks whose stacks name no library, so that no suppression can tell them from
// the project's own. The window host keeps the driver it loaded mapped until the process ends (as
// every other library stays), which leaves that memory reachable and the leak check meaningful.

namespace eng {

// Marks every loaded Mesa driver ("…/dri/<name>_dri.so") as never to be unloaded. Returns how many
// it marked; call it once a GL context exists (the driver is loaded with the first context).
int KeepGlDriverLoaded();

}  // namespace eng
