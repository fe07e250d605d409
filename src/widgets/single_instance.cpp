/*
 * Opens windows as sub-windows of an MDI area and keeps one window per procedure name.
 * openSingleInstance looks the name up in the BrowseRegistry and brings a window that is still
 * showing forward; otherwise it drops the old entry, asks the factory and hands the result to
 * showChildWindow. The window's destroyed signal takes its entry out of the registry again.
 */
#include "widgets/single_instance.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "data/browse_registry.h"
#include "widgets/window_keys.h"

namespace corvalle {
namespace {

QMdiSubWindow* subWindowOf(QWidget* window)
{
    // The walk starts at `window` itself, so a sub-window passed in is its own answer.
    for (QWidget* widget = window; widget; widget = widget->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget))
            return sub;
    }
    return nullptr;
}

void bringForward(QMdiArea* area, QMdiSubWindow* sub, QWidget* window)
{
    // Only a minimised sub-window is set to normal; a maximised one keeps its state.
    if (sub->isMinimized())
        sub->showNormal();
    sub->show();
    area->setActiveSubWindow(sub);
    window->setFocus();
}

} // namespace

QMdiArea* mdiAreaOf(QWidget* window)
{
    QMdiSubWindow* sub = subWindowOf(window);
    return sub ? sub->mdiArea() : nullptr;
}

void placeAtTopLeft(QWidget* window)
{
    if (QMdiSubWindow* sub = subWindowOf(window))
        sub->move(1, 1);
}

QMdiSubWindow* showChildWindow(QMdiArea* area, QWidget* window)
{
    // Both are deleted when they close. A window that closes itself (its own close()) takes
    // its sub-window with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    closeOnCtrlF4(sub, window);
    // Queued, so that the sub-window closes from the event loop and not in the middle of the inner
    // window's destructor.
    QObject::connect(window, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    sub->show();
    return sub;
}

QWidget* openSingleInstance(QMdiArea* area, const QString& procedure, const WindowFactory& factory)
{
    if (auto* open = qobject_cast<QWidget*>(BrowseRegistry::current().find(procedure))) {
        // A window that has closed but is not deleted yet no longer counts.
        QMdiSubWindow* sub = subWindowOf(open);
        if (sub && !sub->isHidden()) {
            bringForward(area, sub, open);
            return open;
        }
        BrowseRegistry::current().remove(procedure, open);
    }
    QWidget* window = factory();
    if (!window)
        return nullptr;
    BrowseRegistry::current().add(procedure, window);
    // By the time destroyed is emitted the widget part is gone: the captured pointer serves only
    // to identify the entry.
    QObject::connect(window, &QObject::destroyed,
                     [procedure, window] { BrowseRegistry::current().remove(procedure, window); });
    showChildWindow(area, window);
    return window;
}

} // namespace corvalle
