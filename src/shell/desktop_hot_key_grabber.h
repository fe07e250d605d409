#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "shell/hot_keys.h"

// Global hot keys on the desktop the program runs on.
namespace corvalle {

// Called when a registered key is pressed: its id, and a text naming the key as pressed.
using HotKeyPressHandler = std::function<void(int id, const QString& detail)>;

// On X11 keys are grabbed on the root window (Win is the Super modifier) and their presses
// reported to `onPress`; elsewhere every key is refused.
std::unique_ptr<HotKeyGrabber> makeDesktopGrabber(HotKeyPressHandler onPress);

} // namespace corvalle
