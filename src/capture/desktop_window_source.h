#pragma once

#include "capture/window_source.h"

#include <memory>

namespace corvalle {

// The desktop's own windows: the accessibility tree when its bus answers, else the X server's
// top-level titles, else nothing. Each window carries its process, by which
// captureBrowserAddresses() leaves out this system's own windows: its callers pass 0 as their
// own handle.
std::unique_ptr<WindowSource> makeDesktopWindowSource();

} // namespace corvalle
