#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/access_keys.h"
#include "support/store_fixture.h"
#include "sync/sync_settings.h"
#include "sync/synchronize_window.h"
#include "widgets/single_instance.h"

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

    // Every access key is the window's own: none twice, none that opens a menu of the frame.
    void accessKeysAreItsOwn()
    {
        StoreFixture f;
        Synchronize window;
        window.show();
        const QStringList keys = access_keys::keysOf(&window);
        QVERIFY(keys.contains(QStringLiteral("n"))); // Synchronize Now
        QCOMPARE(access_keys::clashes(keys, true), QStringList());
    }

    // A result longer than a line shows whole: the window grows for it, as it is opened in
    // the frame. Esc closes the window like the frame's other tool windows.
    void aLongResultShowsWholeAndEscCloses()
    {
        StoreFixture f;
        QMainWindow frame;
        auto* area = new QMdiArea;
        frame.setCentralWidget(area);
        frame.resize(900, 700);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QPointer<Synchronize> window = new Synchronize;
        showChildWindow(area, window);
        const QString missing = QStringLiteral("/nonexistent/") + QString(60, QLatin1Char('f'));
        QTest::keyClicks(field(window, "address"), missing);
        QTest::mouseClick(window->findChild<QPushButton*>("syncNow"), Qt::LeftButton);

        auto* result = window->findChild<QLabel*>("result");
        QTRY_VERIFY(result->text().contains(QLatin1String("does not exist")));
        QTRY_VERIFY2(result->height() >= result->heightForWidth(result->width()),
                     qPrintable(QStringLiteral("%1 of %2 pixels shown")
                                    .arg(result->height())
                                    .arg(result->heightForWidth(result->width()))));

        QLineEdit* address = field(window, "address");
        address->setFocus();
        QTRY_VERIFY(address->hasFocus());
        QTest::keyClick(address, Qt::Key_Escape);
        QTRY_VERIFY(window.isNull());
    }
};

QTEST_MAIN(TestSynchronizeWindow)
#include "test_synchronize_window.moc"
