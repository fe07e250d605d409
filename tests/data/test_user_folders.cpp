/*
 * Checks which folder a file dialog starts in and how a typed file name becomes a full path. The
 * first test writes a folder to the INI file, reads it back through userFolder(), then updates
 * another kind with rememberUserFolder(). Each data row makes its own TestFolders, so remembered
 * values do not carry over between rows.
 */
#include <QDir>
#include <QTest>

#include "data/ini_file.h"
#include "data/settings.h"
#include "data/user_folders.h"
#include "support/test_folders.h"

using namespace corvalle;

class TestUserFolders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What a dialog opens in: the folder remembered for the kind when it may be used, else
    // the home folder; the data and config folders never.
    void dialogsOpenInTheLastFolderElseHome_data()
    {
        QTest::addColumn<QString>("remembered"); // relative to the home folder; "DATA", "CONFIG"
        QTest::addColumn<bool>("used");
        QTest::newRow("nothing remembered") << "" << false;
        QTest::newRow("a folder of the user's") << "web" << true;
        QTest::newRow("a folder gone since") << "gone" << false;
        QTest::newRow("the data folder") << "DATA" << false;
        QTest::newRow("a folder inside the data folder") << "DATA/sub" << false;
        QTest::newRow("the config folder") << "CONFIG" << false;
    }
    void dialogsOpenInTheLastFolderElseHome()
    {
        QFETCH(QString, remembered);
        QFETCH(bool, used);
        TestFolders folders;
        QDir().mkpath(folders.home() + "/web");
        // Created so that the row for it is refused because of where the folder lies and not
        // because it is missing. The folder "gone" is left out on purpose.
        QDir().mkpath(folders.data() + "/sub");
        QString folder = remembered;
        folder.replace("DATA", folders.data()).replace("CONFIG", folders.config());
        // Plain names are placed under home, so "web" becomes home + "/web"; the DATA and CONFIG
        // rows were already expanded above.
        if (!remembered.isEmpty() && !remembered.startsWith("DATA") && remembered != "CONFIG")
            folder = folders.home() + '/' + remembered;
        // With nothing remembered, no entry is written at all, which is the state of a first run.
        if (!folder.isEmpty())
            IniFile(corvalIniPath()).setValue("Folders", "Export", folder);
        QCOMPARE(userFolder("Export"), used ? folder : folders.home());
        QCOMPARE(userFolder("Report"), folders.home()); // each kind its own

        // A file in the data folder must not change what is remembered. The next call passes a
        // file path too, and only its folder is kept.
        rememberUserFolder("Report", folders.dataFile("report.pdf"));
        QCOMPARE(userFolder("Report"), folders.home());
        rememberUserFolder("Report", folders.home() + "/web/report.pdf");
        QCOMPARE(userFolder("Report"), folders.home() + "/web");
    }

    void typedNamesResolveInTheFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("resolved"); // HOME stands for the home folder
        QTest::newRow("bare name") << "links.htm"
                                   << "/srv/web/links.htm";
        QTest::newRow("relative with a folder") << "sub/links.htm"
                                                << "/srv/web/sub/links.htm";
        QTest::newRow("up a folder") << "../links.htm"
                                     << "/srv/links.htm";
        QTest::newRow("home") << "~/links.htm"
                              << "HOME/links.htm";
        QTest::newRow("home alone") << "~"
                                    << "HOME";
        QTest::newRow("absolute") << "/tmp/links.htm"
                                  << "/tmp/links.htm";
        QTest::newRow("blanks around") << "  links.htm "
                                       << "/srv/web/links.htm";
        // A tilde stands for home only at the start of the name; elsewhere it is an ordinary
        // character.
        QTest::newRow("a tilde inside") << "a~/b"
                                        << "/srv/web/a~/b";
    }
    void typedNamesResolveInTheFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, resolved);
        TestFolders folders;
        // replace() edits resolved in place and leaves rows without HOME unchanged. Nothing here
        // creates /srv/web.
        QCOMPARE(resolveInFolder(typed, "/srv/web"), resolved.replace("HOME", folders.home()));
    }
};

QTEST_GUILESS_MAIN(TestUserFolders)
#include "test_user_folders.moc"
