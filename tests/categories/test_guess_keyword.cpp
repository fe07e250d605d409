/*
 * Runs guessKeyword over a table of descriptions and compares each result exactly, so a row fixes
 * the choice of word, the capital first letter and the length together. A new rule for words or
 * letters needs one more row and no further code.
 */
#include <QTest>

#include "categories/guess_keyword.h"

using namespace corvalle;

class TestGuessKeyword : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void guessesTheLongestUncommonWord_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("longest word") << "The best search engines"
                                      << "Engines";
        QTest::newRow("all common: the first entry, the shortest") << "The where"
                                                                   << "The";
        // "How" has three letters and "to" two, so length alone would give "How". The expected
        // "To" shows that a common word is passed over even when it is the longest.
        QTest::newRow("longest is common, the next is not") << "How to"
                                                            << "To";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only separators") << " 42 -- 7 "
                                         << "";
        QTest::newRow("digits separate words") << "4x4 trucks"
                                               << "Trucks";
        QTest::newRow("digit ends a word") << "MP3"
                                           << "Mp";
        // The input has 30 letters; the result stops after the twentieth, "t".
        QTest::newRow("cut to 20 letters") << "abcdefghijklmnopqrstuvwxyzabcd"
                                           << "Abcdefghijklmnopqrst";
        QTest::newRow("letters beyond ASCII") << "Grüße aus Überlingen"
                                              << "Überlingen";
        QTest::newRow("a letter without two cases stays in its word") << "straße"
                                                                      << "Straße";
        QTest::newRow("scripts without letter case") << "見る 東京タワー"
                                                     << "東京タワー";
    }
    void guessesTheLongestUncommonWord()
    {
        QFETCH(QString, description);
        QFETCH(QString, keyword);
        QCOMPARE(guessKeyword(description), keyword);
    }
};

QTEST_APPLESS_MAIN(TestGuessKeyword)
#include "test_guess_keyword.moc"
