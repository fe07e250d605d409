#pragma once

class QAbstractButton;
class QWidget;

// The keys users expect of a desktop window: Esc and Ctrl+F4 close it, Enter presses its
// default button.
namespace corvalle {

// Enter and Return press `button` of `window`, a window that is no dialog (a dialog's
// default button takes them by itself), or the push button that has the focus.
void pressOnEnter(QWidget* window, QAbstractButton* button);

// Esc closes `window` (through its close(), so that it saves what it keeps on closing).
void closeOnEscape(QWidget* window);

// Ctrl+F4 closes the child window `window` of the frame, whose frame is `sub`, unless the
// platform's own close keys already include it.
void closeOnCtrlF4(QWidget* sub, QWidget* window);

} // namespace corvalle
