#pragma once

#include <QEvent>

// The program's own posted events. Their numbers all lie in Qt's user range.
namespace corvalle {

// The tray icon's mouse messages and the desktop's notice that its notification area was
// made again.
inline constexpr auto TrayIconLeftUpEvent = static_cast<QEvent::Type>(1089);
inline constexpr auto TrayIconRightUpEvent = static_cast<QEvent::Type>(1090);
inline constexpr auto TrayIconLeftDoubleClickEvent = static_cast<QEvent::Type>(1091);
inline constexpr auto TrayIconRightDoubleClickEvent = static_cast<QEvent::Type>(1092);
inline constexpr auto TrayIconAreaCreatedEvent = static_cast<QEvent::Type>(1093);

// Posted to the frame when the splash has gone: time to open the start-up browse.
inline constexpr auto StartupBrowseEvent = static_cast<QEvent::Type>(1105);

// Posted to the location lists after a bulk change so that they read their lists again.
inline constexpr auto RefreshEvent = static_cast<QEvent::Type>(1195);

// Posted to the frame when the global hot key was pressed.
inline constexpr auto HotKeyPressedEvent = static_cast<QEvent::Type>(1810);

} // namespace corvalle
