/*
 * Tests how the startup settings move between StartupSettings::current(), the configuration table
 * and win.ini. loadSettings takes a value from the table, then from win.ini, then from the
 * defaults, and stores what it found in the table; saveSettings writes the current values there.
 * The settings object is shared by the whole process, so init() resets it along with the store.
 * The password is stored as a hash and checked with startupPasswordMatches.
 */
#include <memory>

#include <QTest>

#include "data/ini_file.h"
#include "data/prompter.h"
#include "data/settings.h"
#include "data/store.h"
#include "support/store_fixture.h"

using namespace corvalle;

class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // Reads the table directly rather than through getSetting. The map tells letter cases apart,
    // so two records whose names differ only in case would show up as two entries.
    QMap<QString, QString> storedSettings()
    {
        QMap<QString, QString> out;
        ConfigurationTable& table = world->store.configuration;
        if (!table.isOpen())
            table.open();
        auto cursor = table.read(ConfigurationTable::KeyDataType);
        ConfigurationRecord r;
        while (cursor.next(r))
            out.insert(r.dataType.clippedText(), r.dataValue.clippedText());
        return out;
    }

private Q_SLOTS:
    void init()
    {
        world = std::make_unique<StoreFixture>();
        StartupSettings::current() = StartupSettings();
    }
    void cleanup() { world.reset(); }

    void firstStartStoresTheDefaults()
    {
        loadSettings();
        const QMap<QString, QString> expected{{"DoubleClickAction", "Start URL"},
                                              {"NoTray", "0"},
                                              {"Secure", "0"},
                                              {"StartupBrowse", "Location"}};
        QCOMPARE(storedSettings(), expected); // no Password record while it is blank
        QCOMPARE(StartupSettings::current().startupBrowse, QStringLiteral("Location"));
        QVERIFY(world->prompter.shown.isEmpty());
    }

    void winIniIsTheFallbackOnce()
    {
        IniFile win(winIniPath());
        QVERIFY(win.setValue(QStringLiteral("Settings"), QStringLiteral("noTRAY"),
                             QStringLiteral("1")));
        QVERIFY(win.setValue(QStringLiteral("Settings"), QStringLiteral("StartupBrowse"),
                             QStringLiteral("Category")));
        loadSettings();
        QCOMPARE(StartupSettings::current().noTray, 1);
        QCOMPARE(StartupSettings::current().startupBrowse, QStringLiteral("Category"));

        // From now on the table holds it.
        QVERIFY(win.setValue(QStringLiteral("Settings"), QStringLiteral("NoTray"),
                             QStringLiteral("0")));
        // Without the reset, noTray would still be 1 from the first load. Once blanked, it can
        // only become 1 again from the table, as win.ini now says 0.
        StartupSettings::current() = StartupSettings();
        loadSettings();
        QCOMPARE(StartupSettings::current().noTray, 1);
    }

    void namesMatchWithoutLetterCase()
    {
        world->store.configuration.open();
        QVERIFY(putSetting(QStringLiteral("Edit Record"), QStringLiteral("doubleclickaction")));
        QCOMPARE(getSetting(QStringLiteral("DOUBLECLICKACTION"), QString()),
                 QStringLiteral("Edit Record"));
        QVERIFY(putSetting(QStringLiteral("Start URL"), QStringLiteral("DoubleClickAction")));
        // One entry means that the second put replaced the record made under the lower-case name
        // instead of adding another.
        QCOMPARE(storedSettings().size(), 1);
    }

    void numbersThatAreNotNumbersReadAsZero()
    {
        world->store.configuration.open();
        QVERIFY(putSetting(QStringLiteral("yes"), QStringLiteral("Secure")));
        // Starts from 1, so that the 0 below has to come from reading "yes" and not from the
        // default.
        StartupSettings::current().secure = 1;
        loadSettings();
        QCOMPARE(StartupSettings::current().secure, quint8(0));
    }

    void savedSettingsComeBack()
    {
        StartupSettings& s = StartupSettings::current();
        s.doubleClickAction = QStringLiteral("Edit Record");
        s.noTray = 1;
        s.secure = 1;
        s.password = hashStartupPassword(QStringLiteral("Open Sesame"));
        QVERIFY(saveSettings());
        const QString hash = s.password;
        // `s` refers to the shared object, so this blanks what loadSettings then fills; the hash
        // was copied beforehand to have something to compare with.
        s = StartupSettings();
        loadSettings();
        QCOMPARE(s.doubleClickAction, QStringLiteral("Edit Record"));
        QCOMPARE(s.noTray, 1);
        QCOMPARE(s.secure, quint8(1));
        // Equal text also shows that loading does not hash a stored hash a second time.
        QCOMPARE(s.password, hash);
    }

    void passwordIsKeptAsAHash_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("as set") << "Open Sesame" << true;
        QTest::newRow("other letter case") << "OPEN sesame" << true;
        QTest::newRow("blanks around") << "  open sesame   " << true;
        QTest::newRow("wrong") << "open sesame!" << false;
        QTest::newRow("blank") << "" << false;
    }
    void passwordIsKeptAsAHash()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        const QString stored = hashStartupPassword(QStringLiteral("Open Sesame"));
        QVERIFY(!stored.contains(QStringLiteral("SESAME"), Qt::CaseInsensitive));
        // Argon2 hashes carry a salt, so hashing `typed` again and comparing the texts would not
        // do, even for the right password; the match has to work from the stored hash.
        QCOMPARE(startupPasswordMatches(stored, typed), matches);
    }

    void clearPasswordFromWinIniIsReplacedByItsHash()
    {
        QVERIFY(IniFile(winIniPath())
                    .setValue(QStringLiteral("Settings"), QStringLiteral("Password"),
                              QStringLiteral("letmein")));
        loadSettings();
        const QString stored = storedSettings().value(QStringLiteral("Password"));
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        // Letter case and blanks are ignored here too, so the clear text was normalised like a
        // password given to hashStartupPassword.
        QVERIFY(startupPasswordMatches(stored, QStringLiteral("LETMEIN ")));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
