/*
 * Tests RegistryAccessor, which looks values up by key path and name in registry.ini in the
 * configuration folder. A lookup returns the value or the given fallback and leaves its outcome in
 * lastOp, lastError and lastKeyName, where an empty lastOp means success; unless quietMode is set,
 * a failure is also shown through the prompter. findsValue writes the file by hand, while the
 * other tests store through set().
 */
#include <memory>

#include <QFile>
#include <QtTest>

#include "data/prompter.h"
#include "data/registry.h"
#include "support/test_folders.h"

using namespace corvalle;

namespace {

const QString root = QString::fromLatin1(RegistryAccessor::currentUser);
const QString paths = QStringLiteral("Software\\Corvalle\\Paths");

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void findsValue_data();
    void findsValue();
    void reportsFailure_data();
    void reportsFailure();
    void storedValueIsFound();

private:
    std::unique_ptr<TestFolders> folders_;
};

// storedValueIsFound counts on finding no key at its start, so the folders are made anew for each
// test and data row.
void TestRegistry::init()
{
    folders_ = std::make_unique<TestFolders>();
}

void TestRegistry::cleanup()
{
    folders_.reset();
}

void TestRegistry::findsValue_data()
{
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact name") << paths << "Personal"
                                << "/home/me/Documents";
    // The file holds Personal and then personal with another value; the first one wins.
    QTest::newRow("first match, any case, blanks trimmed") << paths << "  PERSONAL "
                                                           << "/home/me/Documents";
    QTest::newRow("key path ignores case") << paths.toUpper() << "personal"
                                           << "/home/me/Documents";
    // The blanks stand inside the quotes in the file and are trimmed all the same.
    QTest::newRow("quoted value trimmed") << paths << "Padded"
                                          << "spaced out";
    QTest::newRow("cut to 255 characters") << paths << "Long" << QString(255, QLatin1Char('x'));
    // This character takes two bytes in UTF-8, so the 300 written are 600 bytes; getting 255 back
    // shows that the limit counts characters.
    QTest::newRow("wide characters count once") << paths << "Wide" << QString(255, QChar(0xE9));
    // The value is 4096 blanks and then "tail". Only the blanks are within the limit and they are
    // trimmed away, so the result is empty; it is not the fallback, since the value was found.
    QTest::newRow("only the first 4096 bytes") << paths << "Blanks"
                                               << "";
}

void TestRegistry::findsValue()
{
    QFETCH(QString, keyPath);
    QFETCH(QString, valueName);
    QFETCH(QString, expected);

    QFile file(folders_->configFile(QStringLiteral("registry.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[HKEY_CURRENT_USER\\Software\\Corvalle\\Paths]\n"
               "  Personal  = /home/me/Documents \n"
               "personal=/elsewhere\n"
               "Padded=\"   spaced out   \"\n"
               "Long=" +
               QByteArray(300, 'x') +
               "\n"
               "Wide=" +
               QString(300, QChar(0xE9)).toUtf8() +
               "\n"
               "Blanks=\"" +
               QByteArray(4096, ' ') + "tail\"\n");
    // Closing flushes the text, so the accessor finds the whole file.
    file.close();

    RegistryAccessor registry;
    QCOMPARE(registry.get(root, keyPath, valueName, QStringLiteral("fallback")), expected);
    QCOMPARE(registry.lastOp, QString());
}

void TestRegistry::reportsFailure_data()
{
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // blank: quiet mode, nothing shown

    const QString nowhere = QStringLiteral("Software\\Nowhere");
    QTest::newRow("missing key, quiet") << nowhere << "Personal"
                                        << "opening"
                                        << "2" << nowhere << "";
    QTest::newRow("missing key, shown")
        << nowhere << "Personal"
        << "opening"
        << "2" << nowhere << "Error 2 while opening Software\\Nowhere";
    QTest::newRow("missing value, quiet") << paths << "Music"
                                          << "retrieving"
                                          << "259"
                                          << "Music"
                                          << "";
    QTest::newRow("missing value, shown") << paths << "Music"
                                          << "retrieving"
                                          << "259"
                                          << "Music"
                                          << "Error 259 while retrieving Music";
}

void TestRegistry::reportsFailure()
{
    QFETCH(QString, keyPath);
    QFETCH(QString, valueName);
    QFETCH(QString, op);
    QFETCH(QString, error);
    QFETCH(QString, name);
    QFETCH(QString, message);

    RegistryAccessor registry;
    // Makes the key exist, so that the missing-value rows get past opening and fail at retrieving.
    // Without it they would fail like the missing-key rows.
    QVERIFY(registry.set(root, paths, QStringLiteral("Personal"), QStringLiteral("/home/me")));
    registry.quietMode = message.isEmpty();
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);

    QCOMPARE(registry.get(root, keyPath, valueName, QStringLiteral("fallback")),
             QStringLiteral("fallback"));
    QCOMPARE(registry.lastOp, op);
    QCOMPARE(registry.lastError, error);
    QCOMPARE(registry.lastKeyName, name);
    if (message.isEmpty()) {
        QVERIFY(prompter.shown.isEmpty());
    } else {
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().caption, QStringLiteral("Registry Error"));
        // The text joins the three fields checked above: "2", "opening" and the key path give
        // "Error 2 while opening Software\Nowhere".
        QCOMPARE(prompter.shown.first().text, message);
    }
}

void TestRegistry::storedValueIsFound()
{
    RegistryAccessor registry;
    QVERIFY(registry.get(root, paths, QStringLiteral("Personal")).isEmpty());
    QCOMPARE(registry.lastOp, QStringLiteral("opening"));

    // Backslash and comma have a special meaning in some INI dialects; here they must survive the
    // way to the file and back.
    QVERIFY(registry.set(root, paths, QStringLiteral("Personal"), QStringLiteral("C:\\a,b")));
    QCOMPARE(registry.get(root, paths, QStringLiteral("personal")), QStringLiteral("C:\\a,b"));
    // The failed lookup left "opening" here; it must not outlast a successful one.
    QCOMPARE(registry.lastOp, QString());
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "test_registry.moc"
