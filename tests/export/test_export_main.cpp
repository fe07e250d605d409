/*
 * Drives the export window through mouse and keyboard and then looks at what came of it: the
 * messages shown, the files on disk, the settings file, the history and the launch requests.
 * Before each test init() builds a store with two categories and one location in each; the test
 * calls open() and then works through click() and typeName(), which need that window. Messages go
 * to the fixture's prompter, which takes queued answers, and launches to the ScriptedShell, so a
 * test can read both afterwards. The last tests cover the help window, the progress window and the
 * export history.
 */
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "data/ini_file.h"
#include "data/settings.h"
#include "data/shell.h"
#include "export/export_main.h"
#include "export/export_progress.h"
#include "support/access_keys.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// Compares the whole text, including the "&" of the access key, so callers pass the label as the
// control holds it. The first match wins, and null means there is none.
template <class W> W* control(QWidget* window, const QString& text)
{
    for (W* w : window->findChildren<W*>())
        if (w->text() == text)
            return w;
    return nullptr;
}

// The name field is told from the category list by being editable; the tests rely on no other
// editable box coming first.
QComboBox* nameField(QWidget* window)
{
    for (QComboBox* box : window->findChildren<QComboBox*>())
        if (box->isEditable())
            return box;
    return nullptr;
}

} // namespace

class TestExportMain : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;
    // One shell serves all the tests of the class, which is why init() empties its requests.
    ScriptedShell shell;
    std::unique_ptr<ExportMain> window;

    void open()
    {
        // On a second call the new window is built before the old one is destroyed, because the
        // assignment comes after the construction.
        window = std::make_unique<ExportMain>();
        window->show();
        QApplication::setActiveWindow(window.get());
        // Typing and leaving a field depend on keyboard focus, which a window has only while it is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void click(const QString& text)
    {
        QAbstractButton* b = control<QAbstractButton>(window.get(), text);
        // Stops with the missing label in the message before the pointer is used below.
        QVERIFY2(b, qPrintable(text));
        // On the indicator: a radio button takes clicks on its indicator and text only.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    void typeName(const QString& name)
    {
        QLineEdit* edit = nameField(window.get())->lineEdit();
        edit->setFocus();
        // Selecting everything makes the typed text replace the old. With an empty `name` nothing
        // is typed, and the field keeps what it had.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Tab); // leaves the field
    }

private Q_SLOTS:
    void init()
    {
        world = std::make_unique<StoreFixture>();
        Shell::install(&shell);
        shell.requests.clear();
        world->addCategory("News");
        world->addCategory("Tools");
        // One location per category lets the exported count tell a selection from a full export: 1
        // against 2.
        world->addLocation("http://news.example/", "News");
        world->addLocation("http://tools.example/", "Tools");
    }
    void cleanup()
    {
        // Torn down in the reverse order of use: the window goes while the shell and the store
        // behind it still exist.
        window.reset();
        Shell::install(nullptr);
        world.reset();
    }

    void leavingTheNameAddsTheExtension_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("table") << "HTML - &Table"
                               << "Links"
                               << "Links.htm";
        QTest::newRow("ascii") << "&ASCII"
                               << "links"
                               << "links.txt";
        QTest::newRow("case kept in the folder") << "Comma-&Delimited"
                                                 << "/Web/Links"
                                                 << "/Web/Links.txt";
        // The dot belongs to the folder, yet it is enough to keep the extension from being added.
        QTest::newRow("a dot anywhere: none added") << "HTML - &Frame"
                                                    << "/My.Dir/links"
                                                    << "/My.Dir/links";
        QTest::newRow("bookmark file") << "Boo&kmark file"
                                       << "marks"
                                       << "marks.htm";
    }
    void leavingTheNameAddsTheExtension()
    {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        open();
        // The type has to be chosen first, since leaving the name field adds the extension that
        // goes with it: .htm or .txt.
        click(type);
        typeName(typed);
        QCOMPARE(nameField(window.get())->currentText(), name);
    }

    void categoryListOnlyForSelected()
    {
        open();
        QComboBox* category = nullptr;
        // Picks the box that is not editable, the counterpart of nameField().
        for (QComboBox* box : window->findChildren<QComboBox*>())
            if (!box->isEditable())
                category = box;
        click("A&ll");
        QVERIFY(!category->isVisible());
        click("&Selected");
        QVERIFY(category->isVisible());
        QCOMPARE(category->count(), 2);
        QCOMPARE(category->itemText(0), QStringLiteral("News"));
    }

    void okRefusesWhatCannotBeExported_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << ""
                                    << "HTML - &Table"
                                    << "You must enter an export file name.";
        // A blank type means that no radio button is clicked. The name already has a dot, so
        // leaving the field does not change it.
        QTest::newRow("no type") << "untyped.htm"
                                 << ""
                                 << "You must choose an export type.";
    }
    void okRefusesWhatCannotBeExported()
    {
        QFETCH(QString, typed);
        QFETCH(QString, type);
        QFETCH(QString, message);
        open();
        if (!type.isEmpty())
            click(type);
        typeName(typed);
        click("&OK");
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].text, message);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("Information Required"));
        QVERIFY(!QFile::exists("untyped.htm"));
        // A refused export must not show up among the earlier exports either.
        QCOMPARE(world->store.history.records(), 0);
    }

    void okExportsKeepsTheChoicesAndOffersTheFile()
    {
        open();
        click("&HTML - Simple");
        // No category is picked afterwards, so the export takes the one preset in the list, News,
        // which the saved settings confirm below.
        click("&Selected");
        click("Description");
        click("Export Rating");
        typeName("Picked");
        // The question comes up and is answered while OK is being clicked, so the answer has to be
        // queued beforehand.
        world->prompter.answers << Yes;
        click("&OK");
        // A bare name lands in the folder of the last export, at first the home folder, never
        // in the data folder that is the program's working folder.
        const QString file = QDir(world->folders.home()).filePath("Picked.htm");
        QVERIFY(QFile::exists(file));
        QVERIFY(!QFile::exists(world->folders.dataFile("Picked.htm")));
        QCOMPARE(world->prompter.shown.size(), 1);
        QCOMPARE(world->prompter.shown[0].caption, QStringLiteral("Export Complete"));
        QCOMPARE(world->prompter.shown[0].text,
                 QStringLiteral("Exported 1 location(s).\n\nWould you like to launch Picked.htm "
                                "now?")); // the one of News
        QCOMPARE(world->prompter.shown[0].defaultButton, Yes);
        QCOMPARE(shell.requests.size(), 1);
        // The launch gets the full path although a bare name was typed and the question shows just
        // the file name.
        QCOMPARE(shell.requests[0].file, file);

        // Read from the disk after the export, so these checks cover what was really saved and not
        // the window's state.
        const IniFile ini(corvalIniPath());
        QCOMPARE(ini.value("Export", "Name"), QStringLiteral("Picked.htm"));
        QCOMPARE(ini.value("Export", "Type"), QStringLiteral("HTML - Simple"));
        QCOMPARE(ini.value("Export", "Categories"), QStringLiteral("Selected"));
        QCOMPARE(ini.value("Export", "Category"), QStringLiteral("News"));
        QCOMPARE(ini.value("Export", "Order"), QStringLiteral("Description"));
        QCOMPARE(ini.intValue("Export", "Ratings"), 1);
        QCOMPARE(ini.intValue("Export", "SiteInfo"), 0);

        // Open again: the same choices, and the file heads the list of earlier exports.
        open();
        QComboBox* name = nameField(window.get());
        QCOMPARE(name->currentText(), QStringLiteral("Picked.htm"));
        QCOMPARE(name->itemText(1), QStringLiteral("Picked.htm"));
        QVERIFY(control<QRadioButton>(window.get(), "&HTML - Simple")->isChecked());
        QVERIFY(control<QRadioButton>(window.get(), "Description")->isChecked());
        QVERIFY(control<QCheckBox>(window.get(), "Export Rating")->isChecked());

        // An export elsewhere makes that folder the one bare names go to; "~/" is the home.
        const QString elsewhere = world->folders.home() + "/web";
        QVERIFY(QDir().mkpath(elsewhere));
        // The order matters: the first name sets the export folder, the second is bare and must
        // follow it there, and the third goes to the home folder by "~/".
        for (const auto& [typed, landed] :
             {std::pair{elsewhere + "/first.htm", elsewhere + "/first.htm"},
              std::pair{QString("second"), elsewhere + "/second.htm"},
              std::pair{QString("~/third"), world->folders.home() + "/third.htm"}}) {
            typeName(typed);
            // Each export ends with the question about launching, so an answer is needed in every
            // round.
            world->prompter.answers << No;
            click("&OK");
            QVERIFY2(QFile::exists(landed), qPrintable(landed));
        }
        // The last export of the loop went to the home folder, so that has replaced the other one
        // as the remembered folder.
        QCOMPARE(IniFile(corvalIniPath()).value("Folders", "Export"), world->folders.home());
    }

    // No two controls share an access key.
    void accessKeysAreEachControlsOwn()
    {
        open();
        const QStringList keys = access_keys::keysOf(window.get());
        // A list without keys would have no clashes either, so a known key is looked for first.
        QVERIFY(keys.contains(QStringLiteral("n"))); // Cancel
        QCOMPARE(access_keys::clashes(keys, false), QStringList());
    }

    // Esc and Cancel's access key close the window from the name field; nothing is written.
    void keysCloseTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+N, Cancel") << int(Qt::Key_N) << int(Qt::AltModifier);
    }
    void keysCloseTheWindow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        open();
        QLineEdit* edit = nameField(window.get())->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "Unwritten");
        // The key goes to the name field, which has the focus, so it also has to get from there to
        // the window or the button.
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!window->isVisible()); // a button's access key clicks it a moment later
        QVERIFY(world->prompter.shown.isEmpty());
        QVERIFY(!QFile::exists("Unwritten.htm"));
    }

    // Typed over the data file itself or a link to it, the export is refused and the store
    // is whole; a read-only file is left as it was.
    void okNeverWritesOverTheDataFileOrAReadOnlyFile_data()
    {
        // Paths are written with placeholders because Qt Test fills the table before init() has
        // made the fixture whose folders they need.
        QTest::addColumn<QString>("target"); // in <data>, the data folder, or <home>
        QTest::addColumn<QString>("message");
        QTest::newRow("the data file") << "<data>/URLDATA.TPS"
                                       << "URLDATA.TPS is one of Corvalle's own files";
        QTest::newRow("a link to it") << "<home>/store.htm"
                                      << "store.htm is one of Corvalle's own files";
        QTest::newRow("a read-only file") << "<home>/kept.htm"
                                          << "kept.htm is read-only.";
    }
    void okNeverWritesOverTheDataFileOrAReadOnlyFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        world->addLocation("https://kept.example/", "News");
        const qint64 locations = world->store.locations.records();
        // Closed so that the reopening after the refused export reads the data file anew; the
        // record count then shows that it is still a whole store.
        world->store.locations.close();
        const QString home = world->folders.home();
        QVERIFY(QFile::link(world->folders.dataFile("URLDATA.TPS"), home + "/store.htm"));
        QFile kept(home + "/kept.htm");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
        kept.close();
        // Taken away after writing, as the file could not be opened for writing without the
        // owner's permission.
        kept.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        target.replace("<data>", world->folders.data()).replace("<home>", home);

        open();
        click("HTML - &Table");
        typeName(target);
        click("&OK");
        QCOMPARE(world->prompter.shown.size(), 1);
        QVERIFY2(world->prompter.shown[0].text.contains(message),
                 qPrintable(world->prompter.shown[0].text));
        QVERIFY(world->prompter.shown[0].text.endsWith("The previous file has been kept."));
        QCOMPARE(world->store.locations.open(), NoError);
        QCOMPARE(world->store.locations.records(), locations);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
    }

    void helpListsTheHelpText()
    {
        // A bare name, so the text lands in the working folder, where the help window is expected
        // to find it.
        QFile text("export.txt");
        QVERIFY(text.open(QIODevice::WriteOnly));
        // 79 characters, nearly all of them wide letters, so a window sized for ordinary text
        // would cut the line.
        const QString wide = QString(78, QLatin1Char('W')) + QLatin1Char('.');
        text.write("First line\nSecond line\n" + wide.toLatin1() + "\n");
        text.close();
        open();
        QStringList shown;
        QString title;
        bool wholeLines = false;
        // Has to be scheduled before the click: the help window is modal and click() does not
        // return until it is closed. The function runs inside the window's event loop and passes
        // its findings out through the captured variables.
        QTimer::singleShot(0, [&] {
            QWidget* help = QApplication::activeModalWidget();
            QVERIFY(help);
            title = help->windowTitle();
            auto* list = help->findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            // The longest line shows whole, with no scrolling sideways.
            QVERIFY(QTest::qWaitForWindowExposed(help));
            wholeLines = list->viewport()->width() >= list->fontMetrics().horizontalAdvance(wide) &&
                         !list->horizontalScrollBar()->isVisible();
            // Ends the modal loop, which lets the click on "Help!" below return.
            QTest::mouseClick(control<QPushButton>(help, "&Close"), Qt::LeftButton);
        });
        click("Help!");
        QCOMPARE(title, QStringLiteral("Export Help"));
        QCOMPARE(shown.mid(0, 3), (QStringList{"First line", "Second line", wide}));
        QVERIFY(wholeLines);
    }

    // The progress window is wide enough for its title "Processing Records".
    void progressWindowShowsItsWholeTitle()
    {
        ExportProgressWindow progress;
        progress.show();
        // The width is compared once the window is on the screen and its size has been settled.
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        QCOMPARE(progress.windowTitle(), QStringLiteral("Processing Records"));
        QVERIFY(progress.width() >
                progress.fontMetrics().horizontalAdvance(progress.windowTitle()) + 60);
    }

    void historyMakesRoomByDroppingTheOldestExport()
    {
        for (int i = 0; i < 10; ++i) {
            HistoryRecord r;
            // Even numbers become exports and odd ones imports, five of each, with dates rising by
            // a day, so file0 is the oldest.
            r.type = QString::fromLatin1(i % 2 ? "Import" : "Export");
            r.fieldContents = QStringLiteral("file%1").arg(i);
            r.date = today() - 20 + i;
            r.time = 1;
            QCOMPARE(world->store.history.add(r), NoError);
        }
        addExportHistory(world->store.history, "newest.htm");
        // Still ten: the new entry took the place of file0. The list below holds the exports
        // alone, newest first.
        QCOMPARE(world->store.history.records(), 10);
        QCOMPARE(exportHistory(world->store.history),
                 (QStringList{"newest.htm", "file8", "file6", "file4", "file2"}));
    }
};

QTEST_MAIN(TestExportMain)
#include "test_export_main.moc"
