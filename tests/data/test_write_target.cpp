/*
 * Sets up files of several kinds, lets TargetFile write to them, and checks what is refused, what
 * the written files hold and what is left in the folder. A word in the data table picks the scene,
 * writeThrough() runs open, write and commit and turns the outcome into a string, and the test
 * compares contents, modes and the folder listing. Two further tests cover the leftovers of a
 * killed writer and the folders that refusalOfFolder() turns down. The scenes use real links,
 * modes and process numbers, so they rely on POSIX behaviour.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "data/write_target.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so a match with
// non-empty text also shows that the file is there.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// chmod() comes last because a file already at 0444 could not be opened for writing, and because
// its value, unlike a creation mode, is not reduced by the umask.
void writeFile(const QString& path, const QByteArray& content, mode_t mode = 0644)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// stat() follows links, so a link reports the mode of the file behind it. The mask drops the file
// type bits; 0 means that stat() failed.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Writes `text` to `target` under the rule; its refusal or error, blank when written.
QString writeThrough(const QString& target, const QByteArray& text)
{
    TargetFile file(target);
    if (!file.open())
        return file.errorText();
    file.file().write(text);
    return file.commit() ? QString() : file.errorText();
}

} // namespace

class TestWriteTarget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theRuleDecidesWhatIsWritten_data();
    void theRuleDecidesWhatIsWritten();
    void aKilledWriteLeavesAPartTheNextOneRemoves();
    void ownFoldersTakeNoBackup();
};

void TestWriteTarget::theRuleDecidesWhatIsWritten_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("refusal"); // blank: written
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode"); // of the file written
    QTest::newRow("the data file") << "data file"
                                   << "is one of Corvalle's own files" << 022 << 0;
    QTest::newRow("a link to it") << "link to data file"
                                  << "is one of Corvalle's own files" << 022 << 0;
    // A hard link has a path of its own and nothing to resolve, so comparing resolved paths would
    // miss it; the two names share only device and inode.
    QTest::newRow("a hard link to it") << "hard link to data file"
                                       << "is one of Corvalle's own files" << 022 << 0;
    QTest::newRow("a journal not made yet") << "journal"
                                            << "is one of Corvalle's own files" << 022 << 0;
    QTest::newRow("CORVAL.INI") << "config file"
                                << "is one of Corvalle's own files" << 022 << 0;
    QTest::newRow("a read-only file") << "read-only"
                                      << "is read-only" << 022 << 0;
    QTest::newRow("a link to a read-only file") << "link to read-only"
                                                << "is read-only" << 022 << 0;
    QTest::newRow("a link to a normal file") << "link to normal"
                                             << "" << 022 << 0640;
    // A file created afresh under umask 077 could not end up at 0640, so this row shows that the
    // mode is taken over from the old file.
    QTest::newRow("a normal file keeps its mode") << "normal"
                                                  << "" << 077 << 0640;
    // A new file gets 0666 less the umask: 0666 & ~077 is 0600 here, 0666 & ~022 is 0644 in the
    // next row.
    QTest::newRow("a new file under umask 077") << "new"
                                                << "" << 077 << 0600;
    QTest::newRow("a new file under umask 022") << "new"
                                                << "" << 022 << 0644;
}

void TestWriteTarget::theRuleDecidesWhatIsWritten()
{
    QFETCH(QString, setUp);
    QFETCH(QString, refusal);
    QFETCH(int, umask);
    QFETCH(int, mode);
    StoreFixture f;
    f.addCategory("News");
    // The tables are closed before the bytes are read, so that the later comparison is not upset
    // by the fixture's own open store.
    f.store.closeAll();
    QTemporaryDir out;
    const QString dataFile = f.folders.dataFile("URLDATA.TPS");
    const QByteArray storeBefore = contentOf(dataFile);
    writeFile(f.folders.configFile("CORVAL.INI"), "[Export]\n");
    writeFile(out.filePath("normal.htm"), "previous", 0640);
    writeFile(out.filePath("read-only.htm"), "previous", 0444);

    // Nothing exists under this name yet. The link scenes create it, and "new", which has no
    // branch below, leaves it to the write.
    QString target = out.filePath("target.htm");
    QString written = target; // where the new text is to land
    if (setUp == "data file") {
        target = dataFile;
    } else if (setUp == "link to data file") {
        QVERIFY(QFile::link(dataFile, target));
    } else if (setUp == "hard link to data file") {
        // link() fails across file systems, so the fixture's folder and the temporary folder have
        // to be on the same one.
        QCOMPARE(
            ::link(QFile::encodeName(dataFile).constData(), QFile::encodeName(target).constData()),
            0);
    } else if (setUp == "journal") {
        target = f.folders.dataFile("URLDATA.TPS-journal");
    } else if (setUp == "config file") {
        target = f.folders.configFile("CORVAL.INI");
    } else if (setUp == "read-only") {
        target = out.filePath("read-only.htm");
    } else if (setUp == "link to read-only") {
        QVERIFY(QFile::link(out.filePath("read-only.htm"), target));
    } else if (setUp == "link to normal") {
        // The system resolves a relative link against the folder holding the link, not the working
        // folder, so the text must land beside it.
        QVERIFY(QFile::link("normal.htm", target)); // relative, as links often are
        written = out.filePath("normal.htm");
    } else if (setUp == "normal") {
        target = written = out.filePath("normal.htm");
    }

    // The umask belongs to the whole process. It is put back before the first check, since a
    // failing check returns from the function and would leave it to later rows. The local variable
    // hides the function, hence the `::`.
    const mode_t previousMask = ::umask(static_cast<mode_t>(umask));
    const QString error = writeThrough(target, "new text");
    ::umask(previousMask);

    if (!refusal.isEmpty()) {
        QVERIFY2(error.contains(refusal), qPrintable(error));
        // The message must name the path as it was given: for a link that is the link, not the
        // file behind it.
        QVERIFY2(error.contains(QDir::toNativeSeparators(target)), qPrintable(error));
        QCOMPARE(contentOf(dataFile), storeBefore);
        QCOMPARE(contentOf(out.filePath("read-only.htm")), QByteArray("previous"));
        QCOMPARE(modeOf(out.filePath("read-only.htm")), mode_t(0444));
        QCOMPARE(contentOf(f.folders.configFile("CORVAL.INI")), QByteArray("[Export]\n"));
    } else {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(contentOf(written), QByteArray("new text"));
        QCOMPARE(modeOf(written), mode_t(mode));
        // Replacing the link itself by a new file would pass the two checks above for the mode and
        // text only if `written` changed too; the link must also survive as a link.
        if (setUp.startsWith("link"))
            QVERIFY(QFileInfo(target).isSymLink());
    }
    // Nothing is left beside the files but what was there.
    QStringList expected{"normal.htm", "read-only.htm"};
    if (QFileInfo::exists(out.filePath("target.htm")) || QFileInfo(target).isSymLink())
        expected << "target.htm";
    expected.sort();
    // Hidden entries are listed because temporary files start with a dot, as the names in the next
    // test do.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             expected);
}

// A write killed mid-way leaves its temporary file under a name the next write into that
// folder recognises: removed once its writer has gone, kept while the writer still runs.
void TestWriteTarget::aKilledWriteLeavesAPartTheNextOneRemoves()
{
    StoreFixture f;
    QTemporaryDir out;
    QProcess sleeper;
    sleeper.start("sleep", {"30"});
    QVERIFY(sleeper.waitForStarted());
    QProcess gone;
    gone.start("true");
    QVERIFY(gone.waitForStarted());
    // The number has to be taken before waitForFinished(), as QProcess reports 0 once the process
    // has ended.
    const qint64 gonePid = gone.processId();
    QVERIFY(gone.waitForFinished());
    const QString running =
        out.filePath(QStringLiteral(".a.htm~corvalle-%1-0000abcd.part").arg(sleeper.processId()));
    const QString dead =
        out.filePath(QStringLiteral(".b.htm~corvalle-%1-0000abcd.part").arg(gonePid));
    // Shares the ending of a temporary file but carries no process number, so the clean-up must
    // not take it.
    const QString unrelated = out.filePath(".b.htm.part");
    for (const QString& path : {running, dead, unrelated})
        writeFile(path, "partial");

    // The target is neither a.htm nor b.htm: the clean-up covers the folder, not just earlier
    // attempts at the same file.
    QCOMPARE(writeThrough(out.filePath("c.htm"), "c"), QString());
    QVERIFY(QFile::exists(running));
    QVERIFY(!QFile::exists(dead));
    QVERIFY(QFile::exists(unrelated));
    sleeper.kill();
    sleeper.waitForFinished();
}

void TestWriteTarget::ownFoldersTakeNoBackup()
{
    StoreFixture f;
    QTemporaryDir out;
    // The subfolders are not created here, so they have to be recognised by their path alone.
    for (const QString& folder : {f.folders.data(), f.folders.data() + "/sub/backup",
                                  f.folders.config(), f.folders.config() + "/b"})
        QVERIFY2(refusalOfFolder(folder).contains("Corvalle's own folder"), qPrintable(folder));
    QCOMPARE(refusalOfFolder(out.filePath("2026-01-02-0304")), QString());
}

QTEST_GUILESS_MAIN(TestWriteTarget)

#include "test_write_target.moc"
