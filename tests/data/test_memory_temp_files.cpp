/*
 * Drives the file system named by memoryTempFileSystem() in two ways: directly through SQLite's
 * sqlite3_vfs and sqlite3_file function tables, and through a database connection whose sort
 * spills. initTestCase() looks the file system up once, and the direct tests open their files
 * through that pointer. The direct tests check exact offsets, sizes and result codes; the sort
 * checks that the engine can work with them.
 */
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "data/memory_temp_files.h"

using namespace corvalle;

// The engine's temporary files kept in memory: read back as written across the blocks they
// grow by, the part beyond the end read as zeros, and every other file left to the system.
class TestMemoryTempFiles : public QObject {
    Q_OBJECT

    sqlite3_vfs* vfs = nullptr;

    // An opened file of the file system, freed with close().
    sqlite3_file* open(const char* name, int flags)
    {
        // The file system decides how large its file object is, so the memory is sized by szOsFile
        // and not by sizeof(sqlite3_file).
        auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
        int outFlags = 0;
        if (vfs->xOpen(vfs, name, file, flags, &outFlags) != SQLITE_OK) {
            sqlite3_free(file);
            return nullptr;
        }
        return file;
    }
    static void close(sqlite3_file* file)
    {
        // xClose releases what the file holds but not the object itself. It must run first, as
        // pMethods lies in the memory freed next.
        file->pMethods->xClose(file);
        sqlite3_free(file);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(memoryTempFileSystem());
        // Looking up by name succeeds only once the file system is registered. If this fails,
        // QtTest skips the tests, so they can use vfs unchecked.
        vfs = sqlite3_vfs_find(memoryTempFileSystem());
        QVERIFY(vfs);
    }

    void temporaryFileReadsBackWhatWasWritten()
    {
        sqlite3_file* file = open(nullptr, SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_READWRITE |
                                               SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE);
        QVERIFY(file);
        QByteArray written(300 * 1024, '\0');
        // i * 7 alone repeats every 256 bytes and would hide data shifted by whole blocks. i /
        // 1000 breaks the pattern: byte 0 is 0, byte 65'536 is 65.
        for (int i = 0; i < written.size(); ++i)
            written[i] = char(i * 7 + i / 1000);
        const int at = 65'000; // across the first block's end
        QCOMPARE(file->pMethods->xWrite(file, written.constData(), int(written.size()), at),
                 SQLITE_OK);
        sqlite3_int64 size = 0;
        QCOMPARE(file->pMethods->xFileSize(file, &size), SQLITE_OK);
        // The unwritten gap at the front counts: 65'000 + 307'200 = 372'200.
        QCOMPARE(size, sqlite3_int64(at + written.size()));

        QByteArray read(written.size(), '\0');
        QCOMPARE(file->pMethods->xRead(file, read.data(), int(read.size()), at), SQLITE_OK);
        QCOMPARE(read, written);
        // Before the first write: zeros.
        QByteArray start(16, 'x');
        // The buffer is filled with 'x' beforehand, so the zeros can only come from the read.
        QCOMPARE(file->pMethods->xRead(file, start.data(), 16, 100), SQLITE_OK);
        QCOMPARE(start, QByteArray(16, '\0'));

        // Beyond the end: a short read, the rest zeros.
        QByteArray tail(100, 'x');
        // Starts at 372'160, with 40 bytes left of the 100 asked for. SQLite relies on the rest
        // being zeroed along with this result code.
        QCOMPARE(file->pMethods->xRead(file, tail.data(), 100, size - 40), SQLITE_IOERR_SHORT_READ);
        QCOMPARE(tail.left(40), written.right(40));
        QCOMPARE(tail.mid(40), QByteArray(60, '\0'));

        QCOMPARE(file->pMethods->xTruncate(file, 70'000), SQLITE_OK);
        QCOMPARE(file->pMethods->xFileSize(file, &size), SQLITE_OK);
        QCOMPARE(size, sqlite3_int64(70'000));
        QByteArray cut(10, 'x');
        // Reads exactly at the new end: no byte is left, and the data cut off must not show
        // through.
        QCOMPARE(file->pMethods->xRead(file, cut.data(), 10, 70'000), SQLITE_IOERR_SHORT_READ);
        QCOMPARE(cut, QByteArray(10, '\0'));
        close(file);
    }

    void otherFilesGoToTheDisk()
    {
        QTemporaryDir folder;
        const QByteArray path = QDir(folder.path()).filePath(QStringLiteral("main.db")).toUtf8();
        sqlite3_file* file = open(path.constData(),
                                  SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        QVERIFY(file);
        QCOMPARE(file->pMethods->xWrite(file, "abc", 3, 0), SQLITE_OK);
        close(file);
        // Checked after close() and while the folder still exists, since QTemporaryDir deletes it
        // on return.
        QCOMPARE(QFileInfo(QString::fromUtf8(path)).size(), qint64(3));
    }

    // A sort larger than the engine keeps at once goes through the temporary files and
    // comes out in order.
    void aLargeSortRunsThroughThem()
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 memoryTempFileSystem()),
                 SQLITE_OK);
        // About 2 MB of rows (20'000 of 108 bytes) against a 64 KiB cache makes the sort spill.
        // The keys are distinct and out of order: 7919, 15838, 3746 and so on.
        QCOMPARE(sqlite3_exec(db,
                              "PRAGMA cache_size = -64; PRAGMA temp_store = FILE; "
                              "CREATE TABLE t(v TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                              "ALL SELECT i + 1 FROM n WHERE i < 20000) INSERT INTO t SELECT "
                              "printf('%08d', (i * 7919) % 20011) || zeroblob(100) FROM n;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        QCOMPARE(
            sqlite3_prepare_v2(db, "SELECT substr(v, 1, 8) FROM t ORDER BY v", -1, &s, nullptr),
            SQLITE_OK);
        QByteArray previous;
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Copied, because the text pointer is valid only until the next step.
            const QByteArray value(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            QVERIFY(previous <= value);
            previous = value;
            ++rows;
        }
        // The statement goes first: sqlite3_close() refuses to close a connection with an open
        // one.
        sqlite3_finalize(s);
        sqlite3_close(db);
        // The loop also ends on an error, so the count proves that the sort ran to its end.
        QCOMPARE(rows, 20000);
    }
};

QTEST_GUILESS_MAIN(TestMemoryTempFiles)
#include "test_memory_temp_files.moc"
