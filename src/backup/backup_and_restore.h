#pragma once

#include <functional>

#include <QDialog>

class QLineEdit;

// "Backup and Restore": backs the data files and settings up into a dated folder while the
// program stays open, and restores such a folder after closing the program's windows.
namespace corvalle {

class BackupAndRestore : public QDialog {
    Q_OBJECT
public:
    static constexpr char procedure[] = "BackupAndRestore";

    // `closeWindows` closes every window that uses the tables before a restore; false when
    // one stays open.
    explicit BackupAndRestore(std::function<bool()> closeWindows, QWidget* parent = nullptr);

    // Whether the restored files could not be opened again (a wrong or cancelled password):
    // the program is to end.
    bool endsProgram() const { return endsProgram_; }

private:
    void backUpNow();
    void restoreNow();

    std::function<bool()> closeWindows_;
    QLineEdit* backupFolder_;
    QLineEdit* restoreFolder_;
    bool endsProgram_ = false;
};

} // namespace corvalle
