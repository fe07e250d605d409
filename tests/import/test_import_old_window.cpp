/*
 * Drives the import window as a user would, with typed text and mouse clicks, then checks the
 * messages the fixture's prompter gathered, the stored records and the window itself. Two helpers
 * find the widgets, by visible text or by object name. The store fixture is declared before the
 * window in each test, so it is destroyed after it. The last test opens the window by its name,
 * which needs registerImportWindows() first.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "import/import_corval.h"
#include "import/import_windows.h"
#include "old_locations_file.h"
#include "support/store_fixture.h"
#include "widgets/command_table.h"

using namespace corvalle;

namespace {

QPushButton* button(QWidget* window, const QString& text)
{
    // Texts are compared whole, with the "&" of the access key: "&OK" matches, "OK" would not.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    // qFatal() ends the program, so callers never get a null pointer and no return is needed here.
    qFatal("no button %s", qPrintable(text));
}

QLineEdit* fileName(QWidget* window)
{
    return window->findChild<QLineEdit*>(QStringLiteral("fileName"));
}

void typeFileName(QWidget* window, const QString& name)
{
    // The entry starts with "URL_L.TPS"; without clear() the typed path would be mixed with it.
    fileName(window)->clear();
    QTest::keyClicks(fileName(window), name);
}

} // namespace

class TestImportOldWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The user names the old file and presses OK: a duplicate has its message, the last one
    // says how many were stored and lists the records refused for their category, and the
    // window stays open.
    void importsTheNamedFile()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Work"));
        f.addLocation(QStringLiteral("https://stored.example/"), QStringLiteral("Work"));
        // One record for each outcome: stored, refused as a duplicate, refused for its category.
        const QString path =
            writeOldLocations(f.store, f.folders.data() + QStringLiteral("/old"),
                              {oldLocation(QStringLiteral("https://new.example/"), "Work"),
                               oldLocation(QStringLiteral("https://stored.example/"), "Work"),
                               oldLocation(QStringLiteral("https://gone.example/"), "Gone")});

        ImportCORVAL window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Import from Corvalle Database"));
        QCOMPARE(fileName(&window)->text(), QStringLiteral("URL_L.TPS"));
        typeFileName(&window, path);
        QTest::mouseClick(button(&window, "&OK"), Qt::LeftButton);

        // The missing category has no message of its own, so three records give two messages.
        QCOMPARE(f.prompter.shown.size(), 2);
        QCOMPARE(f.prompter.shown[0].caption, QStringLiteral("Duplicate Key Error"));
        QCOMPARE(f.prompter.shown[1].caption, QStringLiteral("Complete"));
        QCOMPARE(f.prompter.shown[1].text,
                 QStringLiteral("1 URL(s) imported. 1 URL(s) already stored were skipped.\n\n"
                                "1 record(s) were refused because their category is not in the "
                                "Categories file:\n    Gone: 1 record(s)"));
        QCOMPARE(f.prompter.shown[1].icon, PromptIcon::Warning);
        // stored.example from the setup and new.example from the old file.
        QCOMPARE(f.store.locations.records(), qint64(2));
        QVERIFY(window.isVisible());
    }

    // A name that is not a previous version's file: the message, the entry gets the focus.
    void refusesAnotherDatabase()
    {
        StoreFixture f;
        ImportCORVAL window;
        window.show();
        typeFileName(&window, QStringLiteral("c:\\old\\urldata.tps"));
        QTest::mouseClick(button(&window, "&OK"), Qt::LeftButton);

        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].caption, QStringLiteral("Cannot Import"));
        QCOMPARE(f.prompter.shown[0].text,
                 QStringLiteral("You can only import from databases created by Corvalle "
                                "version 1.5 and above."));
        // focusWidget() is the window's own focus child, so this holds even when the window is not
        // the active one.
        QCOMPARE(window.focusWidget(), fileName(&window));
        QVERIFY(window.isVisible());
    }

    // The frame's menu command opens the window modally; Cancel closes it.
    void frameCommandOpensItAndCancelCloses()
    {
        StoreFixture f;
        registerImportWindows();
        QMdiArea area;
        area.show();
        bool seen = false;
        // The modal window holds up startWindow() until it closes, so the click is queued
        // beforehand and runs in the window's event loop.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<ImportCORVAL*>(QApplication::activeModalWidget());
            seen = window != nullptr;
            if (window)
                QTest::mouseClick(button(window, "Cancel"), Qt::LeftButton);
        });
        QVERIFY(startWindow(QStringLiteral("ImportCORVAL"), &area));
        QVERIFY(seen);
        QVERIFY(f.prompter.shown.isEmpty());
    }
};

// Widgets need a QApplication, which this macro makes.
QTEST_MAIN(TestImportOldWindow)
#include "test_import_old_window.moc"
