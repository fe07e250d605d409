#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <utime.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "data/prompter.h"
#include "data/store.h"
#include "import/xbel.h"
#include "support/store_fixture.h"
#include "support/webdav_server.h"
#include "sync/folder_transport.h"
#include "sync/sync_settings.h"
#include "sync/synchronize.h"
#include "sync/webdav_transport.h"

using namespace corvalle;

namespace {

const QString user = QStringLiteral("reader");
const QString password = QStringLiteral("s3cret pass");

// A second machine: a data folder and a store of its own.
struct Machine {
    QTemporaryDir folder;
    DataStore store{folder.path()};
    Machine() { store.openAll(); }
};

SyncOutcome syncStore(DataStore& store, SyncTransport& transport)
{
    DataStore& before = DataStore::current();
    DataStore::install(&store);
    SyncOutcome outcome = synchronize(store, transport);
    DataStore::install(&before);
    return outcome;
}

void add(DataStore& store, const QString& address, const QString& title, const QString& category)
{
    if (!store.categories.exists(category)) {
        CategoryRecord c;
        c.category = category;
        QCOMPARE(store.categories.add(c), NoError);
    }
    LocationRecord r;
    r.location = address;
    r.description = title;
    r.category = category;
    r.password = QStringLiteral("site-secret");
    QCOMPARE(store.locations.add(r), NoError);
}

// The store's locations as "address|title|category", in address order.
QStringList contents(DataStore& store)
{
    QStringList out;
    auto cursor = store.locations.read(LocationsTable::K_Location);
    for (LocationRecord r; cursor.next(r);)
        out << QStringLiteral("%1|%2|%3")
                   .arg(r.location.clippedText(), r.description.clippedText(),
                        r.category.clippedText());
    return out;
}

std::optional<LocationRecord> location(DataStore& store, const QString& address)
{
    LocationRecord probe;
    probe.location = address;
    return store.locations.find(LocationsTable::K_Location, probe);
}

// A transport that lets a test act at each step: before the write, or by dying.
class StepTransport : public SyncTransport {
public:
    explicit StepTransport(SyncTransport& inner)
        : inner_(inner)
    {
    }
    std::function<void(const char* step)> at = [](const char*) {};

    QString target() const override { return inner_.target(); }
    LockResult lock(QString* problem) override
    {
        const LockResult r = inner_.lock(problem);
        at("locked");
        return r;
    }
    std::optional<RemoteFile> read(QString* problem) override
    {
        auto r = inner_.read(problem);
        at("read");
        return r;
    }
    WriteResult write(const QByteArray& body, const RemoteFile& over, QString* problem) override
    {
        at("writing");
        const WriteResult r = inner_.write(body, over, problem);
        at("written");
        return r;
    }
    void unlock() override { inner_.unlock(); }

private:
    SyncTransport& inner_;
};

// The child of the kill tests: syncs the store in `folder` through the folder `shared`,
// killing itself at `step`.
int syncAndDie(const QString& folder, const QString& shared, const QString& step)
{
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    DataStore store(folder);
    DataStore::install(&store);
    store.openAll();
    FolderTransport folderTransport(shared, QStringLiteral("bookmarks.xbel"));
    StepTransport transport(folderTransport);
    transport.at = [&step](const char* at) {
        if (step == QLatin1String(at))
            std::raise(SIGKILL);
    };
    return synchronize(store, transport).done ? 0 : 3;
}

void ageFile(const QString& path, int seconds)
{
    const time_t then = time(nullptr) - seconds;
    utimbuf times{then, then};
    utime(QFile::encodeName(path).constData(), &times);
}

} // namespace

class TestSynchronize : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world; // machine A
    std::unique_ptr<WebDavServer> dav;
    QTemporaryDir shared;

    // The transport of the row: a WebDAV folder, or a folder of the file system.
    std::unique_ptr<SyncTransport> transport(const QString& kind)
    {
        if (kind == QLatin1String("folder"))
            return std::make_unique<FolderTransport>(shared.path(),
                                                     QStringLiteral("bookmarks.xbel"));
        return std::make_unique<WebDavTransport>(
            WebDavAccount{dav->url(), QStringLiteral("bookmarks.xbel"), user, password, false});
    }
    // The file as the server holds it on disk.
    QString serverFile(const QString& kind) const
    {
        return QDir(kind == QLatin1String("folder") ? shared.path() : dav->folder())
            .filePath(QStringLiteral("bookmarks.xbel"));
    }

    void kinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        if (WebDavServer::missing().isEmpty())
            QTest::newRow("webdav") << "webdav";
    }

private Q_SLOTS:
    void init()
    {
        world = std::make_unique<StoreFixture>();
        if (WebDavServer::missing().isEmpty()) {
            dav = std::make_unique<WebDavServer>(user, password);
            QVERIFY(dav->isRunning());
        }
        QFile::remove(QDir(shared.path()).filePath(QStringLiteral("bookmarks.xbel")));
    }
    void cleanup()
    {
        dav.reset();
        world.reset();
    }

    void twoMachinesShareOneCollection_data() { kinds(); }
    void twoMachinesShareOneCollection()
    {
        QFETCH(QString, kind);
        DataStore& a = world->store;
        Machine b;
        const auto server = transport(kind);

        add(a, "https://news.example/", "News", "Daily");
        add(a, "https://old.example/", "Old", "Daily");
        SyncOutcome outcome = syncStore(a, *server);
        QVERIFY2(outcome.done, qPrintable(outcome.problem));
        QCOMPARE(outcome.summary(), QStringLiteral("Synchronized: 2 added, 0 removed, 0 changed"));
        QFile file(serverFile(kind));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(written.contains("<title>Daily</title>"));
        QVERIFY(!written.contains("site-secret")); // only addresses, titles and folders leave

        outcome = syncStore(b.store, *server);
        QVERIFY2(outcome.done, qPrintable(outcome.problem));
        QCOMPARE(contents(b.store), (QStringList{"https://news.example/|News|Daily",
                                                 "https://old.example/|Old|Daily"}));
        QVERIFY(location(b.store, "https://news.example/")->password.isBlank());

        // B renames one and deletes the other; A adds one.
        LocationRecord renamed = *location(b.store, "https://news.example/");
        renamed.description = QStringLiteral("World News");
        QCOMPARE(b.store.locations.put(renamed), NoError);
        QCOMPARE(b.store.locations.remove(*location(b.store, "https://old.example/")), NoError);
        add(a, "https://fresh.example/", "Fresh", "Cooking");

        QVERIFY(syncStore(b.store, *server).done);
        outcome = syncStore(a, *server);
        QCOMPARE(outcome.summary(), QStringLiteral("Synchronized: 1 added, 1 removed, 1 changed"));
        QCOMPARE(contents(a), (QStringList{"https://fresh.example/|Fresh|Cooking",
                                           "https://news.example/|World News|Daily"}));
        // A's own fields stay its own.
        QCOMPARE(location(a, "https://news.example/")->password.clippedText(), "site-secret");
        QVERIFY(syncStore(b.store, *server).done);
        QCOMPARE(contents(b.store), contents(a));
        // Nothing more to do on either side.
        QCOMPARE(syncStore(a, *server).summary(),
                 QStringLiteral("Synchronized: 0 added, 0 removed, 0 changed"));
    }

    // The separators and address-less bookmarks another client keeps in the file outlast a
    // sync that rewrites it.
    void othersItemsOutlastASync_data() { kinds(); }
    void othersItemsOutlastASync()
    {
        QFETCH(QString, kind);
        QFile file(serverFile(kind));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">"
                   "<!--- highestId :3: -->"
                   "<folder id=\"1\"><title>Daily</title><separator/>"
                   "<bookmark id=\"2\"><title>Heading only</title></bookmark>"
                   "<bookmark href=\"https://peer.example/\" id=\"3\"><title>Peer</title>"
                   "</bookmark></folder></xbel>\n");
        file.close();
        add(world->store, "https://news.example/", "News", "Daily");
        const auto server = transport(kind);
        const SyncOutcome outcome = syncStore(world->store, *server);
        QVERIFY2(outcome.done, qPrintable(outcome.problem));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(written.contains("https://news.example/"));
        QVERIFY(written.contains("<separator/>"));
        QVERIFY(written.contains("<bookmark id=\"2\">"));
        QVERIFY(written.indexOf("<separator/>") < written.indexOf("https://peer.example/"));
    }

    // Another client's fresh lock: try later, nothing changed; a lock older than 15 minutes
    // is taken over.
    void theLockFile_data() { kinds(); }
    void theLockFile()
    {
        QFETCH(QString, kind);
        add(world->store, "https://a.example/", "A", "Daily");
        const QString lock = serverFile(kind) + QStringLiteral(".lock");
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("another client\n");
        file.close();
        const auto server = transport(kind);
        const SyncOutcome busy = syncStore(world->store, *server);
        QVERIFY(busy.busy);
        QVERIFY(!busy.done);
        QVERIFY(!QFile::exists(serverFile(kind)));
        QVERIFY(QFile::exists(lock)); // not ours to remove

        ageFile(lock, 20 * 60);
        const SyncOutcome taken = syncStore(world->store, *server);
        QVERIFY2(taken.done, qPrintable(taken.problem));
        QVERIFY(QFile::exists(serverFile(kind)));
        QVERIFY(!QFile::exists(lock));
    }

    // Another client writes between our read and our write: the write is refused (412 on
    // WebDAV), the file read and merged again, and both changes are kept.
    void aConcurrentWriteIsMergedAgain_data() { kinds(); }
    void aConcurrentWriteIsMergedAgain()
    {
        QFETCH(QString, kind);
        add(world->store, "https://mine.example/", "Mine", "Daily");
        const auto server = transport(kind);
        StepTransport steps(*server);
        int writes = 0;
        steps.at = [&](const char* step) {
            if (std::strcmp(step, "writing") != 0 || writes++ > 0)
                return;
            XbelDocument theirs;
            theirs.bookmarks.push_back(
                {theirs.takeId(), "https://theirs.example/", "Theirs", {"Shared"}});
            QFile file(serverFile(kind));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(writeXbel(theirs));
            file.close();
            ageFile(serverFile(kind), 5); // another version for the server's tag
        };
        const SyncOutcome outcome = syncStore(world->store, steps);
        QVERIFY2(outcome.done, qPrintable(outcome.problem));
        QCOMPARE(writes, 2);
        QCOMPARE(contents(world->store), (QStringList{"https://mine.example/|Mine|Daily",
                                                      "https://theirs.example/|Theirs|Shared"}));
        QFile file(serverFile(kind));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        QVERIFY(now.contains("https://mine.example/"));
        QVERIFY(now.contains("https://theirs.example/"));
    }

    // A sync file named like one of the program's own files is never written: one that
    // exists is no bookmark file, one not made yet is refused by the rule of written files.
    void neverWritesOverTheDataFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("the data file") << "URLDATA.TPS"
                                       << "cannot be read";
        QTest::newRow("its journal, not made yet") << "URLDATA.TPS-journal"
                                                   << "own files";
    }
    void neverWritesOverTheDataFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        add(world->store, "https://a.example/", "A", "Daily");
        FolderTransport server(world->folders.data(), name);
        const SyncOutcome outcome = syncStore(world->store, server);
        QVERIFY(!outcome.done);
        QVERIFY2(outcome.problem.contains(problem), qPrintable(outcome.problem));
        QVERIFY(!QFile::exists(world->folders.dataFile("URLDATA.TPS-journal")));
        QCOMPARE(contents(world->store), QStringList{"https://a.example/|A|Daily"});
    }

    void wrongPasswordAndPlainAddresses()
    {
        if (!dav)
            QSKIP(qPrintable(WebDavServer::missing()));
        WebDavTransport wrong(
            WebDavAccount{dav->url(), QStringLiteral("bookmarks.xbel"), user, "nope", false});
        const SyncOutcome refused = syncStore(world->store, wrong);
        QVERIFY(!refused.done);
        QVERIFY2(refused.problem.contains("check the user name and password"),
                 qPrintable(refused.problem));

        SyncSettings settings;
        settings.address = QStringLiteral("http://bookmarks.example/dav/");
        QString problem;
        QVERIFY(!syncTransport(settings, &problem));
        QVERIFY(problem.contains("unencrypted"));
        settings.allowUnencrypted = true;
        QVERIFY(syncTransport(settings, &problem));
        settings.address = QStringLiteral("ftp://bookmarks.example/");
        QVERIFY(!syncTransport(settings, &problem));
        // Never kept where the address is shown: the refusal does not show it either.
        settings.address = QStringLiteral("https://me:s3cret@bookmarks.example/dav/");
        QVERIFY(!syncTransport(settings, &problem));
        QVERIFY2(problem.startsWith("The address holds a password") && !problem.contains("s3cret"),
                 qPrintable(problem));
    }

    // A sync killed at each step leaves the server's file old or new and the store old or
    // new; the lock of a process of this machine that is gone is taken over at once, and the
    // next sync finishes the work.
    void aKilledSyncIsFinishedByTheNext_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("lock taken") << "locked";
        QTest::newRow("file read") << "read";
        QTest::newRow("before the write") << "writing";
        QTest::newRow("server written, store not") << "written";
    }
    void aKilledSyncIsFinishedByTheNext()
    {
        QFETCH(QString, step);
        DataStore& a = world->store;
        FolderTransport server(shared.path(), QStringLiteral("bookmarks.xbel"));
        add(a, "https://kept.example/", "Kept", "Daily");
        QVERIFY(syncStore(a, server).done);
        Machine b;
        add(b.store, "https://theirs.example/", "Theirs", "Shared");
        QVERIFY(syncStore(b.store, server).done);
        add(a, "https://new.example/", "New here", "Daily");
        LocationRecord kept = *location(a, "https://kept.example/");
        kept.description = QStringLiteral("Kept, renamed");
        QCOMPARE(a.locations.put(kept), NoError);
        a.closeAll();

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--sync-and-die"), world->folders.data(), shared.path(), step});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QVERIFY(a.openAll());
        const QString lock = QDir(shared.path()).filePath(QStringLiteral("bookmarks.xbel.lock"));
        QVERIFY(QFile::exists(lock));
        const SyncOutcome outcome = syncStore(a, server);
        QVERIFY2(outcome.done, qPrintable(outcome.problem));
        const QStringList expected{"https://kept.example/|Kept, renamed|Daily",
                                   "https://new.example/|New here|Daily",
                                   "https://theirs.example/|Theirs|Shared"};
        QCOMPARE(contents(a), expected);
        QVERIFY(syncStore(b.store, server).done);
        QCOMPARE(contents(b.store), expected);
        QCOMPARE(syncStore(a, server).summary(),
                 QStringLiteral("Synchronized: 0 added, 0 removed, 0 changed"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--sync-and-die") == 0)
        return syncAndDie(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLatin1(argv[4]));
    TestSynchronize test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_synchronize.moc"
