#pragma once

#include "capture/window_source.h"

#include <memory>

namespace corvalle {

// The desktop's own windows: the accessibility tree when its bus answers, else the X server's
// top-level titles, else nothing.
std::unique_ptr<WindowSource> makeDesktopWindowSource();

} // namespace corvalle
