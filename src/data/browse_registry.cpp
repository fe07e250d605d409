/*
 * Keeps two process-wide lists of windows: one searched by procedure name, one whose windows are
 * told to refresh. Neither owns its windows: the entries are QPointers, which turn null when a
 * window is destroyed, and are swept out during later calls.
 */
#include "data/browse_registry.h"

#include <QCoreApplication>
#include <QEvent>

#include "data/events.h"
#include "data/fixed_text.h"

namespace corvalle {

void BrowseRegistry::add(const QString& procedure, QObject* window)
{
    dropDestroyed();
    entries_.append({cutToWidth(procedure, nameWidth), window});
}

void BrowseRegistry::remove(const QString& procedure, const QObject* window)
{
    const QString name = cutToWidth(procedure, nameWidth);
    entries_.removeIf([&](const Entry& entry) {
        return entry.window.isNull() || (entry.procedure == name && entry.window == window);
    });
}

QObject* BrowseRegistry::find(const QString& procedure)
{
    dropDestroyed();
    // Cut as in add(), or a name longer than nameWidth would never match its entry.
    const QString name = cutToWidth(procedure, nameWidth);
    for (const Entry& entry : std::as_const(entries_)) {
        if (entry.procedure == name)
            return entry.window;
    }
    return nullptr;
}

void BrowseRegistry::dropDestroyed()
{
    entries_.removeIf([](const Entry& entry) { return entry.window.isNull(); });
}

BrowseRegistry& BrowseRegistry::current()
{
    static BrowseRegistry registry;
    return registry;
}

void RefreshThreads::add(QObject* window)
{
    // Taking the window out first keeps it from being listed, and so notified, twice.
    remove(window);
    windows_.append(window);
}

void RefreshThreads::remove(const QObject* window)
{
    windows_.removeIf(
        [&](const QPointer<QObject>& listed) { return listed.isNull() || listed == window; });
}

void RefreshThreads::notifyAll()
{
    windows_.removeIf([](const QPointer<QObject>& listed) { return listed.isNull(); });
    // Posted events are handled later, from the event loop, so no handler can change the list
    // during this loop. The event queue owns and deletes them.
    for (const QPointer<QObject>& window : std::as_const(windows_))
        QCoreApplication::postEvent(window, new QEvent(RefreshEvent));
}

RefreshThreads& RefreshThreads::current()
{
    static RefreshThreads threads;
    return threads;
}

} // namespace corvalle
