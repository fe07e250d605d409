/*
 * Drives the import window as a user would, with simulated clicks and keys, and checks what comes
 * of it. A test sets up a StoreFixture, opens the window, finds controls by their visible text and
 * presses them, then compares the messages recorded by the fixture's prompter, the rows in its
 * store and the choices remembered for next time. Menus and modal dialogs hold up the click that
 * opens them, so the code that answers them is queued on a timer before that click.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "data/ini_file.h"
#include "data/settings.h"
#include "import/import_help.h"
#include "import/import_main.h"
#include "import/import_settings.h"
#include "support/access_keys.h"
#include "support/chromium_home.h"
#include "support/store_fixture.h"
#include "widgets/single_instance.h"

using namespace corvalle;

namespace {

// CORVALLE_IMPORT_FILES has to be a string literal, since it is joined to the "/" at compile time.
QString fixture(const char* name)
{
    return QStringLiteral(CORVALLE_IMPORT_FILES "/") + QLatin1StringView(name);
}

// The text must match exactly, with the "&" of the access key: "&OK" is found, "OK" is not. A
// missing control ends the whole test program through qFatal, which is why callers use the result
// without a null check.
template <class W> W* withText(QWidget* window, const QString& text)
{
    for (W* w : window->findChildren<W*>())
        if (w->text() == text)
            return w;
    qFatal("no control %s", qPrintable(text));
}

QComboBox* fileName(QWidget* window)
{
    return window->findChild<QComboBox*>(QStringLiteral("fileName"));
}

// The categories come in the order of the K_Location key, each at its first appearance, not sorted
// by name. Tests therefore compare the whole list only where one category is expected, and
// otherwise use contains.
QStringList categoriesStored(DataStore& store)
{
    QStringList out;
    auto cursor = store.locations.read(LocationsTable::K_Location);
    for (LocationRecord r; cursor.next(r);)
        out << r.category.clippedText();
    out.removeDuplicates();
    return out;
}

} // namespace

class TestImportMain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The user types the file's name and presses OK: the locations are stored, the message
    // says how many, and the name and choices are remembered.
    void importsTheTypedFile()
    {
        // Declared before the window and so destroyed after it: the store and the prompter outlast
        // the window that works with them.
        StoreFixture f;
        const QString file = fixture("firefox_export.html");
        {
            ImportMain window;
            window.show();
            // Sends one key event per character through the field, where other tests set the text
            // in one step with setEditText.
            QTest::keyClicks(fileName(&window)->lineEdit(), file);
            QTest::mouseClick(withText<QRadioButton>(&window, "Make Best Guess"), Qt::LeftButton);
            QTest::mouseClick(withText<QPushButton>(&window, "&OK"), Qt::LeftButton);

            // The click is delivered synchronously, and the import runs inside it, so the message
            // and the rows can be checked without waiting.
            QCOMPARE(f.prompter.shown.size(), 1);
            QCOMPARE(f.prompter.shown[0].caption, QStringLiteral("Complete"));
            QCOMPARE(f.prompter.shown[0].text, QStringLiteral("11 URL(s) imported."));
            QCOMPARE(f.store.locations.records(), qint64(11));
            QVERIFY(categoriesStored(f.store).contains(QStringLiteral("Recipes & Food")));
            QCOMPARE(fileName(&window)->itemText(0), file);
            // The window stays open for the next import.
            QVERIFY(window.isVisible());
        }
        // Read from the file after the window is gone, so the values are the saved ones and not
        // the state of its controls.
        const IniFile ini(corvalIniPath());
        QCOMPARE(ini.value("Import", "Name"), file);
        QCOMPARE(ini.value("Import", "Type"), QStringLiteral("HTML Document"));
        QCOMPARE(ini.value("Import", "Categories"), QStringLiteral("Make Best Guess"));
        QCOMPARE(importHistory(), QStringList{file});
    }

    // "From Browser..." offers the browsers; Chromium's default profile under the home
    // folder is imported with the window's method.
    void importsFromBrowser()
    {
        StoreFixture f;
        // One address in one folder: the count of 1 and the single category "Other" checked below
        // follow from this text.
        const ChromiumHome home(
            "{\"roots\": {\"other\": {\"type\": \"folder\", \"name\": \"Other\", "
            "\"children\": [{\"type\": \"url\", \"name\": \"Long Reads\", "
            "\"url\": \"https://read.example/\"}]}}}");

        ImportMain window;
        window.show();
        QTest::mouseClick(withText<QRadioButton>(&window, "Make Best Guess"), Qt::LeftButton);
        QStringList offered;
        // The open menu runs its own event loop inside the click, and the timer fires there. A
        // QVERIFY that fails in the lambda leaves just the lambda, not the test.
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                offered << action->text();
                // This only highlights the entry. The Return sent after the loop triggers it and
                // closes the menu, so all texts are collected first.
                if (action->text() == QLatin1String("Chromium"))
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(withText<QPushButton>(&window, "Fro&m Browser..."), Qt::LeftButton);

        // An action without text, as a separator is, shows up as the empty string.
        QCOMPARE(offered, QStringList({"Firefox", "Chromium", "", "Firefox Profile Folder...",
                                       "Chromium Profile Folder..."}));
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].text, QStringLiteral("1 URL(s) imported."));
        QCOMPARE(categoriesStored(f.store), QStringList{"Other"});
    }

    // "Category to Import:" shows with "Selected Category" only; the choice is used and
    // comes back when the window opens again.
    void selectedCategory()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Alpha"));
        f.addCategory(QStringLiteral("Work"));
        {
            ImportMain window;
            window.show();
            QComboBox* category = window.findChild<QComboBox*>(QStringLiteral("category"));
            // A child of a hidden window is not visible either, so this check means something only
            // after show().
            QVERIFY(!category->isVisible());
            // Showing the list squeezes nothing above it.
            QRadioButton* selected = withText<QRadioButton>(&window, "Selected Category");
            const QRect before = selected->geometry();
            QTest::mouseClick(selected, Qt::LeftButton);
            QVERIFY(category->isVisible());
            QCOMPARE(selected->geometry(), before);
            category->setCurrentIndex(category->findText(QStringLiteral("Work")));
            fileName(&window)->setEditText(fixture("chromium_export.html"));
            QTest::mouseClick(withText<QPushButton>(&window, "&OK"), Qt::LeftButton);
            // The same file gives several categories by best guess, "Projects" among them (see
            // asksForEachLocation), so a single "Work" shows that the chosen category replaced the
            // file's folders.
            QCOMPARE(categoriesStored(f.store), QStringList{"Work"});
        }
        // The first window was destroyed at the end of the block, so the new one can know the
        // choice only from what was saved.
        ImportMain again;
        again.show();
        QVERIFY(withText<QRadioButton>(&again, "Selected Category")->isChecked());
        QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("category"))->currentText(),
                 QStringLiteral("Work"));
    }

    // Categories an import made are offered at once in "Category to Import:", and a run that
    // refuses rows says so even when it stored nothing.
    void categoriesOfAnImportAreOfferedAtOnce()
    {
        StoreFixture f;
        ImportMain window;
        window.show();
        QTest::mouseClick(withText<QRadioButton>(&window, "Make Best Guess"), Qt::LeftButton);
        fileName(&window)->setEditText(fixture("firefox_export.html"));
        QTest::mouseClick(withText<QPushButton>(&window, "&OK"), Qt::LeftButton);
        QCOMPARE(f.prompter.shown.size(), 1);

        QTest::mouseClick(withText<QRadioButton>(&window, "Selected Category"), Qt::LeftButton);
        auto* category = window.findChild<QComboBox*>(QStringLiteral("category"));
        QVERIFY(category->isVisible());
        QStringList offered;
        for (int i = 0; i < category->count(); ++i)
            offered << category->itemText(i);
        QCOMPARE(offered, QStringList({"Bookmarks Toolbar", "Breads", "New", "Other Bookmarks",
                                       "Recipes & Food", "Rye", "Travel"}));
        category->setCurrentIndex(category->findText(QStringLiteral("Rye")));

        const QString csv = f.folders.dataFile(QStringLiteral("ratings.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The last field is the rating. 12 lies above the limit of 10, so the only row is refused
        // and the run stores nothing.
        file.write("\"Any\",\"http://too-good.example/\",\"Too good\",\"\",12\r\n");
        // QFile buffers what is written; left open, the file could still look empty to the import.
        file.close();
        fileName(&window)->setEditText(csv);
        QTest::mouseClick(withText<QRadioButton>(&window, "Comma-delimited file"), Qt::LeftButton);
        QTest::mouseClick(withText<QPushButton>(&window, "&OK"), Qt::LeftButton);
        QCOMPARE(f.prompter.shown.size(), 2);
        QCOMPARE(f.prompter.shown[1].text,
                 QStringLiteral("0 URL(s) imported.\n\n1 row(s) were refused because their "
                                "rating is outside 0 to 10:\n    http://too-good.example/"));
        QCOMPARE(f.prompter.shown[1].icon, PromptIcon::Warning);
        // The choice has to survive the second import, and the 11 records are those of the first
        // one.
        QCOMPARE(category->currentText(), QStringLiteral("Rye"));
        QCOMPARE(f.store.locations.records(), qint64(11));
    }

    // "Ask for Each URL" opens Category Assignment for each location over the progress
    // window; here the user takes the best guess every time.
    void asksForEachLocation()
    {
        StoreFixture f;
        ImportMain window;
        window.show();
        QTest::mouseClick(withText<QRadioButton>(&window, "Ask for Each URL"), Qt::LeftButton);
        fileName(&window)->setEditText(fixture("chromium_export.html"));
        QStringList titles;
        // A repeating timer, because a new dialog opens for each location and each one holds up
        // the import until it is answered. It must run before OK is clicked, as that click returns
        // only when the import is over.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&titles] {
            QWidget* modal = QApplication::activeModalWidget();
            // The timer also fires while no dialog is open or another window is the modal one;
            // such ticks are ignored.
            if (!modal || modal->windowTitle() != QLatin1String("Category Assignment"))
                return;
            titles << modal->windowTitle();
            withText<QPushButton>(modal, "&Use Best Guess")->click();
        });
        answer.start(10);
        QTest::mouseClick(withText<QPushButton>(&window, "&OK"), Qt::LeftButton);
        QCOMPARE(titles.size(), 6);
        // value(0) gives an empty message if none was shown, so the comparison fails instead of
        // the program crashing on an index out of range.
        QCOMPARE(f.prompter.shown.value(0).text, QStringLiteral("6 URL(s) imported."));
        QVERIFY(categoriesStored(f.store).contains(QStringLiteral("Projects")));
    }

    // Browse's file dialog shows every file under "All Files", names without an ending
    // included, and bookmark exports ending in .html under "HTML files".
    void browseShowsTheFilesOfEachKind()
    {
        StoreFixture f;
        QTemporaryDir folder;
        // Already in the case-insensitive order that the lambda below sorts by, since the lists
        // are compared with their order. "old.HTM" checks that the case of the ending does not
        // matter.
        const QStringList names{"bookmarks.html", "list.txt", "old.HTM", "sync.xbel", "urls"};
        for (const QString& name : names) {
            QFile file(QDir(folder.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // "All Files" last: the dialog shows everything until its first filter has applied.
        const QList<QPair<QString, QStringList>> shownUnder{
            {"HTML files", {"bookmarks.html", "old.HTM"}},
            {"ASCII files", {"list.txt"}},
            {"XBEL files", {"sync.xbel"}},
            {"All Files", names},
        };
        ImportMain window;
        window.show();
        bool checked = false;
        const auto check = [&](QFileDialog* dialog) {
            dialog->setDirectory(folder.path());
            // The model belongs to Qt's own file dialog. A native dialog has none, and the test
            // would fail here.
            auto* model = dialog->findChild<QFileSystemModel*>();
            QVERIFY(model);
            // Reads the rows the model holds at this moment. The folder is looked up anew on each
            // call because rows come and go while the model loads and filters.
            const auto shown = [&] {
                const QModelIndex parent = model->index(folder.path());
                QStringList out;
                for (int row = 0; row < model->rowCount(parent); ++row)
                    out << model->index(row, 0, parent).data().toString();
                out.sort(Qt::CaseInsensitive);
                return out;
            };
            for (const auto& [kind, visible] : shownUnder) {
                // Turns a kind such as "HTML files" into the dialog's full filter entry, which
                // continues with " (" and its patterns. Exactly one entry may match.
                const QStringList filter = dialog->nameFilters().filter(
                    QRegularExpression(QLatin1Char('^') + kind + QLatin1String(" \\(")));
                QCOMPARE(filter.size(), 1);
                dialog->selectNameFilter(filter[0]);
                // QFileSystemModel fills in the background, so the comparison is repeated until it
                // holds or the time runs out.
                QTRY_COMPARE(shown(), visible);
            }
            // Reached only if every check above passed, since a failed one returns from the lambda
            // early. The QVERIFY after the click relies on this.
            checked = true;
        };
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                check(dialog);
                // Done even after a failed check: the click on "Browse" returns only once the
                // dialog is closed.
                dialog->reject();
            }
        });
        QTest::mouseClick(withText<QPushButton>(&window, "Brow&se"), Qt::LeftButton);
        QVERIFY(checked);
    }

    // A profile folder of the user's choice: the folder dialog opens in the browser's
    // profiles folder, and the chosen profile is imported.
    void importsAChosenProfile()
    {
        StoreFixture f;
        const ChromiumHome home("{}"); // the default profile is not the one meant
        QTemporaryDir profile;
        QFile bookmarks(QDir(profile.path()).filePath(QStringLiteral("Bookmarks")));
        QVERIFY(bookmarks.open(QIODevice::WriteOnly));
        bookmarks.write("{\"roots\": {\"bookmark_bar\": {\"type\": \"folder\", \"name\": "
                        "\"Bar\", \"children\": [{\"type\": \"url\", \"name\": \"Chosen\", "
                        "\"url\": \"https://chosen.example/\"}]}}}");
        bookmarks.close();

        ImportMain window;
        window.show();
        QTest::mouseClick(withText<QRadioButton>(&window, "Make Best Guess"), Qt::LeftButton);
        QString openedIn;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("Chromium Profile Folder..."))
                    menu->setActiveAction(action);
            // Queued before the Return that chooses the entry, because the folder dialog opened by
            // that choice waits in an event loop of its own, where this timer fires.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // Noted before the next line moves the dialog to the chosen profile.
                openedIn = dialog->directory().absolutePath();
                dialog->setDirectory(profile.path());
                dialog->selectFile(profile.path());
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            });
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(withText<QPushButton>(&window, "Fro&m Browser..."), Qt::LeftButton);

        QCOMPARE(openedIn, QDir::home().filePath(QStringLiteral(".config/chromium")));
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].text, QStringLiteral("1 URL(s) imported."));
        QCOMPARE(categoriesStored(f.store), QStringList{"Bar"});
    }

    // Enter imports from the name field; a second import of the same file stores nothing,
    // and says so. Enter on a focused button presses that button.
    void importOfNothingNewSaysSo()
    {
        StoreFixture f;
        ImportMain window;
        window.show();
        // A widget gets the keyboard focus only in an active window, and the test relies on focus
        // for the field and for Cancel.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit* typed = fileName(&window)->lineEdit();
        typed->setFocus();
        QTest::keyClicks(typed, fixture("firefox_export.html"));
        // The two keys differ: Key_Return is the main one, Key_Enter that of the keypad. Each
        // starts one import of the name still in the field, which gives the two messages.
        QTest::keyClick(typed, Qt::Key_Return);
        QTest::keyClick(typed, Qt::Key_Enter);
        QCOMPARE(f.prompter.shown.size(), 2);
        QCOMPARE(f.prompter.shown[0].text, QStringLiteral("11 URL(s) imported."));
        QCOMPARE(f.prompter.shown[1].caption, QStringLiteral("Complete"));
        QCOMPARE(f.prompter.shown[1].text,
                 QStringLiteral("0 URL(s) imported. 11 URL(s) already stored were skipped."));
        QCOMPARE(f.store.locations.records(), qint64(11));

        auto* cancel = withText<QPushButton>(&window, "&Cancel");
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        QVERIFY(!window.isVisible());
        // Still two messages: Return on Cancel closed the window without starting a third import.
        QCOMPARE(f.prompter.shown.size(), 2);
    }

    // Every access key is the window's own: none twice, none that opens a menu of the frame.
    void accessKeysAreItsOwn()
    {
        StoreFixture f;
        ImportMain window;
        window.show();
        const QStringList keys = access_keys::keysOf(&window);
        // Also proves that keysOf found something; an empty list would have no clashes and pass
        // the next check for nothing.
        QVERIFY(keys.contains(QStringLiteral("c"))); // Cancel
        QCOMPARE(access_keys::clashes(keys, true), QStringList());
    }

    // Esc, Ctrl+F4 and Alt+C close the window, wherever the focus is.
    void keysCloseTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+F4") << int(Qt::Key_F4) << int(Qt::ControlModifier);
        QTest::newRow("Alt+C, Cancel") << int(Qt::Key_C) << int(Qt::AltModifier);
    }
    void keysCloseTheWindow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        StoreFixture f;
        QMainWindow frame;
        auto* area = new QMdiArea;
        frame.setCentralWidget(area);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        // The QPointer turns null when the window is destroyed, so the test tells a window that
        // was deleted from one merely hidden.
        QPointer<ImportMain> window = new ImportMain;
        showChildWindow(area, window);
        QLineEdit* typed = fileName(window)->lineEdit();
        typed->setFocus();
        QTRY_VERIFY(typed->hasFocus());
        QTest::keyClick(typed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Polled, as the deletion may wait for the event loop. The sub-window around it has to
        // disappear from the area too.
        QTRY_VERIFY(window.isNull());
        QTRY_COMPARE(area->subWindowList().size(), 0);
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void blankFileNameIsRefused()
    {
        StoreFixture f;
        ImportMain window;
        window.show();
        fileName(&window)->setEditText(QString());
        QTest::mouseClick(withText<QPushButton>(&window, "&OK"), Qt::LeftButton);
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].text, QStringLiteral("You must enter an Import file name."));
        QCOMPARE(f.prompter.shown[0].caption, QStringLiteral("Information Required"));
        // A refused name must not enter the history.
        QVERIFY(importHistory().isEmpty());
    }

    // The History table keeps about ten entries of both kinds, the oldest import going first.
    void historyKeepsTenEntries()
    {
        StoreFixture f;
        QCOMPARE(f.store.history.open(), NoError);
        auto add = [&f](const char* type, const QString& name, int daysAgo) {
            HistoryRecord r;
            r.type = QLatin1String(type);
            r.fieldContents = name;
            // All records share the same time, so the date alone decides which is oldest.
            r.date = today() - daysAgo;
            r.time = 1;
            QCOMPARE(f.store.history.add(r), NoError);
        };
        // The oldest entry of all, but an export. With the nine imports below, aged 20 days
        // (file0) down to 12 (file8), the table holds ten. Adding "new.html" then drops file0 and
        // keeps this one, which leaves nine imports.
        add("Export", QStringLiteral("out.html"), 30);
        for (int i = 0; i < 9; ++i)
            add("Import", QStringLiteral("file%1.html").arg(i), 20 - i);
        rememberImportFile(QStringLiteral("new.html"));

        QCOMPARE(f.store.history.records(), qint64(10));
        const QStringList imports = importHistory();
        QCOMPARE(imports.size(), 9);
        QCOMPARE(imports.first(), QStringLiteral("new.html"));
        QCOMPARE(imports.last(), QStringLiteral("file1.html")); // file0 was the oldest
    }

    // "Help!" lists import.txt, put in the data folder when missing.
    void helpShowsImportText()
    {
        StoreFixture f;
        ImportMain window;
        window.show();
        QStringList shown;
        // Runs inside the help window's modal loop. Pressing Close at the end lets the click on
        // "Help!" return.
        QTimer::singleShot(0, [&shown] {
            auto* help = qobject_cast<ImportHelp*>(QApplication::activeModalWidget());
            QVERIFY(help);
            QCOMPARE(help->windowTitle(), QStringLiteral("Import Help"));
            auto* lines = help->findChild<QListWidget*>(QStringLiteral("lines"));
            for (int i = 0; i < lines->count(); ++i)
                shown << lines->item(i)->text();
            withText<QPushButton>(help, "&Close")->click();
        });
        QTest::mouseClick(withText<QPushButton>(&window, "Help!"), Qt::LeftButton);
        QCOMPARE(shown.value(0), QStringLiteral("Importing locations"));
    }
};

// Creates a QApplication, which widgets need.
QTEST_MAIN(TestImportMain)
#include "test_import_main.moc"
