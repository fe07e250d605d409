#pragma once

#include <functional>

#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Opening windows as children of the frame's MDI area.
namespace corvalle {

// Makes a new window; null when it could not open (it has said why).
using WindowFactory = std::function<QWidget*()>;

// The MDI area `window` is shown in, or null when it is no child of one.
QMdiArea* mdiAreaOf(QWidget* window);

// Puts the sub-window of `window` at the top left of its MDI area (the position 1,1).
void placeAtTopLeft(QWidget* window);

// Adds `window` to `area` as a sub-window that is deleted when it closes, and shows it.
QMdiSubWindow* showChildWindow(QMdiArea* area, QWidget* window);

// The window of `procedure`, of which at most one is open: the open one is brought forward
// (restored when minimised, activated and focused); otherwise `factory` makes one, which is
// shown in `area` and kept in the BrowseRegistry until it is destroyed. Null when the
// factory gave none.
QWidget* openSingleInstance(QMdiArea* area, const QString& procedure, const WindowFactory& factory);

} // namespace corvalle
