/*
 * Checks two lists of windows: BrowseRegistry, which finds a window by its name, and
 * RefreshThreads, which posts a refresh notice to the windows added to it. Plain QObjects stand
 * for the windows. In both, a destroyed object must drop out without being removed first.
 */
#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include "data/browse_registry.h"
#include "data/events.h"

using namespace corvalle;

namespace {

// Counts the refresh notices it receives.
class RefreshCounter : public QObject {
public:
    int refreshes = 0;

protected:
    // Takes the refresh notice as handled and leaves other events to QObject.
    bool event(QEvent* event) override
    {
        if (event->type() == RefreshEvent) {
            ++refreshes;
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

class TestBrowseRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsTheWindowUnderItsName();
    void namesCountUpToSixtyFourCharacters();
    void removeTakesOnlyTheWindowsOwnEntry();
    void destroyedWindowsDropOut();
    void refreshReachesEveryLiveWindowOnce();
};

void TestBrowseRegistry::findsTheWindowUnderItsName()
{
    BrowseRegistry registry;
    QObject browse;
    QObject categories;
    registry.add(QStringLiteral("BrowseCORVAL"), &browse);
    registry.add(QStringLiteral("BrowseCategories"), &categories);

    QCOMPARE(registry.find(QStringLiteral("BrowseCORVAL")), &browse);
    QCOMPARE(registry.find(QStringLiteral("BrowseCategories")), &categories);
    // Names are compared by case, so the lower case spelling finds nothing.
    QCOMPARE(registry.find(QStringLiteral("browsecorval")), nullptr);
    QCOMPARE(registry.find(QStringLiteral("SelectCategories")), nullptr);
}

void TestBrowseRegistry::namesCountUpToSixtyFourCharacters()
{
    BrowseRegistry registry;
    QObject window;
    const QString name = QString(64, QLatin1Char('N'));
    // The first 64 characters fill the whole name that counts, so the endings -first and -second
    // make no difference. A name of 63 characters is a different one.
    registry.add(name + QStringLiteral("-first"), &window);

    QCOMPARE(registry.find(name), &window);
    QCOMPARE(registry.find(name + QStringLiteral("-second")), &window);
    QCOMPARE(registry.find(name.left(63)), nullptr);
}

void TestBrowseRegistry::removeTakesOnlyTheWindowsOwnEntry()
{
    BrowseRegistry registry;
    QObject first;
    QObject second;
    registry.add(QStringLiteral("BrowseCORVAL"), &first);
    registry.add(QStringLiteral("BrowseCORVAL"), &second);

    // Two windows share the name, so the name alone does not say which entry to take; the window
    // has to match as well.
    registry.remove(QStringLiteral("BrowseCORVAL"), &second);
    QCOMPARE(registry.find(QStringLiteral("BrowseCORVAL")), &first);
    // The window is registered, but under another name, so nothing may be removed.
    registry.remove(QStringLiteral("BrowseCategories"), &first);
    QCOMPARE(registry.find(QStringLiteral("BrowseCORVAL")), &first);
    registry.remove(QStringLiteral("BrowseCORVAL"), &first);
    QCOMPARE(registry.find(QStringLiteral("BrowseCORVAL")), nullptr);
}

void TestBrowseRegistry::destroyedWindowsDropOut()
{
    BrowseRegistry registry;
    auto gone = std::make_unique<QObject>();
    QObject staying;
    registry.add(QStringLiteral("BrowseCORVAL"), gone.get());
    registry.add(QStringLiteral("BrowseCORVAL"), &staying);

    // Destroyed without a call to remove(). The name must then lead to the next window that has it
    // and not to the freed one.
    gone.reset();
    QCOMPARE(registry.find(QStringLiteral("BrowseCORVAL")), &staying);
}

void TestBrowseRegistry::refreshReachesEveryLiveWindowOnce()
{
    RefreshThreads threads;
    RefreshCounter browse;
    RefreshCounter byCategory;
    RefreshCounter removed;
    auto closed = std::make_unique<RefreshCounter>();
    threads.add(&browse);
    // Added twice on purpose: it must still get a single notice.
    threads.add(&browse);
    threads.add(&byCategory);
    threads.add(&removed);
    threads.add(closed.get());
    threads.remove(&removed);
    // Destroyed before the notices go out, so notifyAll() must no longer hold its pointer.
    closed.reset();

    threads.notifyAll();
    QCOMPARE(browse.refreshes, 0); // posted, not sent
    // No event loop runs in this test, so the posted notices are delivered by hand.
    QCoreApplication::sendPostedEvents();

    QCOMPARE(browse.refreshes, 1);
    QCOMPARE(byCategory.refreshes, 1);
    QCOMPARE(removed.refreshes, 0);
}

QTEST_GUILESS_MAIN(TestBrowseRegistry)
#include "test_browse_registry.moc"
