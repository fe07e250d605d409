/*
 * Checks readXbel and writeXbel against each other and against fixed text. readXbel turns bytes
 * into a document of bookmarks, folders, kept items and a highest id, or gives a false result and
 * a problem text. The round trips change a document in memory, write it and read it back, so a
 * loss on either side shows up as a difference. Ids tie the parts together: new items are numbered
 * above the highest one, and a kept item names the bookmark it stood after by its id.
 */
#include <QFile>
#include <QTest>

#include "import/xbel.h"

using namespace corvalle;

namespace {

// A file in the sync extension's own layout, written by hand.
QByteArray extensionFile()
{
    QFile file(QStringLiteral(CORVALLE_IMPORT_FILES "/extension.xbel"));
    // A file that can't be opened gives empty bytes, which readXbel refuses as unreadable, so the
    // first test then fails with that problem text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestXbel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheExtensionsLayoutExactly()
    {
        QString problem;
        const auto document = readXbel(extensionFile(), &problem);
        QVERIFY2(document, qPrintable(problem));
        // 42 lies above the ids of the bookmarks and folders expected below, so it can't have been
        // worked out from them.
        QCOMPARE(document->highestId, qint64(42));
        const std::vector<XbelBookmark> expected{
            {7, "https://news.example/", "News & Weather", {"Bookmarks Toolbar"}},
            {12, "https://code.example/?a=1&b=2", "Code", {"Bookmarks Toolbar", "Dev"}},
            {20, "https://root.example/", "Root level", {}},
        };
        QCOMPARE(document->bookmarks, expected);
        // Each folder carries its whole path from the root, and a folder without bookmarks is
        // listed too.
        const std::vector<XbelFolder> folders{
            {3, {"Bookmarks Toolbar"}}, {9, {"Bookmarks Toolbar", "Dev"}}, {30, {"Empty"}}};
        QCOMPARE(document->folders, folders);
    }

    // What is written reads back the same, in the extension's layout, with the highest id
    // raised over the folders it had to make.
    void writesWhatItReads()
    {
        QString problem;
        XbelDocument document = *readXbel(extensionFile(), &problem);
        // takeId raises the highest id from 42 to 43 for this bookmark. Its path names two folders
        // the document lacks, so writing makes Made and Made/Here and uses up 44 and 45. The angle
        // brackets and quotes show that markup characters survive the round trip.
        document.bookmarks.push_back(
            {document.takeId(), "https://new.example/<x>", "A \"new\" one", {"Made", "Here"}});
        const QByteArray written = writeXbel(document);
        QVERIFY(written.startsWith(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel PUBLIC "
            "\"+//IDN python.org//DTD XML Bookmark Exchange Language 1.0//EN//XML\""));
        QVERIFY(written.contains("<xbel version=\"1.0\">"));
        QVERIFY(written.contains(
            "<!--- highestId :45: for Floccus bookmark sync browser extension -->"));
        const auto back = readXbel(written, &problem);
        QVERIFY2(back, qPrintable(problem));
        QCOMPARE(back->bookmarks, document.bookmarks);
        QCOMPARE(back->highestId, qint64(45));
        QCOMPARE(back->folders.size(), size_t(5)); // the empty one kept, two made
    }

    // Items without an id, with a repeated or a foreign one get new ids above the highest;
    // blank bookmarks and unknown elements are left out (a bookmark without an address is
    // another client's, kept); control characters cannot reach the file.
    void oddItems()
    {
        // No highest id is given here, so it comes from the usable ids, 5 and 6. The folder then
        // gets 7, the bookmarks B, C and D get 8, 9 and 10 in document order, and the one without
        // an address gets 11. The first holder of the repeated 5 keeps it.
        const QByteArray text =
            "<xbel version=\"1.0\"><bookmark href=\"https://a.example/\" id=\"5\">"
            "<title>A</title><desc>about</desc></bookmark>"
            "<bookmark href=\"https://b.example/\" id=\"5\"><title>B</title></bookmark>"
            "<bookmark href=\"https://c.example/\" id=\"x1\"><title>C</title></bookmark>"
            "<bookmark href=\"https://d.example/\"/><bookmark><title>no address</title></bookmark>"
            "<alias ref=\"5\"/><folder><bookmark href=\"https://e.example/\" id=\"6\"/></folder>"
            "</xbel>";
        QString problem;
        auto document = readXbel(text, &problem);
        QVERIFY2(document, qPrintable(problem));
        QStringList seen;
        // The folder path is last, so bookmarks at the root end in a blank. So does e.example,
        // because its folder has no title.
        for (const XbelBookmark& b : document->bookmarks)
            seen << QStringLiteral("%1 %2 %3").arg(b.id).arg(b.href, b.folders.join('/'));
        QCOMPARE(seen, (QStringList{"5 https://a.example/ ", "8 https://b.example/ ",
                                    "9 https://c.example/ ", "10 https://d.example/ ",
                                    "6 https://e.example/ "}));
        QCOMPARE(document->folders.front().id, qint64(7));
        // The last value is the id of the bookmark it stood after: 10, the new id of d.example,
        // which had none in the text.
        QCOMPARE(document->kept, (std::vector<XbelKeptItem>{{false, 11, "no address", {}, 10}}));
        // The line break has to come back as a space and both control characters have to vanish.
        // XML 1.0 doesn't allow those two, so a file holding them could not be read again.
        document->bookmarks[0].title = "line\none\x01\x1b";
        QVERIFY(readXbel(writeXbel(*document), &problem));
        QCOMPARE(readXbel(writeXbel(*document), &problem)->bookmarks[0].title, QString("line one"));
    }

    // Another client's separators and bookmarks without an address are written back where
    // they stood; once the bookmark before one is gone, it goes to the end of its folder.
    void keepsOtherClientsItems()
    {
        const QByteArray text =
            "<xbel version=\"1.0\"><!--- highestId :9: -->"
            "<separator/>"
            "<folder id=\"1\"><title>F</title>"
            "<bookmark href=\"https://a.example/\" id=\"2\"><title>A</title></bookmark>"
            "<separator/><separator/>"
            "<bookmark id=\"3\"><title>Only a title</title></bookmark>"
            "<bookmark href=\"https://b.example/\" id=\"4\"><title>B</title></bookmark>"
            "<folder id=\"5\"><title>Lines only</title><separator/></folder>"
            "</folder></xbel>";
        QString problem;
        XbelDocument document = *readXbel(text, &problem);
        // The flag marks a separator, and the last number is the nearest bookmark before it in the
        // same folder, 0 if there is none. An item without an address doesn't count as such a
        // bookmark: "Only a title" follows A (2) and two separators.
        const std::vector<XbelKeptItem> kept{
            {true, 0, {}, {}, 0},
            {true, 0, {}, {"F"}, 2},
            {true, 0, {}, {"F"}, 2},
            {false, 3, "Only a title", {"F"}, 2},
            {true, 0, {}, {"F", "Lines only"}, 0},
        };
        QCOMPARE(document.kept, kept);
        const QByteArray written = writeXbel(document);
        const auto back = readXbel(written, &problem);
        QVERIFY2(back, qPrintable(problem));
        QCOMPARE(back->kept, kept);
        QCOMPARE(back->bookmarks, document.bookmarks);
        QVERIFY(written.contains("<bookmark id=\"3\">"));

        // The two separators and "Only a title" now point to id 2, which no bookmark has, so they
        // must move behind B.
        document.bookmarks.erase(document.bookmarks.begin()); // A, which three stood after
        const QByteArray order = writeXbel(document);
        const qsizetype b = order.indexOf("https://b.example/");
        QVERIFY(b > 0);
        QVERIFY(order.indexOf("Only a title") > b);
        QCOMPARE(order.count("<separator/>"), 4);
        // The root separator has 0 as its predecessor, so the loss of A doesn't move it and it
        // still comes before the first folder.
        QVERIFY(order.indexOf("<separator/>") < order.indexOf("<folder"));
    }

    void refusesWhatIsNoXbel_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        // This is well-formed markup with another root element, so it gets a message of its own,
        // unlike the rows where reading itself fails.
        QTest::newRow("html") << QByteArray("<html><body></body></html>")
                              << "The file is not an XBEL bookmark file.";
        QTest::newRow("empty") << QByteArray() << "The bookmark file cannot be read";
        QTest::newRow("cut off") << QByteArray("<xbel><folder><title>A</title>")
                                 << "The bookmark file cannot be read";
        // The length is passed because the text starts with a null byte; without it the array
        // would end there and repeat the empty case.
        QTest::newRow("not xml") << QByteArray("\x00\x01garbage", 9)
                                 << "The bookmark file cannot be read";
    }

    void refusesWhatIsNoXbel()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        QString said;
        QVERIFY(!readXbel(text, &said));
        // Only the start is compared, so details may follow the fixed words.
        QVERIFY2(said.startsWith(problem), qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(TestXbel)
#include "test_xbel.moc"
