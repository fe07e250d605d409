#pragma once

#include <QString>

namespace corvalle {

// The address of the desktop's accessibility bus, as the session bus gives it; empty when
// there is no session bus or no accessibility bus answers within half a second.
QString accessibilityBusAddress();

// Turns the desktop's accessibility switch on when it is off: browsers show their windows'
// contents on the accessibility bus only when it was on as they started. True when it is on
// afterwards.
bool enableDesktopAccessibility();

} // namespace corvalle
