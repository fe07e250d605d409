#pragma once

#include "capture/window_source.h"

#include <memory>

namespace corvalle {

// The X server's top-level windows with their titles; the server does not know what other
// programs' windows hold, so there are no inner windows. Null when no X display opens.
std::unique_ptr<WindowSource> makeX11WindowSource();

} // namespace corvalle
