/*
 * Drives the backup and restore window through its fields and buttons, found by object name and
 * caption, over a store in a test folder. Prompts go to the fixture's scripted prompter: they pile
 * up in one list for the whole test, so their positions matter, and an answer is queued before the
 * click that asks for it. The callback given to the window stands for closing the program's other
 * windows, and counting its calls shows whether a restore got that far.
 */
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "backup/backup_and_restore.h"
#include "data/window_positions.h"
#include "support/access_keys.h"
#include "support/store_fixture.h"
#include "support/widget_with_text.h"

using namespace corvalle;

namespace {

// The entry must be the object name of a line edit inside the window, as the pointer found is used
// at once.
void type(QWidget* window, const char* entry, const QString& text)
{
    auto* edit = window->findChild<QLineEdit*>(QLatin1String(entry));
    // Key clicks add to the text already there, so the field is emptied first.
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestBackupAndRestoreWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Back up, change, restore: as the user does it, with the program open throughout.
    void backsUpAndRestoresAfterTheConfirmation()
    {
        StoreFixture f;
        PositionStore::open(f.folders.dataFile("POSITION.INI"));
        f.addCategory("News");
        QTemporaryDir target;
        const QString folder = target.path() + "/2026-05-06-0708";
        int windowsClosed = 0;
        // Counts the call and returns true from the first one on, which tells the window that the
        // others have closed.
        BackupAndRestore window([&] { return ++windowsClosed > 0; });
        window.show();

        type(&window, "backupFolder", folder);
        QTest::mouseClick(widgetWithText<QPushButton>(&window, "&Back up"), Qt::LeftButton);
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].text, "The backup is in " + folder + ".");
        // The backup puts its folder into the restore field, so the restore clicks below need no
        // typing.
        QCOMPARE(window.findChild<QLineEdit*>("restoreFolder")->text(), folder);
        // Added after the backup, so the record count tells the states apart: 2 for the current
        // files, 1 for the backup.
        f.addCategory("Tools");

        // Declined: nothing happens.
        f.prompter.answers.enqueue(No);
        QTest::mouseClick(widgetWithText<QPushButton>(&window, "R&estore"), Qt::LeftButton);
        QCOMPARE(f.prompter.shown.size(), 2);
        QCOMPARE(f.prompter.shown[1].icon, PromptIcon::Question);
        QCOMPARE(f.prompter.shown[1].defaultButton, No);
        QCOMPARE(windowsClosed, 0);
        QCOMPARE(f.store.categories.records(), 2);

        f.prompter.answers.enqueue(Yes);
        QTest::mouseClick(widgetWithText<QPushButton>(&window, "R&estore"), Qt::LeftButton);
        QCOMPARE(windowsClosed, 1);
        QVERIFY2(f.prompter.shown.last().text.startsWith("The backup has been restored."),
                 qPrintable(f.prompter.shown.last().text));
        // The table is opened again before it is counted; the one record left is News.
        QCOMPARE(f.store.categories.open(), NoError);
        QCOMPARE(f.store.categories.records(), 1);
        QVERIFY(!window.endsProgram());
    }

    // Each button's access key is its own: Alt+letter presses it instead of only moving
    // between two buttons that share the letter.
    void accessKeysAreEachButtonsOwn()
    {
        StoreFixture f;
        BackupAndRestore window([] { return true; });
        window.show();
        const QStringList keys = access_keys::keysOf(&window);
        // Without this count, an empty list of keys would pass the check for clashes.
        QCOMPARE(keys.size(), 5);
        QCOMPARE(access_keys::clashes(keys, false), QStringList());
    }

    // A backup whose files differ from what it recorded is refused before the question,
    // so the open windows stay open.
    void aDamagedBackupIsRefusedBeforeTheWindowsClose()
    {
        StoreFixture f;
        f.addCategory("News");
        QTemporaryDir target;
        const QString folder = target.path() + "/backup";
        int windowsClosed = 0;
        BackupAndRestore window([&] { return ++windowsClosed > 0; });
        window.show();
        type(&window, "backupFolder", folder);
        QTest::mouseClick(widgetWithText<QPushButton>(&window, "&Back up"), Qt::LeftButton);
        QFile file(folder + "/data/URL_C.TPS");
        // ReadWrite keeps the file's contents, where WriteOnly alone would empty it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        // peek leaves the position where it is, so the write below replaces this same byte and the
        // size stays the same.
        const char byte = file.peek(1).at(0);
        // XOR with a value other than zero changes whatever byte is there: 0x41 becomes 0x14, and
        // 0x00 becomes 0x55.
        file.write(QByteArray(1, char(byte ^ 0x55)));
        file.close();

        QTest::mouseClick(widgetWithText<QPushButton>(&window, "R&estore"), Qt::LeftButton);
        // The backup's own message is the first, the refusal the second.
        QCOMPARE(f.prompter.shown.size(), 2);
        QCOMPARE(f.prompter.shown[1].icon, PromptIcon::Error);
        QCOMPARE(f.prompter.shown[1].text,
                 folder + " cannot be restored: URL_C.TPS is damaged (it differs from what "
                          "the backup recorded). The current files are as they were.");
        QCOMPARE(windowsClosed, 0);
        QCOMPARE(f.store.categories.records(), 1);
    }

    void aFolderThatIsNotABackupIsRefusedWithoutAQuestion()
    {
        StoreFixture f;
        QTemporaryDir target;
        BackupAndRestore window([] { return true; });
        window.show();
        // The folder exists but is empty, so the refusal is about its contents and not a missing
        // path.
        type(&window, "restoreFolder", target.path());
        QTest::mouseClick(widgetWithText<QPushButton>(&window, "R&estore"), Qt::LeftButton);
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].icon, PromptIcon::Error);
        QCOMPARE(f.prompter.shown[0].text, target.path() + " is not a Corvalle backup: it holds no "
                                                           "CORVALLE-BACKUP.INI.");
        QCOMPARE(f.store.configuration.open(), NoError);
    }
};

QTEST_MAIN(TestBackupAndRestoreWindow)
#include "test_backup_and_restore_window.moc"
