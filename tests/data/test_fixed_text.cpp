/*
 * Pins down the rules for fixed-width text and for the numbers that stand for dates and times.
 * Text is measured in characters, cut at its width and compared without its trailing blanks, and
 * positions in it count from one. Days and clock times are plain integers where 0 means "none",
 * and the tests convert them both ways and through their printed forms. The functions under test
 * are called directly, without a data file, and the tests share no state.
 */
#include <QTest>

#include "data/dates.h"
#include "data/fixed_text.h"

using namespace corvalle;

class TestFixedText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cutsToWidth_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shorter") << "abc" << 5 << "abc";
        QTest::newRow("longer") << "abcdef" << 4 << "abcd";
        // The width counts characters, not bytes: in UTF-8 the five letters take eight bytes, yet
        // four whole letters are kept.
        QTest::newRow("accented letters count once") << "çaféé" << 4 << "çafé";
        // A character outside the basic plane is one character and is never split.
        QTest::newRow("surrogate pair")
            << QString::fromUtf8("a\U0001F600b") << 2 << QString::fromUtf8("a\U0001F600");
        QTest::newRow("zero width") << "abc" << 0 << "";
    }
    void cutsToWidth()
    {
        QFETCH(QString, value);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(cutToWidth(value, width), expected);
    }

    void textFieldCutsAndIgnoresTrailingBlanks()
    {
        // The cut happens on assignment: 300 characters go in and 255 stay.
        Text<255> address = QString(300, QLatin1Char('x'));
        QCOMPARE(address.str().size(), 255);
        const Text<10> a = "news   ";
        QVERIFY(a == QStringLiteral("news"));
        // Only trailing blanks are ignored; upper and lower case still differ.
        QVERIFY(!(a == QStringLiteral("News")));
        QCOMPARE(a.clippedText(), QStringLiteral("news"));
        QCOMPARE(padded(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    }

    void positionsCountFromOne()
    {
        QCOMPARE(positionOf(QStringLiteral("b"), QStringLiteral("abc")), 2);
        // 0 means not found, which is free because the first character is at 1.
        QCOMPARE(positionOf(QStringLiteral("x"), QStringLiteral("abc")), 0);
        // The search starts at position 2 but the result still counts from the start of the text,
        // so the second "a" is at 4.
        QCOMPARE(positionOf(QStringLiteral("a"), QStringLiteral("abca"), 2), 4);
        QCOMPARE(
            positionOf(QStringLiteral(".URL"), QStringLiteral("a.url"), 1, Qt::CaseInsensitive), 2);
    }

    void dayNumbers()
    {
        // Day 4 is January 1, 1801, which puts day 0 at December 28, 1800. Stored day numbers
        // depend on this origin.
        QCOMPARE(dayOfDate(QDate(1801, 1, 1)), 4);
        QCOMPARE(dateOfDay(4), QDate(1801, 1, 1));
        // An invalid date and day 0 stand for each other.
        QCOMPARE(dayOfDate(QDate()), 0);
        QVERIFY(!dateOfDay(0).isValid());
        const QDate d(2026, 12, 18);
        QCOMPARE(dateOfDay(dayOfDate(d)), d);
    }

    void clockTimes()
    {
        QCOMPARE(clockOfTime(QTime(0, 0)), 1);
        // Clock times are hundredths of a second since midnight plus one: 86,399 seconds and 99
        // hundredths make 8,639,999, and one more is 8,640,000. The added one keeps midnight apart
        // from 0, which means no time.
        QCOMPARE(clockOfTime(QTime(23, 59, 59, 990)), 8'640'000);
        QCOMPARE(timeOfClock(1), QTime(0, 0));
        QVERIFY(!timeOfClock(0).isValid());
    }

    void pictures_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("longDate");
        QTest::newRow("first day") << QDate(1801, 1, 1) << "Thursday"
                                   << "January 1, 1801";
        QTest::newRow("a Friday") << QDate(2026, 12, 18) << "Friday"
                                  << "December 18, 2026";
        QTest::newRow("a Sunday") << QDate(2027, 2, 28) << "Sunday"
                                  << "February 28, 2027";
        QTest::newRow("a Wednesday") << QDate(2000, 3, 1) << "Wednesday"
                                     << "March 1, 2000";
    }
    void pictures()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QFETCH(QString, longDate);
        QCOMPARE(dayName(dayOfDate(date)), name);
        QCOMPARE(formatLongDate(dayOfDate(date)), longDate);
    }

    void clockPicture()
    {
        QCOMPARE(formatClock(clockOfTime(QTime(14, 5))), QStringLiteral("2:05PM"));
        // In the 12-hour clock the hour after midnight is written as 12, not 0.
        QCOMPARE(formatClock(clockOfTime(QTime(0, 30))), QStringLiteral("12:30AM"));
        QCOMPARE(formatClock(0), QString());
    }

    void shortDatesRoundTrip()
    {
        const DayNumber day = dayOfDate(QDate(2024, 2, 29));
        bool ok = false;
        QCOMPARE(parseShortDate(formatShortDate(day), &ok), day);
        QVERIFY(ok);
        QCOMPARE(formatShortDate(0), QString());
        // A blank is a valid entry meaning no date, so it gives 0 with ok set; a caller has to
        // look at ok to tell it from an error.
        QCOMPARE(parseShortDate(QStringLiteral("  "), &ok), 0);
        QVERIFY(ok);
        // The short-date parser takes the ISO form as well.
        QCOMPARE(parseShortDate(QStringLiteral("2024-02-29"), &ok), day);
        parseShortDate(QStringLiteral("not a date"), &ok);
        QVERIFY(!ok);
        // February 2024 has 29 days; a 30th is refused and not carried over into March.
        parseIsoDate(QStringLiteral("2024-02-30"), &ok);
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(TestFixedText)
#include "test_fixed_text.moc"
