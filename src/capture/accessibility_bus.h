#pragma once

#include <QString>

namespace corvalle {

// The desktop's accessibility switch as the session bus reports it.
enum class AccessibilitySwitch {
    NoBus, // no session bus, or no accessibility bus answers
    Off,
    On,
};

// The address of the desktop's accessibility bus: AT_SPI_BUS_ADDRESS when it is set, else as
// the session bus gives it; empty when there is none. No call waits longer than half a
// second, connecting included, however the other side behaves.
QString accessibilityBusAddress();

// Before the program's start: a session bus or accessibility bus that accepts connections and
// does not answer within half a second is set aside for the whole run
// (DBUS_SESSION_BUS_ADDRESS or AT_SPI_BUS_ADDRESS then names none), so that neither this code
// nor the toolkit's own connections, which have no time limit, wait for it for ever. False
// when one was set aside.
bool setAsideSilentDesktopBuses();

// The switch, read without changing it.
AccessibilitySwitch desktopAccessibilitySwitch();

// Turns the desktop's accessibility switch on when it is off: browsers show their windows'
// contents on the accessibility bus only when it was on as they started. The desktop keeps
// it in the user's settings, on until the user turns it off. True when it is on afterwards.
bool enableDesktopAccessibility();

} // namespace corvalle
