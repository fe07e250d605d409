/*
 * Checks the text side of the export by exact comparison, with no store and no file involved. One
 * table covers how FrameNames derives the names of a frame set from the export file's name without
 * hitting that name itself. The rest compares the lines that commaDelimitedLine() and
 * fixedColumnLine() build from a record; these tests start from toolSite() and change the fields
 * that matter to them, so a change to that record shifts many expected strings.
 */
#include <QTest>

#include "export/frame_names.h"
#include "export/text_writer.h"

using namespace corvalle;

// Lets a LocationRecord be a column of a test table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(corvalle::LocationRecord)

namespace {

LocationRecord toolSite()
{
    LocationRecord r;
    r.category = QStringLiteral("Tools");
    r.location = QStringLiteral("http://t.example/");
    r.description = QStringLiteral("Tool site");
    r.siteInfo = QStringLiteral("Good");
    r.rating = 3;
    return r;
}

} // namespace

class TestExportLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows pin these rules: a five-letter stem gains "_", seven letters stay, and eight or
    // more lose the last one. Where the result would give a page the export file's own name, "_"
    // is added.
    void frameNames_data()
    {
        QTest::addColumn<QString>("exportFile");
        QTest::addColumn<QString>("base");
        QTest::newRow("short stem takes _") << "/web/links.htm"
                                            << "/web/links_";
        QTest::newRow("long stem loses a character") << "bookmarks.htm"
                                                     << "bookmark";
        QTest::newRow("first dot ends the stem") << "mylinks7.html"
                                                 << "mylinks";
        QTest::newRow("seven stays") << "mylinks.htm"
                                     << "mylinks";
        QTest::newRow("no dot") << "links"
                                << "links_";
        QTest::newRow("dot in a folder name") << "/my.dir/links"
                                              << "/my.dir/links_";
        // Dropping the "m" gives "abcdefg", whose first page would be abcdefg + m.htm, the export
        // file itself; "_" moves it to abcdefg_m.htm.
        QTest::newRow("would be the first page") << "abcdefgm.htm"
                                                 << "abcdefg_";
        QTest::newRow("would be the contents") << "abcdefgc.htm"
                                               << "abcdefg_";
        QTest::newRow("would be page 1") << "abcdefg1.htm"
                                         << "abcdefg_";
        // Shortened to "abcdef1", page 10 would replace the "1" by "10" and become abcdef10.htm,
        // the export file. With base "abcdef1_" it is abcdef110.htm.
        QTest::newRow("would be page 10") << "abcdef10.htm"
                                          << "abcdef1_";
        QTest::newRow("a page name in another folder") << "/a/abcdefgm.htm"
                                                       << "/a/abcdefg_";
    }
    void frameNames()
    {
        QFETCH(QString, exportFile);
        QFETCH(QString, base);
        const FrameNames names(exportFile);
        QCOMPARE(names.base(), base);
        QCOMPARE(names.firstPage(), base + "m.htm");
        QCOMPARE(names.contents(), base + "c.htm");
        QCOMPARE(names.banner(), base + "b.htm");
        QCOMPARE(names.page(1), base + "1.htm");
        // A second digit takes the place of the base's last character, so the name does not grow:
        // "links_" gives links_1.htm and links10.htm.
        QCOMPARE(names.page(10), base.chopped(1) + "10.htm");
        // Runs past 99 so that three-digit pages are held to the same rule.
        for (int page = 1; page < 120; ++page)
            QVERIFY(names.page(page) != exportFile);
    }

    void commaDelimited_data()
    {
        QTest::addColumn<LocationRecord>("location");
        QTest::addColumn<bool>("siteInfo");
        QTest::addColumn<bool>("rating");
        QTest::addColumn<QString>("line");
        const LocationRecord tool = toolSite();
        QTest::newRow("both options")
            << tool << true << true << R"("Tools","http://t.example/","Tool site","Good",3)";
        QTest::newRow("neither option")
            << tool << false << false << R"("Tools","http://t.example/","Tool site")";
        QTest::newRow("site info only")
            << tool << true << false << R"("Tools","http://t.example/","Tool site","Good")";
        QTest::newRow("rating only")
            << tool << false << true << R"("Tools","http://t.example/","Tool site",3)";
        // A blank description still yields its pair of quotes and a rating of 0 is still written,
        // so the later fields keep their position.
        LocationRecord blank = tool;
        blank.description = QString();
        blank.rating = 0;
        QTest::newRow("blank description, rating 0")
            << blank << false << true << R"("Tools","http://t.example/","",0)";
        LocationRecord awkward = tool;
        awkward.description = QStringLiteral(R"(Say "hi", bye)");
        awkward.siteInfo = QStringLiteral("first\r\nsecond \"quoted\"");
        QTest::newRow("quotes doubled, line break kept inside the quotes")
            << awkward << true << false
            << "\"Tools\",\"http://t.example/\",\"Say \"\"hi\"\", bye\","
               "\"first\r\nsecond \"\"quoted\"\"\"";
    }
    void commaDelimited()
    {
        QFETCH(LocationRecord, location);
        QFETCH(bool, siteInfo);
        QFETCH(bool, rating);
        QFETCH(QString, line);
        QCOMPARE(commaDelimitedLine(location, siteInfo, rating), line);
    }

    void commaDelimitedIsNotCut()
    {
        // The quoted fields, commas and rating come to 1520 characters, well past the 1024 columns
        // at which fixedColumnLine() stops.
        LocationRecord r = toolSite();
        r.location = "http://t.example/" + QString(230, 'p');
        r.description = QString(255, 'd');
        r.siteInfo = QString(1000, 's');
        const QString line = commaDelimitedLine(r, true, true);
        QVERIFY(line.size() > 1024);
        QVERIFY(line.endsWith(QString(1000, 's') + "\",3"));
    }

    void fixedColumns()
    {
        // The layout behind the offsets: category in columns 0 to 49, address in 51 to 305,
        // description in 307 to 561, with one blank between them. Whatever options are chosen
        // start at 563.
        LocationRecord r = toolSite();
        r.description = QStringLiteral("Tool\nsite");
        const QString plain = fixedColumnLine(r, false, false);
        QCOMPARE(plain.left(5), QStringLiteral("Tools"));
        QCOMPARE(plain.mid(51, 17), QStringLiteral("http://t.example/"));
        QCOMPARE(plain.mid(307), QStringLiteral("Tool site") + QString(246, ' '));
        QCOMPARE(fixedColumnLine(r, false, true).mid(563), QStringLiteral("3"));

        r.siteInfo = QString(999, 's') + "!";
        const QString withInfo = fixedColumnLine(r, true, true);
        QCOMPARE(withInfo.size(), 1024);
        // 1024 - 563 leaves 461 columns, so the site info loses its end and the rating after it no
        // longer fits.
        QCOMPARE(withInfo.mid(563), QString(461, 's'));

        // A character outside the basic plane is one column of two units.
        r.category = QStringLiteral("Caf\u00e9 \U0001F600");
        r.description = QStringLiteral("a\r\r\nb");
        const QString wide = fixedColumnLine(r, true, true);
        // The category has six characters in seven units, so 44 blanks fill its 50 columns and one
        // more separates it. From here on each offset in units is one higher than above, and 1024
        // columns take 1025 units.
        QCOMPARE(wide.left(52), r.category.str() + QString(44, ' ') + ' ');
        QCOMPARE(wide.mid(52, 17), QStringLiteral("http://t.example/"));
        // A lone "\r" and the pair "\r\n" become one blank each, hence two blanks and not three.
        QCOMPARE(wide.mid(308, 4), QStringLiteral("a  b"));
        QCOMPARE(wide.size(), 1025);
    }

    // The address field holds more than the file's 255-character column: the column is cut,
    // the columns after it stay where they are.
    void fixedColumnsCutALongAddress()
    {
        LocationRecord r = toolSite();
        r.location = "http://t.example/" + QString(400, 'p');
        r.description = QStringLiteral("Tool site");
        const QString line = fixedColumnLine(r, false, true);
        QCOMPARE(line.mid(51, 255), r.location.str().left(255));
        QCOMPARE(line.mid(306, 10), QStringLiteral(" Tool site"));
        QCOMPARE(line.mid(563), QStringLiteral("3"));
        // The cut counts columns too: 255 characters, one of them a surrogate pair, take 256
        // units, which puts the description at 308 instead of 307.
        r.location = QString::fromUcs4(U"http://t.example/\U0001F600") + QString(400, 'p');
        QCOMPARE(fixedColumnLine(r, false, true).mid(308, 9), QStringLiteral("Tool site"));
    }
};

QTEST_GUILESS_MAIN(TestExportLines)
#include "test_export_lines.moc"
