#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The one rule for every file the program writes for the user (an export, a PDF, a backup):
// the data and config folders' own files are never written over, not even through a link or
// a second name of the same file; a read-only file is refused, never replaced; a symbolic
// link is written through, so the file it names is replaced and the link stays. The new
// content is written beside the file under a temporary name that a later write into that
// folder recognises and removes, then renamed over it: a failure or a kill leaves the
// previous file whole. A new file gets the user's umask, a replaced one keeps its mode.
namespace corvalle {

// The folders whose own files are never a write target.
struct OwnFolders {
    QString data;
    QString config;
    QString defaultData; // the folder used without --data-dir: its files stay too

    // The installed store's data folder (else the default one), the config folder and the
    // default data folder.
    static OwnFolders current();
};

// The file a write to `target` replaces: where its symbolic links lead, as an absolute path
// (the target itself when it is no link). Relative names count from the current folder.
QString writtenPath(const QString& target);

// Why the file `target` may not be written, blank when it may.
QString refusalOf(const QString& target, const OwnFolders& own = OwnFolders::current());
// Why `folder` may not be made or filled (with a backup), blank when it may.
QString refusalOfFolder(const QString& folder, const OwnFolders& own = OwnFolders::current());

// Removes the temporary files that writes into `folder` left behind when they were killed
// (those of processes still running are kept).
void removeLeftoverParts(const QString& folder);

// A file being written for `target` under the rule above.
class TargetFile {
public:
    explicit TargetFile(QString target);
    ~TargetFile(); // removes the temporary file unless committed
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    const QString& target() const { return target_; }
    // Checks the target and creates the temporary file beside the file it replaces, first
    // removing the leftovers of killed writes there unless `removeLeftovers` is false (the
    // caller has done so for that folder); false with errorText() when the target is
    // refused or the file cannot be made.
    bool open(bool removeLeftovers = true);
    // The folder the temporary file is made in (the replaced file's, links followed).
    QString folder() const;
    // The temporary file, open for writing (unbuffered) between open() and finish().
    QFile& file() { return file_; }
    // Flushes the temporary file to disk and closes it (it waits there for commit()).
    bool finish();
    // Finishes the temporary file, gives it its mode and renames it over the file.
    bool commit();
    // Removes the temporary file.
    void discard();
    const QString& errorText() const { return error_; }
    // Whether open() failed because the rule refuses the target (errorText() names it).
    bool refused() const { return refused_; }

private:
    QString target_;
    QString written_; // the file replaced, links followed
    QString part_;    // the temporary file
    QFile file_;
    QString error_;
    bool committed_ = false;
    bool refused_ = false;
};

} // namespace corvalle
