/*
 * Builds the dialog and runs its two actions, leaving the file work to backUp and restoreBackup
 * and showing results through the current Prompter. backUpNow backs up the current store and
 * offers the new folder for a restore. restoreNow checks the backup, asks, has the program's
 * windows closed, restores and opens the data files again, in that order, so that a damaged backup
 * is found before any window closes. If the files do not open again, endsProgram_ is set and the
 * dialog closes for its caller to act on it.
 */
#include "backup/backup_and_restore.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "backup/back_up.h"
#include "backup/backup_manifest.h"
#include "backup/restore_backup.h"
#include "data/prompter.h"
#include "data/store.h"
#include "data/user_folders.h"
#include "data/write_target.h"
#include "widgets/get_password.h"
#include "widgets/wait_cursor.h"

namespace corvalle {
namespace {

const QString caption = QStringLiteral("Backup and Restore");

// A folder entry with its "Browse..." button (each row's with an access key of its own) and
// the button that acts on it.
QGroupBox* folderRow(const QString& title, QLineEdit* entry, const QString& browseText,
                     QPushButton* action, QWidget* parent)
{
    auto* group = new QGroupBox(title);
    auto* browse = new QPushButton(browseText);
    QObject::connect(browse, &QPushButton::clicked, parent, [entry, parent, title] {
        // Both rows use the same kind, so a folder chosen in one is where the other's picker
        // starts next, unless its entry holds a usable folder.
        const QString kind = QStringLiteral("Backup");
        const QString typed = QDir::fromNativeSeparators(entry->text().trimmed());
        const QString start =
            QFileInfo(typed).isDir() && refusalOfFolder(typed).isEmpty() ? typed : userFolder(kind);
        const QString chosen = QFileDialog::getExistingDirectory(parent, title, start);
        // A cancelled picker returns an empty string; the entry and the remembered folder then
        // stay as they are.
        if (chosen.isEmpty())
            return;
        entry->setText(QDir::toNativeSeparators(chosen));
        rememberUserFolder(kind, chosen, true);
    });
    auto* layout = new QGridLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("Folder:")), 0, 0);
    // The layout makes the group the parent of the entry and both buttons, which were created
    // without one, so they are deleted with the dialog.
    layout->addWidget(entry, 0, 1);
    layout->addWidget(browse, 0, 2);
    layout->addWidget(action, 1, 2);
    return group;
}

QString folderIn(const QLineEdit* entry)
{
    // The entries show native separators, while the backup functions join paths with a forward
    // slash. Blanks alone give an empty string, at which both actions stop without a message.
    return QDir::fromNativeSeparators(entry->text().trimmed());
}

} // namespace

// The backup entry starts with a dated folder that is still free, the restore entry empty.
// `closeWindows` must hold a function, as restoreNow calls it without testing it.
BackupAndRestore::BackupAndRestore(std::function<bool()> closeWindows, QWidget* parent)
    : QDialog(parent)
    , closeWindows_(std::move(closeWindows))
    , backupFolder_(new QLineEdit(QDir::toNativeSeparators(defaultBackupFolder())))
    , restoreFolder_(new QLineEdit)
{
    setWindowTitle(caption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    backupFolder_->setObjectName(QStringLiteral("backupFolder"));
    restoreFolder_->setObjectName(QStringLiteral("restoreFolder"));
    auto* backUpButton = new QPushButton(QStringLiteral("&Back up"));
    auto* restoreButton = new QPushButton(QStringLiteral("R&estore"));
    backUpButton->setToolTip(QStringLiteral("Copy the data files and settings into the folder"));
    restoreButton->setToolTip(
        QStringLiteral("Replace the data files and settings with the backup in the folder"));
    connect(backUpButton, &QPushButton::clicked, this, &BackupAndRestore::backUpNow);
    connect(restoreButton, &QPushButton::clicked, this, &BackupAndRestore::restoreNow);
    auto* close = new QDialogButtonBox;
    // With RejectRole the button arrives at rejected(), so it ends the dialog the way the Escape
    // key does.
    close->addButton(QStringLiteral("Cl&ose"), QDialogButtonBox::RejectRole);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderRow(QStringLiteral("Back up into a new folder"), backupFolder_,
                                QStringLiteral("B&rowse..."), backUpButton, this));
    layout->addWidget(folderRow(QStringLiteral("Restore from a backup folder"), restoreFolder_,
                                QStringLiteral("Brow&se..."), restoreButton, this));
    layout->addWidget(close);
    resize(520, sizeHint().height());
}

void BackupAndRestore::backUpNow()
{
    const QString folder = folderIn(backupFolder_);
    if (folder.isEmpty())
        return;
    QString error;
    bool done;
    {
        // The block takes the wait cursor away before a message appears.
        const WaitCursor busy;
        done = backUp(DataStore::current(), folder, &error);
    }
    if (!done) {
        Prompter::current().show(error, caption, PromptIcon::Error);
        return;
    }
    Prompter::current().show(
        QStringLiteral("The backup is in %1.").arg(QDir::toNativeSeparators(folder)), caption);
    // The folder just filled is no longer empty and would be refused for another backup, so it
    // moves to the restore entry and a fresh default takes its place.
    restoreFolder_->setText(QDir::toNativeSeparators(folder));
    backupFolder_->setText(QDir::toNativeSeparators(defaultBackupFolder()));
}

void BackupAndRestore::restoreNow()
{
    const QString folder = folderIn(restoreFolder_);
    if (folder.isEmpty())
        return;
    BackupManifest manifest;
    QString error;
    bool whole;
    {
        const WaitCursor busy;
        // read compares names and sizes, which is quick; backupFilesMatch then reads the files
        // through to compare their recorded sums. The second runs only if the first succeeds, and
        // either one puts its reason in `error`.
        whole = BackupManifest::read(folder, &manifest, &error) &&
                backupFilesMatch(folder, manifest, &error);
    }
    if (!whole) {
        Prompter::current().show(error, caption, PromptIcon::Error);
        return;
    }
    if (!Prompter::current().confirm(
            QStringLiteral("Replace the data files and settings with the backup in %1? The "
                           "open windows are closed and the current files are moved aside "
                           "first.")
                .arg(QDir::toNativeSeparators(folder)),
            caption))
        return;
    // A window that stays open may still be using the tables, so the restore ends here with no
    // file touched.
    if (!closeWindows_())
        return;
    DataStore& store = DataStore::current();
    QString aside;
    bool done;
    {
        const WaitCursor busy;
        done =
            restoreBackup(store, folder, &aside, &error, [this] { return GetPassword::ask(this); });
    }
    // Runs after a failed restore as well, because restoreBackup closes the data files before it
    // starts on its copy and the program needs them to go on. That is why `done` is looked at only
    // afterwards.
    if (!reopenAfterRestore(store, [this] { return GetPassword::ask(this); })) {
        endsProgram_ = true;
        reject();
        return;
    }
    if (!done) {
        Prompter::current().show(error, caption, PromptIcon::Error);
        return;
    }
    // `aside` is filled in only by a completed swap, so it is used on this path alone.
    Prompter::current().show(QStringLiteral("The backup has been restored. The files it "
                                            "replaced are in %1.")
                                 .arg(QDir::toNativeSeparators(aside)),
                             caption);
}

} // namespace corvalle
