#include "widgets/window_position.h"

#include <algorithm>
#include <optional>

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "data/window_positions.h"

namespace corvalle {
namespace {

// How much of a window must be on a screen for the user to reach it.
constexpr int minimumVisible = 40;

bool reachable(const QRect& rect)
{
    const QSize needed = rect.size().boundedTo(QSize(minimumVisible, minimumVisible));
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        const QRect visible = screen->availableGeometry().intersected(rect);
        return visible.width() >= needed.width() && visible.height() >= needed.height();
    });
}

// `rect` (a window's inside) shrunk and moved as little as needed for it, with the window
// manager's `frame` around it, to lie within `area`.
QRect fittedInto(const QRect& rect, const QMargins& frame, const QRect& area)
{
    const QRect room = area.marginsRemoved(frame);
    QRect placed(rect.topLeft(), rect.size().boundedTo(room.size()));
    placed.moveLeft(qBound(room.left(), placed.left(), room.right() - placed.width() + 1));
    placed.moveTop(qBound(room.top(), placed.top(), room.bottom() - placed.height() + 1));
    return placed;
}

// `rect`, moved (and shrunk when needed) onto the primary screen when no screen shows it,
// for example after a monitor was removed.
QRect keptOnScreen(const QRect& rect)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary || reachable(rect))
        return rect;
    return fittedInto(rect, {}, primary->availableGeometry());
}

// The window manager's frame around `window`; before the window has been shown, the frame of
// the window it belongs to, which the same window manager decorates.
QMargins frameOf(const QWidget* window)
{
    for (const QWidget* w = window; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (const QWindow* handle = w->windowHandle(); handle && !handle->frameMargins().isNull())
            return handle->frameMargins();
    }
    return {};
}

} // namespace

void restorePosition(QWidget* window, const QString& procedure)
{
    const std::optional<WindowPlacement> placement = PositionStore::current().load(procedure);
    if (!placement)
        return;
    const QRect saved(placement->x, placement->y, placement->width, placement->height);
    // A sub-window's geometry is relative to its MDI area; only top-level windows can end up
    // off every screen.
    window->setGeometry(window->isWindow() ? keptOnScreen(saved) : saved);
    if (placement->maximize)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void fitOnScreen(QWidget* window)
{
    const QRect inside = window->geometry();
    const QScreen* screen = QGuiApplication::screenAt(inside.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect fitted = fittedInto(inside, frameOf(window), screen->availableGeometry());
    if (fitted != inside)
        window->setGeometry(fitted);
}

namespace {

// Saves the placement unless the window is maximised, minimised or full screen.
void saveNormalPlacement(QWidget* window, const QString& procedure)
{
    constexpr Qt::WindowStates notNormal =
        Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    if (window->windowState() & notNormal)
        return;
    const QRect rect = window->geometry();
    PositionStore::current().save(procedure,
                                  {rect.x(), rect.y(), rect.width(), rect.height(), false});
}

} // namespace

void savePosition(QWidget* window, const QString& procedure)
{
    if (window->isVisible())
        saveNormalPlacement(window, procedure);
}

WindowPositionKeeper::WindowPositionKeeper(QWidget* window, QString procedure)
    : QObject(window)
    , window_(window)
    , procedure_(std::move(procedure))
{
    window->installEventFilter(this);
}

bool WindowPositionKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ParentChange && !restored_) {
        // Inside the frame the sub-window is what moves: its place is the one kept. The keeper
        // goes with it, so that it still saves the place when the window inside has been
        // deleted first (its own Close button closes it, and the sub-window after it).
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget())) {
            window_->removeEventFilter(this);
            window_ = sub;
            setParent(sub);
            sub->installEventFilter(this);
        }
    } else if (event->type() == QEvent::Show && !restored_) {
        restored_ = true;
        restorePosition(window_, procedure_);
    } else if (event->type() == QEvent::Close) {
        savePosition(window_, procedure_);
    } else if (event->type() == QEvent::Hide && restored_ && qobject_cast<QDialog*>(window_)) {
        // A form that OK or Cancel ends is hidden without a close event.
        saveNormalPlacement(window_, procedure_);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvalle
