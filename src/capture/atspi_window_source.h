#pragma once

#include "capture/window_source.h"

#include <memory>

namespace corvalle {

// The applications' windows on the accessibility bus: their frames as top-level windows and,
// inside each, the single-line entries, combo boxes and texts and the address of the document
// the frame shows. The caller's own process is never asked. Null when no accessibility bus
// answers.
std::unique_ptr<WindowSource> makeAtspiWindowSource();

} // namespace corvalle
