#pragma once

class QWidget;

// The keys that close a window as users expect of a desktop window.
namespace corvalle {

// Esc closes `window` (through its close(), so that it saves what it keeps on closing).
void closeOnEscape(QWidget* window);

// Ctrl+F4 closes the child window `window` of the frame, whose frame is `sub`, unless the
// platform's own close keys already include it.
void closeOnCtrlF4(QWidget* sub, QWidget* window);

} // namespace corvalle
