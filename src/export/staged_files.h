#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "data/write_target.h"
#include "export/line_sink.h"

// The files of one export run. Each is written under the write-target rule: to a temporary
// file beside its target, renamed over the target only when the whole run has been written,
// so a failure leaves every previous file as it was.
namespace corvalle {

class StagedFile : public LineSink {
public:
    StagedFile(QString target, bool byteOrderMark);
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const QString& target() const { return out_.target(); }
    QString errorText() const { return error_; }
    // Whether the target was refused by the rule (errorText() then names it).
    bool refused() const { return out_.refused(); }

    // Creates the temporary file; false, with errorText(), when it cannot be made.
    bool open(bool removeLeftovers = true);
    QString folder() const { return out_.folder(); }
    bool line(const QString& text) override;
    // Writes what is buffered; no line may follow.
    bool close();
    // Renames the finished temporary file over the target.
    bool commit();
    // Removes the temporary file.
    void discard();

private:
    bool flushBuffer();

    TargetFile out_;
    QByteArray buffer_;
    QString error_;
    bool closed_ = false;
    bool closedWhole_ = false; // everything written reached the temporary file
};

// How a failure of a file is worded: "Error opening " or "Error adding to ".
enum class FileStep { Opening, Adding };

class StagedFiles {
public:
    // A new file for `target`, opened; null when it could not be, the failure kept.
    StagedFile* create(const QString& target, bool byteOrderMark, FileStep failureStep);
    // Writes `text` as a line of `file`; false, the failure kept, when it could not be.
    bool write(StagedFile* file, const QString& text);
    // Keeps the failure of `file`: "Error adding to <target>: <error text>".
    void failed(const StagedFile& file, FileStep step);
    // Closes `file`; false when its last lines could not be written.
    bool close(StagedFile* file);
    // Closes every open file and renames them all over their targets; false on a failure.
    bool commitAll();
    void discardAll();

    // The message of the first failure, blank when none.
    const QString& failure() const { return failure_; }
    QStringList targets() const;

private:
    std::vector<std::unique_ptr<StagedFile>> files_;
    std::vector<bool> closed_;
    QStringList cleanedFolders_; // where the leftovers of killed exports have been removed
    QString failure_;
};

} // namespace corvalle
