#include <QTest>

#include "sync/sync_merge.h"

using namespace corvalle;

namespace {

// "id|address|title|Folder/Sub" and "address|title|category".
XbelBookmark bookmark(const QString& text)
{
    const QStringList p = text.split('|');
    return {p[0].toLongLong(), p[1], p[2], p[3].isEmpty() ? QStringList() : p[3].split('/')};
}

std::vector<XbelBookmark> bookmarks(const QStringList& texts)
{
    std::vector<XbelBookmark> out;
    for (const QString& t : texts)
        out.push_back(bookmark(t));
    return out;
}

std::vector<LocalBookmark> locals(const QStringList& texts)
{
    std::vector<LocalBookmark> out;
    for (const QString& t : texts) {
        const QStringList p = t.split('|');
        out.push_back({p[0], p[1], p[2]});
    }
    return out;
}

QStringList texts(const std::vector<XbelBookmark>& list)
{
    QStringList out;
    for (const XbelBookmark& b : list)
        out << QStringLiteral("%1|%2|%3|%4").arg(b.id).arg(b.href, b.title, b.folders.join('/'));
    return out;
}

// What the store is told, as "+address|title|category", "-address", "~address>new|title|category".
QStringList storeWork(const MergeResult& r)
{
    QStringList out;
    for (const LocalAdd& a : r.adds)
        out << QStringLiteral("+%1|%2|%3").arg(a.address, a.title, a.category);
    for (const QString& a : r.removes)
        out << QStringLiteral("-") + a;
    for (const LocalChange& c : r.changes)
        out << QStringLiteral("~%1>%2|%3|%4").arg(c.address, c.newAddress, c.title, c.category);
    return out;
}

struct Case {
    const char* name;
    QStringList base;
    QStringList server; // the file's bookmarks; its highest id is 100
    QStringList local;
    QStringList serverAfter;
    QStringList store;
    QString counts; // "added removed changed conflicts"
};

} // namespace

class TestSyncMerge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mergesBothSides()
    {
        const QString a = "1|https://a.example/|A|Dev", b = "2|https://b.example/|B|News";
        const Case cases[] = {
            {"nothing anywhere", {}, {}, {}, {}, {}, "0 0 0 0"},
            {"first sync merges by address, this machine's title and category win",
             {},
             {"1|https://a.example/|A|Dev/Tools", "2|https://b.example/|B|News"},
             {"https://a.example/|Mine|Dev: Tools", "https://c.example/|C|Cooking",
              "https://b.example/|B|Papers"},
             {"1|https://a.example/|Mine|Dev/Tools", "2|https://b.example/|B|Papers",
              "101|https://c.example/|C|Cooking"},
             {},
             "1 0 2 0"},
            {"added on the server",
             {a},
             {a, b},
             {"https://a.example/|A|Dev"},
             {a, b},
             {"+https://b.example/|B|News"},
             "1 0 0 0"},
            {"added here",
             {a},
             {a},
             {"https://a.example/|A|Dev", "https://n.example/|N|New one"},
             {a, "101|https://n.example/|N|New one"},
             {},
             "1 0 0 0"},
            {"deleted on the server",
             {a, b},
             {a},
             {"https://a.example/|A|Dev", "https://b.example/|B|News"},
             {a},
             {"-https://b.example/"},
             "0 1 0 0"},
            {"deleted here", {a, b}, {a, b}, {"https://a.example/|A|Dev"}, {a}, {}, "0 1 0 0"},
            {"deleted on both sides",
             {a, b},
             {a},
             {"https://a.example/|A|Dev"},
             {a},
             {},
             "0 0 0 0"},
            {"renamed on the server",
             {a},
             {"1|https://a.example/|A2|Dev"},
             {"https://a.example/|A|Dev"},
             {"1|https://a.example/|A2|Dev"},
             {"~https://a.example/>https://a.example/|A2|Dev"},
             "0 0 1 0"},
            {"renamed here",
             {a},
             {a},
             {"https://a.example/|A3|Dev"},
             {"1|https://a.example/|A3|Dev"},
             {},
             "0 0 1 0"},
            {"moved on the server",
             {a},
             {"1|https://a.example/|A|Work/Dev"},
             {"https://a.example/|A|Dev"},
             {"1|https://a.example/|A|Work/Dev"},
             {"~https://a.example/>https://a.example/|A|Work: Dev"},
             "0 0 1 0"},
            {"moved here",
             {a},
             {a},
             {"https://a.example/|A|Archive"},
             {"1|https://a.example/|A|Archive"},
             {},
             "0 0 1 0"},
            {"readdressed on the server",
             {a},
             {"1|https://a2.example/|A|Dev"},
             {"https://a.example/|A|Dev"},
             {"1|https://a2.example/|A|Dev"},
             {"~https://a.example/>https://a2.example/|A|Dev"},
             "0 0 1 0"},
            {"renamed on both sides: this machine wins, the conflict named",
             {a},
             {"1|https://a.example/|Theirs|Dev"},
             {"https://a.example/|Mine|Dev"},
             {"1|https://a.example/|Mine|Dev"},
             {},
             "0 0 1 1"},
            {"moved there, renamed here: both changes kept",
             {a},
             {"1|https://a.example/|A|Work"},
             {"https://a.example/|Mine|Dev"},
             {"1|https://a.example/|Mine|Work"},
             {"~https://a.example/>https://a.example/|Mine|Work"},
             "0 0 1 0"},
            {"deleted on the server, changed here: kept",
             {a},
             {},
             {"https://a.example/|Changed|Dev"},
             {"101|https://a.example/|Changed|Dev"},
             {},
             "1 0 0 0"},
            {"deleted here, changed on the server: kept",
             {a},
             {"1|https://a.example/|Changed|Dev"},
             {},
             {"1|https://a.example/|Changed|Dev"},
             {"+https://a.example/|Changed|Dev"},
             "1 0 0 0"},
            {"a title longer than the store holds is no change",
             {"1|https://a.example/|" + QString(300, 'x') + "|Dev"},
             {"1|https://a.example/|" + QString(300, 'x') + "|Dev"},
             {"https://a.example/|" + QString(255, 'x') + "|Dev"},
             {"1|https://a.example/|" + QString(300, 'x') + "|Dev"},
             {},
             "0 0 0 0"},
            {"a bookmark in no folder is in New, and stays where it is",
             {},
             {"5|https://r.example/|R|"},
             {},
             {"5|https://r.example/|R|"},
             {"+https://r.example/|R|New"},
             "1 0 0 0"},
        };
        for (const Case& c : cases) {
            XbelDocument server;
            server.bookmarks = bookmarks(c.server);
            server.highestId = 100;
            const std::vector<LocalBookmark> store = locals(c.local);
            const MergeResult r = mergeSync(bookmarks(c.base), server, store);
            QVERIFY2(texts(r.server.bookmarks) == c.serverAfter,
                     qPrintable(QString(c.name) + ": " + texts(r.server.bookmarks).join("; ")));
            QVERIFY2(storeWork(r) == c.store,
                     qPrintable(QString(c.name) + ": " + storeWork(r).join("; ")));
            const QString counts = QStringLiteral("%1 %2 %3 %4")
                                       .arg(r.added)
                                       .arg(r.removed)
                                       .arg(r.changed)
                                       .arg(r.conflicts.size());
            QVERIFY2(counts == c.counts, qPrintable(QString(c.name) + ": " + counts));
            QCOMPARE(texts(r.base), texts(r.server.bookmarks));
            QCOMPARE(r.serverChanged, texts(r.server.bookmarks) != c.server);
        }
    }

    // Another client's separators and address-less bookmarks stay in the file the merge
    // writes, whatever it changes.
    void othersItemsStay()
    {
        XbelDocument server;
        server.bookmarks = bookmarks({"1|https://a.example/|A|Dev"});
        server.kept = {{true, 0, {}, {"Dev"}, 1}, {false, 2, "Title only", {}, 0}};
        server.highestId = 2;
        const MergeResult r = mergeSync({}, server, locals({"https://c.example/|C|Cooking"}));
        QVERIFY(r.serverChanged);
        QCOMPARE(r.server.kept, server.kept);
        QCOMPARE(r.server.bookmarks.size(), size_t(2));
    }

    // Once merged, a second merge of the result with an unchanged store changes nothing.
    void aMergedStateIsStable()
    {
        XbelDocument server;
        server.bookmarks =
            bookmarks({"1|https://a.example/|A|Dev/Tools", "2|https://b.example/|B|"});
        server.highestId = 2;
        const std::vector<LocalBookmark> store =
            locals({"https://a.example/|Mine|Dev: Tools", "https://c.example/|C|Cooking",
                    "https://b.example/|B|New"});
        const MergeResult first = mergeSync({}, server, store);
        const MergeResult second = mergeSync(first.base, first.server, store);
        QVERIFY(!second.serverChanged);
        QVERIFY(storeWork(second).isEmpty());
        QCOMPARE(second.added + second.removed + second.changed, 0);
    }
};

QTEST_GUILESS_MAIN(TestSyncMerge)
#include "test_sync_merge.moc"
