/*
 * Runs the sync command through cli() and checks what it keeps between calls: the folder the
 * stores share and the permission for unencrypted transfers. Each test makes its own TestFolders,
 * then builds up state call by call, so the order of the calls matters. The result is read back
 * with list and sync --status rather than from the store itself.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "cli/cli_app.h"
#include "support/cli_runner.h"
#include "support/test_folders.h"

using namespace corvalle;

class TestSyncCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A folder named relative to where the command was called keeps meaning that folder.
    void twoStoresMeetInAFolderNamedRelatively()
    {
        TestFolders folders;
        QTemporaryDir otherData;
        QVERIFY(QDir(folders.home()).mkdir(QStringLiteral("Sync")));
        const QString shared = folders.home() + QStringLiteral("/Sync");
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News"}).code, ExitDone);

        QVERIFY(QDir::setCurrent(folders.home()));
        // Sync is relative to the home folder here. The status at the end expects the full path,
        // so the name has to be resolved against the folder of this call.
        const CliRun first = cli({"sync", "--url", "Sync"});
        QVERIFY2(first.code == ExitDone, qPrintable(first.err));
        QVERIFY(QDir::setCurrent(folders.config()));
        const QString other = QStringLiteral("--data-dir=") + otherData.path();
        QCOMPARE(
            cli({other, "sync", "--url", QDir(folders.config()).relativeFilePath(shared)}).code,
            ExitDone);
        // The second store was never given this address itself, so the row can only have come
        // through the shared folder.
        QVERIFY(cli({other, "list"}).out.startsWith(QStringLiteral("http://a.example/\t\tNews\t")));

        QCOMPARE(cli({other, "add", "http://b.example/", "--category", "News"}).code, ExitDone);
        QCOMPARE(cli({other, "sync"}).code, ExitDone);
        const CliRun again = cli({"sync"}); // from another folder than the first
        QCOMPARE(again.code, ExitDone);
        QVERIFY2(cli({"list"}).out.contains(QStringLiteral("http://b.example/\t")),
                 qPrintable(again.err));
        QVERIFY(cli({"sync", "--status"})
                    .out.startsWith(QStringLiteral("address\t") + shared + QLatin1Char('\n')));
    }

    // Allowing unencrypted transfers is kept for the next syncs until it is taken back.
    void unencryptedTransfersAllowedAndTakenBack()
    {
        TestFolders folders;
        const QString url = QStringLiteral("--url=") + folders.home();
        // Asks with a new status call each time, so it sees what was stored and not what the last
        // sync was told.
        const auto unencrypted = [] {
            return cli({"sync", "--status"}).out.contains(QStringLiteral("unencrypted\tallowed"));
        };
        QCOMPARE(cli({"sync", url, "--allow-unencrypted"}).code, ExitDone);
        QVERIFY(unencrypted());
        QCOMPARE(cli({"sync"}).code, ExitDone);
        QVERIFY(unencrypted());
        QCOMPARE(cli({"sync", "--refuse-unencrypted"}).code, ExitDone);
        QVERIFY(!unencrypted());
        // Contradicting options are a usage error, and the refusal stored by the call before must
        // stay.
        const CliRun both = cli({"sync", "--allow-unencrypted", "--refuse-unencrypted"});
        QCOMPARE(both.code, ExitUsage);
        QVERIFY(!unencrypted());
    }

    void statusTakesNoOtherOption()
    {
        TestFolders folders;
        const CliRun run = cli({"sync", "--status", "--url", folders.home()});
        QCOMPARE(run.code, ExitUsage);
        QVERIFY(run.err.startsWith(QStringLiteral("corvalle-cli: --status takes no other option")));
        // The refused call must not have stored its --url either: the address is still empty.
        QVERIFY(cli({"sync", "--status"}).out.startsWith(QStringLiteral("address\t\n")));
    }
};

QTEST_GUILESS_MAIN(TestSyncCommand)
#include "test_sync_command.moc"
