/*
 * Runs the favorites list, import and check commands through cli() and compares exit code, output
 * and error text with fixed expectations. Each test makes its own TestFolders first, so it does
 * not see what another has stored. The list and import tests share the tree that FavoritesTree
 * makes, and their counts depend on it; the check test writes its own files and gives them
 * addresses of an HttpTestServer or a RefusingPort. The _data functions supply the rows for the
 * test of the same name.
 */
#include <QTest>

#include "favorites_tree.h"
#include "support/cli_runner.h"
#include "support/http_test_server.h"
#include "support/test_folders.h"

// corvalle-cli favorites list and import over a Favorites tree.
class TestFavoritesCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsTheTree()
    {
        TestFolders folders;
        const FavoritesTree tree(folders.dataFile(QStringLiteral("Favorites")));
        // The folder is given with a slash at its end here and without one in the next test; the
        // printed names must be the same relative paths either way.
        const CliRun run = cli({"favorites", "list", "--folder", tree.root + "/"});
        QCOMPARE(run.code, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 10);
        QCOMPARE(
            lines.first(),
            QStringLiteral("Computers and Internet/Programming/Code.url\thttp://code.example/"));
        QVERIFY(lines.contains(QStringLiteral("Docs/notes.txt\t")));
    }

    void fileTooLargeForAShortcutIsNamedAndPassed()
    {
        TestFolders folders;
        const FavoritesTree tree(folders.dataFile(QStringLiteral("Favorites")));
        // The address stands at the very start and 2,097,152 filler bytes follow, so it is the
        // size, not a missing address, that leaves Huge.url without one in the list.
        tree.write("Huge.url", "[InternetShortcut]\nURL=http://huge.example/\n" +
                                   QByteArray(2 * 1024 * 1024, ';'));
        const CliRun run = cli({"favorites", "list", "--folder", tree.root});
        QCOMPARE(run.code, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The ten lines of the plain tree and Huge.url: one oversized file does not end the
        // listing.
        QCOMPARE(lines.size(), 11);
        QVERIFY(lines.contains(QStringLiteral("Huge.url\t")));
        QVERIFY(run.err.contains(QStringLiteral("Huge.url is larger than 1 MB: not a shortcut")));
    }

    void importsWithEachMethod_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("siteCategory");
        QTest::newRow("guess") << QStringList() << "Links: Tools";
        // With nobody to answer, ask must end in the same category as guess, and the test below
        // also wants the error text empty.
        QTest::newRow("ask without a terminal") << QStringList{"--method", "ask"} << "Links: Tools";
        QTest::newRow("selected") << QStringList{"--method", "selected", "--category", "Mine"}
                                  << "Mine";
    }
    void importsWithEachMethod()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, siteCategory);

        TestFolders folders;
        const FavoritesTree tree(folders.dataFile(QStringLiteral("Favorites")));
        // The selected row files under Mine, so the category is made before the import; the other
        // rows have it too and must still not use it for the site.
        QCOMPARE(cli({"categories", "add", "Mine"}).code, 0);
        CliRun run = cli(QStringList{"favorites", "import", "--folder", tree.root} + options);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringLiteral("7 bookmark(s) imported. 1 linked folder(s) were not "
                                         "followed: Links/Back to the top.\n"));
        QVERIFY(cli({"list"}).out.contains(QStringLiteral("http://tools.example/site\tSite\t") +
                                           siteCategory));

        // Run again with the default method whatever the row used: after selected the site is
        // stored under Mine, and it must still count as stored already.
        run = cli({"favorites", "import", "--folder", tree.root});
        QCOMPARE(run.out, QStringLiteral("0 bookmark(s) imported. 1 linked folder(s) were not "
                                         "followed: Links/Back to the top.\n"));
    }

    // One good page, one gone, one refused connection and the files without an address;
    // the store stays empty.
    void checksTheShortcuts()
    {
        TestFolders folders;
        HttpTestServer server;
        RefusingPort refusing;
        server.route("/ok", HttpTestServer::page("<title>Fine</title>"));
        server.route("/gone",
                     HttpTestServer::page("<h1>404 Not Found</h1>", "HTTP/1.1 404 Not Found"));
        const QString root = folders.dataFile(QStringLiteral("Check"));
        const auto shortcut = [&root](const char* name, const QString& address) {
            FavoritesTree::writeFile(root + "/" + name,
                                     "[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
        };
        shortcut("Fine.url", server.url("/ok"));
        shortcut("Links/Gone.url", server.url("/gone"));
        shortcut("Links/Refused.url", refusing.url());
        FavoritesTree::writeFile(root + "/Links/notes.txt", "text");
        // As in the Validating URLs window: an error status fails whatever the page says,
        // an ftp address is tried, a file address fails untried.
        server.route("/broken", HttpTestServer::page("<h1>Sorry</h1>", "HTTP/1.1 500 Oops"));
        shortcut("Broken.url", server.url("/broken"));
        // Only the scheme changes, so the ftp address keeps the port that refuses and the attempt
        // fails without an ftp server.
        QString ftp = refusing.url();
        ftp.replace(QStringLiteral("http://"), QStringLiteral("ftp://"));
        shortcut("Links/Files.url", ftp);
        shortcut("Links/Local.url", QStringLiteral("file:///etc/hostname"));

        const CliRun run = cli({"favorites", "check", "--folder", root});
        QCOMPARE(run.code, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Seven files were written and Fine.url is the only one left out. The lines come sorted by
        // path with capitals before small letters: Links/Refused.url stands ahead of
        // Links/notes.txt.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0],
                 QStringLiteral("Broken.url\t") + server.url("/broken") + "\tHTTP/1.1 500 Oops");
        // Where the text after the address comes from a failed connection, only the start of the
        // line is compared.
        QVERIFY(lines[1].startsWith(QStringLiteral("Links/Files.url\t") + ftp + "\t"));
        QVERIFY(lines[2].startsWith(QStringLiteral("Links/Gone.url\t") + server.url("/gone")));
        QCOMPARE(lines[3], QStringLiteral("Links/Local.url\tfile:///etc/hostname\tunsupported "
                                          "protocol"));
        QVERIFY(lines[4].startsWith(QStringLiteral("Links/Refused.url\t")));
        QCOMPARE(lines[5], QStringLiteral("Links/notes.txt\t\tno address"));
        // The summary goes to the error stream, so the output holds result lines only. notes.txt
        // counts among the seven and among the invalid.
        QVERIFY(run.err.contains(QStringLiteral("6 invalid of 7 shortcut(s)")));
        QCOMPARE(cli({"list"}).out, QString());
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing folder")
            << QStringList{"favorites", "list", "--folder", "/nonexistent/Favorites"}
            << "The Favorites folder /nonexistent/Favorites does not exist.";
        QTest::newRow("category without selected")
            << QStringList{"favorites", "import", "--category", "Mine"}
            << "--category goes with --method selected";
        QTest::newRow("unknown method") << QStringList{"favorites", "import", "--method", "x"}
                                        << "--method takes selected, guess or ask";
    }
    void refusesBadInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        TestFolders folders;
        const CliRun run = cli(arguments);
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains(problem), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestFavoritesCommand)
#include "test_favorites_command.moc"
