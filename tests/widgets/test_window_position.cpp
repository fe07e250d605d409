/*
 * Checks that a window's place survives the trip through the position store: it is written from a
 * normal window, left alone for other window states, and corrected on restoring when too little of
 * it would be on screen. The tests reach the store through PositionStore::current(), which init
 * opens on a new set of folders, so they can all use one procedure name. Some go through
 * WindowPositionKeeper for the full cycle of showing and closing, others call savePosition or
 * restorePosition directly.
 */
#include <memory>

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtTest>

#include "data/window_positions.h"
#include "support/test_folders.h"
#include "widgets/window_position.h"

using namespace corvalle;

namespace {

const QString procedure = QStringLiteral("BrowseUrls");

// Gives an empty array when the file can't be opened, which is the case as long as nothing has
// been saved.
QByteArray storeBytes()
{
    QFile file(PositionStore::current().path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The available area leaves out task bars and need not start at 0,0, so the rows below are worked
// out from its edges.
QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

enum class Shown { Maximised, Minimised, Hidden, Never };

} // namespace

// Lets the enum pass through the QVariant based test data. The macro specialises a Qt template and
// so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Shown)

class TestWindowPosition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newWindowOpensWhereTheLastClosed();
    void onlyNormalWindowIsSaved_data();
    void onlyNormalWindowIsSaved();
    void restoresMaximised();
    void restoredWindowStaysOnScreen_data();
    void restoredWindowStaysOnScreen();
    void subWindowKeepsItsPlaceInTheArea();

private:
    std::unique_ptr<TestFolders> folders_;
};

// Qt Test calls this before each test function and again for each data row, so a row never sees
// what an earlier one saved. The "never shown" row relies on that, as it expects no file at all.
void TestWindowPosition::init()
{
    folders_ = std::make_unique<TestFolders>();
    PositionStore::open(folders_->dataFile(QStringLiteral("POSITION.INI")));
}

void TestWindowPosition::cleanup()
{
    folders_.reset();
}

void TestWindowPosition::newWindowOpensWhereTheLastClosed()
{
    const QRect moved(120, 90, 320, 240);
    {
        QWidget first;
        new WindowPositionKeeper(&first, procedure);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        // Set once the window is exposed, so that the initial placement by the window system can't
        // override it before the close.
        first.setGeometry(moved);
        first.close();
    }
    QWidget second;
    new WindowPositionKeeper(&second, procedure);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.geometry(), moved);
    QVERIFY(!second.isMaximized());
}

void TestWindowPosition::onlyNormalWindowIsSaved_data()
{
    QTest::addColumn<Shown>("shown");

    QTest::newRow("maximised") << Shown::Maximised;
    QTest::newRow("minimised") << Shown::Minimised;
    QTest::newRow("hidden") << Shown::Hidden;
    QTest::newRow("never shown") << Shown::Never;
}

void TestWindowPosition::onlyNormalWindowIsSaved()
{
    QFETCH(Shown, shown);

    QWidget window;
    if (shown != Shown::Never) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(100, 100, 300, 200);
        savePosition(&window, procedure);
    }
    // The state to compare with: one saved normal placement, or nothing for the window that was
    // never shown.
    const QByteArray saved = storeBytes();

    // Differs from the saved 100, 100, 300, 200 in every value, so a save that should have been
    // skipped would change the stored bytes.
    window.setGeometry(10, 20, 400, 300);
    switch (shown) {
    case Shown::Maximised:
        window.showMaximized();
        break;
    case Shown::Minimised:
        window.showMinimized();
        break;
    case Shown::Hidden:
        window.hide();
        break;
    case Shown::Never:
        break;
    }
    savePosition(&window, procedure);

    QCOMPARE(storeBytes(), saved);
    // Equal bytes can't tell a missing file from an empty one, so the "never shown" row also needs
    // this check.
    QCOMPARE(QFile::exists(PositionStore::current().path()), shown != Shown::Never);
}

void TestWindowPosition::restoresMaximised()
{
    const QRect normal(60, 50, 300, 200);
    // The last value marks the window as maximised; the four before it are the rectangle to return
    // to afterwards.
    PositionStore::current().save(procedure, {60, 50, 300, 200, true});

    QWidget window;
    new WindowPositionKeeper(&window, procedure);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.isMaximized());

    window.showNormal();
    // Leaving the maximised state may take the window system a moment, so the comparison is
    // retried until it holds or times out.
    QTRY_COMPARE(window.geometry(), normal);
}

void TestWindowPosition::restoredWindowStaysOnScreen_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<bool>("keptAsSaved");

    const QRect area = screenArea();
    // QRect::right() is the last column inside. With an area 1920 wide starting at 0 the window
    // begins at 1819 and shows 101 columns, enough to be left where it is.
    QTest::newRow("partly on screen") << QRect(area.right() - 100, 50, 300, 200) << true;
    QTest::newRow("beyond right and bottom")
        << QRect(area.right() + 500, area.bottom() + 500, 300, 200) << false;
    QTest::newRow("beyond left and top") << QRect(area.left() - 2000, -2000, 300, 200) << false;
    // Starting 295 to the left with a width of 300 leaves 5 columns visible, too few to keep the
    // place.
    QTest::newRow("only a sliver on screen") << QRect(area.left() - 295, 50, 300, 200) << false;
    QTest::newRow("larger than the screen")
        << QRect(-5000, -5000, area.width() * 3, area.height() * 3) << false;
}

void TestWindowPosition::restoredWindowStaysOnScreen()
{
    QFETCH(QRect, saved);
    QFETCH(bool, keptAsSaved);

    PositionStore::current().save(procedure,
                                  {saved.x(), saved.y(), saved.width(), saved.height(), false});
    QWidget window;
    restorePosition(&window, procedure);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    if (keptAsSaved) {
        QCOMPARE(window.geometry(), saved);
    } else {
        // Moved wholly onto the screen, give or take the window frame.
        const QRect area = screenArea();
        QVERIFY(area.contains(window.geometry().topLeft()));
        // Matters for the row three times the size of the screen: moving that window is not
        // enough, it has to shrink too.
        QVERIFY(window.width() <= area.width() && window.height() <= area.height());
    }
}

void TestWindowPosition::subWindowKeepsItsPlaceInTheArea()
{
    const QRect saved(30, 40, 250, 150);
    const QRect moved(70, 20, 200, 180);
    PositionStore::current().save(procedure, {30, 40, 250, 150, false});

    QMdiArea area;
    area.resize(700, 500);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    QMdiSubWindow* child = area.addSubWindow(new QWidget);
    new WindowPositionKeeper(child, procedure);
    child->show();
    // Qt itself places a subwindow inside the area, so its geometry can be compared straight after
    // show, relative to the area and not to the screen.
    QCOMPARE(child->geometry(), saved);

    child->setGeometry(moved);
    // A subwindow that addSubWindow creates is deleted on closing, so the result is read from the
    // store and child is not used again.
    child->close();
    const std::optional<WindowPlacement> placement = PositionStore::current().load(procedure);
    QVERIFY(placement);
    QCOMPARE(QRect(placement->x, placement->y, placement->width, placement->height), moved);
}

QTEST_MAIN(TestWindowPosition)
#include "test_window_position.moc"
