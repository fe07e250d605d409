#pragma once

#include "capture/window_source.h"

#include <memory>

namespace corvalle {

// The desktop's own windows: the accessibility tree when its bus answers, else the X server's
// top-level titles, else nothing. Every source leaves out this process's own windows, so the
// handles it gives never name one of ours: a caller of captureBrowserAddresses() passes 0 as
// its own handle.
std::unique_ptr<WindowSource> makeDesktopWindowSource();

} // namespace corvalle
