// The browse windows keep their place inside the frame whichever way they are closed: their
// own Close button or the close box of their title bar.
#include <memory>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "data/window_positions.h"
#include "shell/window_starters.h"
#include "support/click_button.h"
#include "support/store_fixture.h"
#include "widgets/command_table.h"

using namespace corvalle;

// Opens a real browse window, moves it, closes it and opens it again. The place is checked twice,
// in the store and on the new window, so a failure tells whether saving or restoring went wrong.
class TestWindowPlaces : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // Relies on a newly started window becoming the active one. Null means that the procedure did
    // not start or left no active window.
    static QMdiSubWindow* open(QMdiArea& area, const QString& procedure)
    {
        if (!startWindow(procedure, &area) || !area.activeSubWindow())
            return nullptr;
        return area.activeSubWindow();
    }

private Q_SLOTS:
    void initTestCase() { registerWindowStarters(); }
    void init()
    {
        world = std::make_unique<StoreFixture>();
        world->addCategory(QStringLiteral("News"));
        PositionStore::open(world->folders.dataFile(QStringLiteral("POSITION.INI")));
    }
    void cleanup() { world.reset(); }

    void closedWindowReopensWhereItWas_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("closeButton");

        // Three procedures closed in two ways give six rows.
        for (const char* procedure :
             {"BrowseCategories", "BrowseCategoriesAndURL", "BrowseCORVAL"}) {
            QTest::addRow("%s, its Close button", procedure) << procedure << true;
            QTest::addRow("%s, the title bar", procedure) << procedure << false;
        }
    }

    void closedWindowReopensWhereItWas()
    {
        QFETCH(QString, procedure);
        QFETCH(bool, closeButton);

        QMdiArea area;
        area.resize(1000, 800);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QMdiSubWindow* sub = open(area, procedure);
        QVERIFY(sub);
        // 30 wider and 20 taller than it opened, so a window that merely came back at its first
        // size would fail.
        const QRect moved(QPoint(70, 45), sub->size() + QSize(30, 20));
        sub->setGeometry(moved);

        if (closeButton)
            clickButton(sub->widget(), QStringLiteral("Cl&ose"));
        else
            sub->close();
        // Waits until the sub-window has left the area; sub is not used again until it is set anew
        // below.
        QTRY_VERIFY(area.subWindowList().isEmpty());
        // The place is stored under the procedure's name.
        const std::optional<WindowPlacement> saved = PositionStore::current().load(procedure);
        QVERIFY(saved);
        QCOMPARE(QRect(saved->x, saved->y, saved->width, saved->height), moved);

        sub = open(area, procedure);
        QVERIFY(sub);
        QCOMPARE(sub->geometry(), moved);
        sub->close();
    }
};

QTEST_MAIN(TestWindowPlaces)
#include "test_window_places.moc"
