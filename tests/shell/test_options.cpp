#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "data/start_up_check.h"
#include "data/window_positions.h"
#include "shell/frame.h"
#include "shell/setup.h"
#include "support/store_fixture.h"
#include "support/widget_with_text.h"
#include "widgets/get_password.h"

using namespace corvalle;

namespace {

void click(QAbstractButton* button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The Configuration table as name=value lines.
QStringList stored(StoreFixture& f)
{
    QStringList lines;
    f.store.configuration.open();
    auto cursor = f.store.configuration.read(ConfigurationTable::KeyDataType);
    ConfigurationRecord r;
    while (cursor.next(r))
        lines << r.dataType.clippedText() + '=' + r.dataValue.clippedText();
    return lines;
}

QString valueOf(StoreFixture& f, const QString& name)
{
    for (const QString& line : stored(f))
        if (line.startsWith(name + '='))
            return line.mid(name.size() + 1);
    return {};
}

// Whether the data file opens with the owner password on a connection of its own.
bool opensWithOwnerKey(const QString& folder)
{
    Database database(folder, ownerPassword());
    QString error;
    return database.attach(urlDataFile, &error) == NoError;
}

// Answers the next modal window as a user: types `typed`, then presses OK or Cancel.
void answerModal(const QString& typed, bool ok)
{
    QTimer::singleShot(0, [typed, ok] {
        QWidget* window = QApplication::activeModalWidget();
        QVERIFY(window);
        QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("password")), typed);
        click(widgetWithText<QPushButton>(window, ok ? "&OK" : "Cancel"));
    });
}

} // namespace

class TestOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void showsEveryControlWithItsTextAndTip();
    void cancelPutsBackTheValuesAndWritesNothing();
    void okSavesTheValuesAndRestrictsTheDataFile();
    void showsAndKeepsWhatAnotherProgramStored();
    void untickingKeepsTheHashAndUnlocksTheFile();
    void tickingAgainWithoutThePasswordAsksForIt();
    void entriesTakeNoThirtyThirdCharacter();
    void passwordEntryFollowsTheRestriction();
    void securityCheck_data();
    void securityCheck();
    void startUpCheck_data();
    void startUpCheck();

private:
    std::unique_ptr<StoreFixture> f_;
};

void TestOptions::init()
{
    f_.reset(); // the store it installed goes before the next is installed
    f_ = std::make_unique<StoreFixture>();
    PositionStore::open(f_->folders.dataFile(QStringLiteral("POSITION.INI")));
    StartupSettings::current() = StartupSettings();
    loadSettings();
}

void TestOptions::showsEveryControlWithItsTextAndTip()
{
    Setup window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(window.findChild<QTabWidget*>()->tabText(0), QStringLiteral("General"));
    QVERIFY(widgetWithText<QCheckBox>(&window, "Do not place in tray when minimized "));
    QCOMPARE(widgetWithText<QCheckBox>(&window, "Restrict using password")->toolTip(),
             QStringLiteral("Restrict access with password protection"));
    QVERIFY(widgetWithText<QLabel>(&window, "Password:"));
    auto* password = window.findChild<QLineEdit*>(QStringLiteral("password"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->toolTip(), QStringLiteral("Password"));
    for (const char* choice : {"Start URL", "Edit Record", "Location", "Category"})
        QVERIFY2(widgetWithText<QRadioButton>(&window, choice), choice);
    QVERIFY(widgetWithText<QRadioButton>(&window, "Start URL")->isChecked());
    QVERIFY(widgetWithText<QRadioButton>(&window, "Location")->isChecked());
    QVERIFY(widgetWithText<QPushButton>(&window, "&OK"));
    QVERIFY(widgetWithText<QPushButton>(&window, "Cancel"));
}

void TestOptions::cancelPutsBackTheValuesAndWritesNothing()
{
    const QStringList before = stored(*f_);
    Setup window;
    window.show();
    click(widgetWithText<QRadioButton>(&window, "Edit Record"));
    // Bound to the settings: the change holds before OK.
    QCOMPARE(StartupSettings::current().doubleClickAction, QStringLiteral("Edit Record"));
    click(widgetWithText<QCheckBox>(&window, "Restrict using password"));
    click(widgetWithText<QCheckBox>(&window, "Do not place in tray when minimized "));
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("password")), "secret");
    click(widgetWithText<QPushButton>(&window, "Cancel"));

    QVERIFY(!window.isVisible());
    const StartupSettings& s = StartupSettings::current();
    QCOMPARE(s.doubleClickAction, QStringLiteral("Start URL"));
    QCOMPARE(s.secure, quint8(0));
    QCOMPARE(s.noTray, 0);
    QVERIFY(s.password.isEmpty());
    QCOMPARE(stored(*f_), before);
    QVERIFY(opensWithOwnerKey(f_->folders.data()));
}

void TestOptions::okSavesTheValuesAndRestrictsTheDataFile()
{
    Setup window;
    window.show();
    click(widgetWithText<QCheckBox>(&window, "Do not place in tray when minimized "));
    click(widgetWithText<QRadioButton>(&window, "Category"));
    click(widgetWithText<QRadioButton>(&window, "Edit Record"));
    click(widgetWithText<QCheckBox>(&window, "Restrict using password"));
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("password")), "Secret ");
    click(widgetWithText<QPushButton>(&window, "&OK"));

    QVERIFY(!window.isVisible());
    QVERIFY(f_->prompter.shown.isEmpty());
    QCOMPARE(valueOf(*f_, "NoTray"), QStringLiteral("1"));
    QCOMPARE(valueOf(*f_, "Secure"), QStringLiteral("1"));
    QCOMPARE(valueOf(*f_, "StartupBrowse"), QStringLiteral("Category"));
    QCOMPARE(valueOf(*f_, "DoubleClickAction"), QStringLiteral("Edit Record"));
    const QString hash = valueOf(*f_, "Password");
    QVERIFY(hash.startsWith("$argon2"));
    QVERIFY(startupPasswordMatches(hash, "SECRET"));
    QVERIFY(!opensWithOwnerKey(f_->folders.data()));

    // The next start asks, and opens the file with what was typed.
    f_->store.closeAll();
    DataStore next(f_->folders.data());
    QString error;
    answerModal(QStringLiteral("secret"), true);
    QCOMPARE(openDataFile(
                 next.database(), [] { return GetPassword::ask(); }, &error),
             DataFileOpen::Opened);

    // Reopened, the entry is blank again.
    DataStore::install(&next);
    loadSettings();
    Setup again;
    QVERIFY(again.findChild<QLineEdit*>(QStringLiteral("password"))->text().isEmpty());
    QVERIFY(widgetWithText<QCheckBox>(&again, "Restrict using password")->isChecked());
    DataStore::install(&f_->store);
}

// corvalle-cli changed a setting while the program ran: Options shows the stored value, and
// its OK does not put back the one the program read at its start.
void TestOptions::showsAndKeepsWhatAnotherProgramStored()
{
    QVERIFY(putSetting(QStringLiteral("Edit Record"), QStringLiteral("DoubleClickAction")));
    QVERIFY(putSetting(QStringLiteral("1"), QStringLiteral("NoTray")));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        QVERIFY(window);
        shown =
            widgetWithText<QRadioButton>(window, "Edit Record")->isChecked() &&
            widgetWithText<QCheckBox>(window, "Do not place in tray when minimized ")->isChecked();
        click(widgetWithText<QPushButton>(window, "&OK"));
    });
    Setup::run(nullptr);
    QVERIFY(shown);
    QCOMPARE(valueOf(*f_, "DoubleClickAction"), QStringLiteral("Edit Record"));
    QCOMPARE(valueOf(*f_, "NoTray"), QStringLiteral("1"));
}

void TestOptions::untickingKeepsTheHashAndUnlocksTheFile()
{
    StartupSettings s = StartupSettings::current();
    s.secure = 1;
    s.password = hashStartupPassword(QStringLiteral("secret"));
    StartupSettings::current() = s;
    saveSettings();
    QVERIFY(f_->store.database().rekey(
        filePasswordKey(f_->store.database(), QStringLiteral("secret")), nullptr));

    Setup window;
    window.show();
    click(widgetWithText<QCheckBox>(&window, "Restrict using password"));
    click(widgetWithText<QPushButton>(&window, "&OK"));

    QCOMPARE(valueOf(*f_, "Secure"), QStringLiteral("0"));
    QCOMPARE(valueOf(*f_, "Password"), s.password);
    QVERIFY(opensWithOwnerKey(f_->folders.data()));
    // Unticked, the start asks for nothing.
    QVERIFY(passesStartupCheck(f_->store.database(), StartupSettings::current(),
                               [] { return std::optional<QString>(); }));
}

void TestOptions::tickingAgainWithoutThePasswordAsksForIt()
{
    StartupSettings::current().password = hashStartupPassword(QStringLiteral("secret"));
    saveSettings();
    Setup window;
    window.show();
    click(widgetWithText<QCheckBox>(&window, "Restrict using password"));
    click(widgetWithText<QPushButton>(&window, "&OK"));

    QVERIFY(window.isVisible());
    QCOMPARE(f_->prompter.shown.size(), 1);
    QCOMPARE(f_->prompter.shown[0].text,
             QStringLiteral("Type the password in again to restrict access with it."));
    QCOMPARE(valueOf(*f_, "Secure"), QStringLiteral("0"));

    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("password")), "secret");
    click(widgetWithText<QPushButton>(&window, "&OK"));
    QVERIFY(!window.isVisible());
    QCOMPARE(valueOf(*f_, "Secure"), QStringLiteral("1"));
    QVERIFY(!opensWithOwnerKey(f_->folders.data()));
}

void TestOptions::entriesTakeNoThirtyThirdCharacter()
{
    const QString typed = QString(32, 'a') + 'b';
    Setup options;
    options.show();
    click(widgetWithText<QCheckBox>(&options, "Restrict using password"));
    auto* entry = options.findChild<QLineEdit*>(QStringLiteral("password"));
    QTest::keyClicks(entry, typed);
    QCOMPARE(entry->text(), QString(32, 'a'));

    answerModal(typed, true);
    QCOMPARE(GetPassword::ask(), std::optional<QString>(QString(32, 'a')));
}

// The entry takes a password only while the restriction is ticked; what was typed before
// it was unticked again is not stored.
void TestOptions::passwordEntryFollowsTheRestriction()
{
    Setup window;
    window.show();
    auto* entry = window.findChild<QLineEdit*>(QStringLiteral("password"));
    auto* restrict = widgetWithText<QCheckBox>(&window, "Restrict using password");
    QVERIFY(!entry->isEnabled());
    QVERIFY(!widgetWithText<QLabel>(&window, "Password:")->isEnabled());
    click(restrict);
    QVERIFY(entry->isEnabled());
    QTest::keyClicks(entry, "secret");
    click(restrict);
    QVERIFY(!entry->isEnabled());
    click(widgetWithText<QPushButton>(&window, "&OK"));
    QVERIFY(!window.isVisible());
    QCOMPARE(valueOf(*f_, "Secure"), QStringLiteral("0"));
    QCOMPARE(valueOf(*f_, "Password"), QString());
}

void TestOptions::securityCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::newRow("typed and OK") << "My Secret" << true;
    QTest::newRow("nothing and OK") << "" << true;
    QTest::newRow("typed and Cancel") << "My Secret" << false;
}

void TestOptions::securityCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QString title;
    QString prompt;
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        title = window->windowTitle();
        prompt = window->findChild<QLabel*>()->text();
    });
    answerModal(typed, ok);
    const std::optional<QString> result = GetPassword::ask();
    QCOMPARE(title, QStringLiteral("Security Check"));
    QCOMPARE(prompt, QStringLiteral("Confirm Password:"));
    QCOMPARE(result, ok ? std::optional<QString>(typed) : std::nullopt);
}

// The frame's check where the file is not keyed with the password (a re-key that failed).
void TestOptions::startUpCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("passes");
    QTest::newRow("right") << "Secret" << true << true;
    QTest::newRow("other case and blanks") << "  SECRET " << true << true;
    QTest::newRow("wrong") << "Secrets" << true << false;
    QTest::newRow("cancelled") << "Secret" << false << false;
    QTest::newRow("the old cancel text") << "**Cancelled**" << true << false;
}

void TestOptions::startUpCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(bool, passes);
    StartupSettings::current().secure = 1;
    StartupSettings::current().password = hashStartupPassword(QStringLiteral("secret"));
    saveSettings();
    Main frame;
    answerModal(typed, ok);
    QCOMPARE(frame.passesStartupCheck(), passes);
    QVERIFY(f_->prompter.shown.isEmpty());
}

QTEST_MAIN(TestOptions)
#include "test_options.moc"
