#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/store_fixture.h"
#include "sync/sync_settings.h"
#include "sync/synchronize_window.h"

using namespace corvalle;

namespace {

QLineEdit* field(QWidget* window, const char* name)
{
    return window->findChild<QLineEdit*>(QLatin1String(name));
}

} // namespace

class TestSynchronizeWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The user types a folder and presses Synchronize Now: the file is written there, the
    // result is shown and the settings are kept, the password among them but never shown.
    void synchronizesWithATypedFolder()
    {
        StoreFixture f;
        f.addCategory("Daily");
        f.addLocation("https://news.example/", "Daily");
        QTemporaryDir shared;
        Synchronize window;
        window.show();
        QCOMPARE(field(&window, "fileName")->text(), QStringLiteral("bookmarks.xbel"));
        QCOMPARE(field(&window, "password")->echoMode(), QLineEdit::Password);
        QTest::keyClicks(field(&window, "address"), shared.path());
        QTest::keyClicks(field(&window, "password"), "unused");
        QTest::mouseClick(window.findChild<QPushButton*>("syncNow"), Qt::LeftButton);

        auto* result = window.findChild<QLabel*>("result");
        QTRY_COMPARE(result->text(), QStringLiteral("Synchronized: 1 added, 0 removed, 0 changed"));
        QVERIFY(QFile::exists(shared.filePath("bookmarks.xbel")));
        const SyncSettings kept = readSyncSettings();
        QCOMPARE(kept.address, shared.path());
        QCOMPARE(kept.password, QStringLiteral("unused"));
        QCOMPARE(kept.lastResult, result->text());
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void refusesAnUnencryptedAddress()
    {
        StoreFixture f;
        Synchronize window;
        window.show();
        QTest::keyClicks(field(&window, "address"), "http://cloud.example/dav/");
        QTest::mouseClick(window.findChild<QPushButton*>("syncNow"), Qt::LeftButton);
        QCOMPARE(f.prompter.shown.size(), 1);
        QVERIFY(f.prompter.shown[0].text.contains("unencrypted"));
        QCOMPARE(readSyncSettings().address, QString()); // nothing kept
    }
};

QTEST_MAIN(TestSynchronizeWindow)
#include "test_synchronize_window.moc"
