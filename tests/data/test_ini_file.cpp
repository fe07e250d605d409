/*
 * Checks IniFile against real files: what it reads from given bytes, and which bytes it leaves
 * behind after a write. A _data() function fills a table, and QtTest runs the test function of the
 * matching name once per row, with the columns fetched by QFETCH. init() and cleanup() surround
 * each such run with a new TestFolders object, which supplies the path of the file. The write
 * tests compare the whole file byte for byte, so line ends, comments and spacing count as much as
 * the value.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "data/ini_file.h"
#include "support/test_folders.h"

using corvalle::IniFile;

namespace {

// Creates the parent folder first, because QFile::open() does not create folders. The local QFile
// closes on return, so the bytes are on disk before an IniFile looks at them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened gives an empty array, which fails the comparisons here since they
// all expect some content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void readsValues_data();
    void readsValues();
    void intValue_data();
    void intValue();
    void listsEntriesInFileOrder();
    void valuesRoundTripAsWritten_data();
    void valuesRoundTripAsWritten();
    void writesKeepTheRestOfTheFile_data();
    void writesKeepTheRestOfTheFile();
    void fileOverTheLimitIsNeitherReadNorWritten_data();
    void fileOverTheLimitIsNeitherReadNorWritten();

private:
    // Replaced for each row: the rows without a file rely on finding nothing left by an earlier
    // row.
    std::unique_ptr<TestFolders> folders_;
};

void TestIniFile::init()
{
    folders_ = std::make_unique<TestFolders>();
}

void TestIniFile::cleanup()
{
    folders_.reset();
}

void TestIniFile::readsValues_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Tells a missing key from an empty one: "K=" must give an empty string, not the default.
    // readsValues() passes the same text as its default, so the two literals must stay equal.
    const QString none = QStringLiteral("<none>");
    QTest::newRow("names ignore case") << QByteArray("[Settings]\nHomePage=x\n") << "SETTINGS"
                                       << "homepage"
                                       << "x";
    QTest::newRow("blanks around names and values")
        << QByteArray("[ S ]\n  Key  =  some value  \t\n") << "S"
        << "Key"
        << "some value";
    // Trimming comes before unquoting: the blanks outside the quotes go, those inside stay.
    QTest::newRow("double quotes") << QByteArray("[S]\nK= \" a, b \" \n") << "S"
                                   << "K"
                                   << " a, b ";
    QTest::newRow("single quotes") << QByteArray("[S]\nK='x'\n") << "S"
                                   << "K"
                                   << "x";
    QTest::newRow("unmatched quotes kept") << QByteArray("[S]\nK=\"x'\n") << "S"
                                           << "K"
                                           << "\"x'";
    // One character is both first and last here, so a matching pair needs at least two characters.
    QTest::newRow("lone quote kept") << QByteArray("[S]\nK=\"\n") << "S"
                                     << "K"
                                     << "\"";
    QTest::newRow("empty value") << QByteArray("[S]\nK=\n") << "S"
                                 << "K"
                                 << "";
    QTest::newRow("split at first =") << QByteArray("[S]\nK=a=b\n") << "S"
                                      << "K"
                                      << "a=b";
    // K and k are the same key because names ignore case, and the first one wins.
    QTest::newRow("first of two keys") << QByteArray("[S]\nK=1\nk=2\n") << "S"
                                       << "K"
                                       << "1";
    QTest::newRow("comment") << QByteArray("[S]\n;K=x\n") << "S"
                             << "K" << none;
    QTest::newRow("before first section") << QByteArray("K=x\n[S]\n") << "S"
                                          << "K" << none;
    QTest::newRow("line without =") << QByteArray("[S]\nK\n") << "S"
                                    << "K" << none;
    QTest::newRow("other section") << QByteArray("[S]\n[T]\nK=x\n") << "S"
                                   << "K" << none;
    QTest::newRow("CRLF") << QByteArray("[S]\r\nK=x\r\n") << "S"
                          << "K"
                          << "x";
    // The three bytes of the mark must be dropped, or the first line would not start with "[".
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[S]\nK=caf\xC3\xA9\n") << "S"
                                     << "K" << QString::fromUtf8("caf\xC3\xA9");
    // E9 followed by a blank is not valid UTF-8. Read as Windows-1252, E9 is an accented e, and 93
    // and 94 are curly double quotes.
    QTest::newRow("Windows code page")
        << QByteArray("[S]\nK=caf\xE9 \x93q\x94\n") << "S"
        << "K" << QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D");
    QTest::newRow("missing file") << QByteArray() << "S"
                                  << "K" << none;
}

void TestIniFile::readsValues()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = folders_->configFile(QStringLiteral("test.ini"));
    // Tests for null, not for empty: an empty but non-null array would still create a file of zero
    // bytes.
    if (!content.isNull())
        writeFile(path, content);
    QCOMPARE(IniFile(path).value(section, key, QStringLiteral("<none>")), expected);
}

void TestIniFile::intValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << "42" << 42;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("digits then text") << "12px" << 12;
    QTest::newRow("no digits") << "px" << 0;
    // The text exceeds the range of int, and the result stops at the maximum instead of wrapping
    // or falling back to the default.
    QTest::newRow("too large") << "99999999999" << std::numeric_limits<int>::max();
    // A blank value counts as not set and gives the default of 99, while "px" above is set but has
    // no digits and gives 0.
    QTest::newRow("blank") << "" << 99;
}

void TestIniFile::intValue()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    IniFile ini(folders_->configFile(QStringLiteral("test.ini")));
    QVERIFY(ini.setValue(QStringLiteral("S"), QStringLiteral("K"), text));
    // Reads through the object that did the write, so a write must be visible without opening the
    // file again.
    QCOMPARE(ini.intValue(QStringLiteral("S"), QStringLiteral("K"), 99), expected);
    QCOMPARE(ini.intValue(QStringLiteral("S"), QStringLiteral("Missing"), 99), 99);
}

void TestIniFile::listsEntriesInFileOrder()
{
    const QString path = folders_->configFile(QStringLiteral("test.ini"));
    writeFile(path, "[S]\n b = 2 \n;c=3\na=\"1\"\n\nb=4\n[T]\nz=0\n");
    const IniFile ini(path);

    using Entries = QList<QPair<QString, QString>>;
    // Unlike value(), entries() keeps repeated keys: b appears twice, in file order. Comments and
    // blank lines are left out, quotes are removed, and the list ends at [T].
    QCOMPARE(ini.entries(QStringLiteral("s")), (Entries{{"b", "2"}, {"a", "1"}, {"b", "4"}}));
    QVERIFY(ini.hasSection(QStringLiteral("t")));
    QVERIFY(!ini.hasSection(QStringLiteral("U")));
    QVERIFY(ini.entries(QStringLiteral("U")).isEmpty());
}

void TestIniFile::valuesRoundTripAsWritten_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("commas") << "Columns"
                            << "Title,URL,,Category";
    // A semicolon starts a comment only at the start of a line; inside a value it is ordinary
    // text.
    QTest::newRow("search form") << "SRCF?Browse:1"
                                 << "Location=Home;Sort=2";
    QTest::newRow("original search form") << "SRCFOriginal?Browse:1"
                                          << "C:\\Tools\\a.exe,1";
    QTest::newRow("equals and colons") << "Query"
                                       << "a=b:c=d";
    // The plain letter e is written as \x65 because a hex escape takes in all hex digits that
    // follow, so "\x9Fe" would be read as one number too large for a char.
    QTest::newRow("non-ASCII") << "Title"
                               << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x9C\x93");
}

void TestIniFile::valuesRoundTripAsWritten()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QString path = folders_->configFile(QStringLiteral("test.ini"));
    QVERIFY(IniFile(path).setValue(QStringLiteral("Forms"), key, value));
    // The second write, from a new object, must find the line of the first and replace it. If it
    // failed to match the key, the file would hold the line twice.
    QVERIFY(IniFile(path).setValue(QStringLiteral("Forms"), key, value));

    const QString expectedLine = key + QLatin1Char('=') + value;
    QCOMPARE(readFile(path), ("[Forms]\n" + expectedLine + "\n").toUtf8());
    // Looks up with changed case on both names, while the file keeps the case they were written
    // in.
    QCOMPARE(IniFile(path).value(QStringLiteral("FORMS"), key.toLower()), value);
}

void TestIniFile::writesKeepTheRestOfTheFile_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file (nor folder) yet
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // null: remove the key
    QTest::addColumn<QByteArray>("after");

    // The whole line is replaced: "  y = 2" becomes "Y=5", with the caller's spelling and no
    // blanks. The y in [B] stays, since the search ends with the section.
    QTest::newRow("replace in place")
        << QByteArray("; top\n[A]\nx=1\n; about y\n  y = 2\nz=3\n[B]\ny=9\n") << "a"
        << "Y"
        << "5" << QByteArray("; top\n[A]\nx=1\n; about y\nY=5\nz=3\n[B]\ny=9\n");
    // The new line goes after the last line that isn't blank, here a comment, so the blank line
    // still separates the sections.
    QTest::newRow("new key at end of its section")
        << QByteArray("[A]\nx=1\n; last\n\n[B]\ny=2\n") << "A"
        << "n"
        << "v" << QByteArray("[A]\nx=1\n; last\nn=v\n\n[B]\ny=2\n");
    QTest::newRow("new key in empty section") << QByteArray("[A]\n[B]\n") << "B"
                                              << "k"
                                              << "v" << QByteArray("[A]\n[B]\nk=v\n");
    QTest::newRow("new section at end") << QByteArray("[A]\nx=1\n\n") << "B"
                                        << "k"
                                        << "v" << QByteArray("[A]\nx=1\n\n[B]\nk=v\n");
    // An added line takes the line end the file already uses.
    QTest::newRow("CRLF kept") << QByteArray("[A]\r\nx=1\r\n") << "A"
                               << "y"
                               << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    QTest::newRow("no final line end") << QByteArray("[A]\nx=1") << "A"
                                       << "x"
                                       << "2" << QByteArray("[A]\nx=2");
    QTest::newRow("missing file and folder") << QByteArray() << "A"
                                             << "k"
                                             << "v" << QByteArray("[A]\nk=v\n");
    // CR and LF each become one blank, hence two in the result. Written raw, the rest of the value
    // would start a section [B] of its own.
    QTest::newRow("line break in value") << QByteArray("[A]\n") << "A"
                                         << "k"
                                         << "a\r\n[B]" << QByteArray("[A]\nk=a  [B]\n");
    // A write converts the untouched lines too: E9 becomes C3 A9. One file never mixes the two
    // encodings.
    QTest::newRow("code page file becomes UTF-8") << QByteArray("[A]\nt=caf\xE9\n") << "A"
                                                  << "x"
                                                  << "1" << QByteArray("[A]\nt=caf\xC3\xA9\nx=1\n");
    QTest::newRow("remove key") << QByteArray("[A]\nx=1\ny=2\n") << "A"
                                << "X" << QString() << QByteArray("[A]\ny=2\n");
}

void TestIniFile::writesKeepTheRestOfTheFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // The extra folder level is created by writeFile(), so in the row without a file setValue()
    // has to create it.
    const QString path = folders_->configFile(QStringLiteral("new folder/test.ini"));
    if (!before.isNull())
        writeFile(path, before);
    IniFile ini(path);
    // A null value selects removal; an empty, non-null one would go to setValue().
    QVERIFY(value.isNull() ? ini.removeKey(section, key) : ini.setValue(section, key, value));
    QCOMPARE(readFile(path), after);
}

void TestIniFile::fileOverTheLimitIsNeitherReadNorWritten_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    // The limit itself is still allowed; refusal starts at one byte more.
    QTest::newRow("at the limit") << IniFile::sizeLimit << true;
    QTest::newRow("one byte over") << IniFile::sizeLimit + 1 << false;
}

void TestIniFile::fileOverTheLimitIsNeitherReadNorWritten()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    // The entry first, then a comment that fills the file to its size.
    QByteArray bytes("[Import]\nName=a.html\n;");
    // The text so far is 22 bytes, so size - 22 fill bytes give exactly the wanted size. They
    // belong to the comment and add no entry.
    bytes.append(QByteArray(size - bytes.size(), 'x'));
    const QString path = folders_->configFile(QStringLiteral("CORVAL.INI"));
    writeFile(path, bytes);

    IniFile ini(path);
    QCOMPARE(ini.value(QStringLiteral("Import"), QStringLiteral("Name")),
             read ? QStringLiteral("a.html") : QString());
    QCOMPARE(ini.hasSection(QStringLiteral("Import")), read);
    // The size that counts is that of the existing file: at the limit the write succeeds, although
    // the added line makes the file longer.
    QCOMPARE(ini.setValue(QStringLiteral("Import"), QStringLiteral("Type"), QStringLiteral("H")),
             read);
    // A refused write must leave the file as it was. At the limit the write has changed it, so
    // there is nothing to compare.
    if (!read)
        QCOMPARE(readFile(path), bytes);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
