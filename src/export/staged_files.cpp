#include "export/staged_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corvalle {
namespace {

// The buffer is flushed once it reaches this size, so it can pass the limit by the length of one
// line.
constexpr qsizetype bufferLimit = 256 * 1024;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

StagedFile::StagedFile(QString target, bool byteOrderMark)
    : out_(std::move(target))
{
    buffer_.reserve(bufferLimit + 4096);
    if (byteOrderMark)
        buffer_ = QByteArrayLiteral("\xEF\xBB\xBF");
}

bool StagedFile::open(bool removeLeftovers)
{
    const bool opened = out_.open(removeLeftovers);
    if (!opened)
        error_ = out_.errorText();
    return opened;
}

bool StagedFile::line(const QString& text)
{
    const QChar* chars = text.constData();
    // Trailing blanks are passed over four at a time: a fixed-column line can end in hundreds.
    constexpr quint64 fourBlanks = 0x0020'0020'0020'0020;
    qsizetype end = text.size();
    for (quint64 units; end >= 4; end -= 4) {
        // Four 16-bit characters fill the 8 bytes of `units`. Copying them avoids an unaligned
        // read, and as the four are equal the comparison holds in either byte order.
        std::memcpy(&units, chars + end - 4, sizeof units);
        if (units != fourBlanks)
            break;
    }
    // Takes off the up to three blanks left after the steps of four: with "ab" and six blanks, one
    // step leaves "ab" and two blanks, and this loop leaves "ab".
    while (end > 0 && chars[end - 1] == QLatin1Char(' '))
        --end;
    const bool ascii = std::all_of(chars, chars + end, [](QChar c) { return c.unicode() < 0x80; });
    // Most lines are plain ASCII: their bytes go straight into the buffer, without the
    // intermediate strings of a general conversion.
    if (ascii) {
        const qsizetype at = buffer_.size();
        // The 2 is for the line end: "ab" adds 4 bytes, and an empty line adds 2.
        buffer_.resize(at + end + 2);
        char* out = buffer_.data() + at;
        for (qsizetype i = 0; i < end; ++i)
            out[i] = static_cast<char>(chars[i].unicode());
        out[end] = '\r';
        out[end + 1] = '\n';
    } else {
        buffer_ += QStringView(text).left(end).toUtf8();
        buffer_ += "\r\n";
    }
    return buffer_.size() < bufferLimit || flushBuffer();
}

bool StagedFile::flushBuffer()
{
    if (!out_.file().isOpen()) {
        error_ = QStringLiteral("the file is closed");
        return false;
    }
    // A short write is tried again, so that a full disk reports itself by its error.
    qsizetype written = 0;
    while (written < buffer_.size()) {
        errno = 0;
        const qint64 n = out_.file().write(buffer_.constData() + written, buffer_.size() - written);
        if (n <= 0) {
            error_ = errno ? systemError() : out_.file().errorString();
            return false;
        }
        written += n;
    }
    // Keeps the buffer's memory for the next lines.
    buffer_.resize(0);
    return true;
}

bool StagedFile::close()
{
    if (!closed_) {
        closed_ = true;
        closedWhole_ = flushBuffer() && out_.finish();
        if (!closedWhole_ && error_.isEmpty())
            error_ = out_.errorText();
    }
    return closedWhole_;
}

bool StagedFile::commit()
{
    if (!close() || !out_.commit()) {
        if (error_.isEmpty())
            error_ = out_.errorText();
        return false;
    }
    return true;
}

void StagedFile::discard()
{
    out_.discard();
}

StagedFile* StagedFiles::create(const QString& target, bool byteOrderMark, FileStep failureStep)
{
    auto file = std::make_unique<StagedFile>(target, byteOrderMark);
    // A frame export's pages share a folder: it is cleaned once.
    const QString folder = file->folder();
    const bool firstInFolder = !cleanedFolders_.contains(folder);
    if (firstInFolder)
        cleanedFolders_ << folder;
    if (!file->open(firstInFolder)) {
        failed(*file, failureStep);
        return nullptr;
    }
    files_.push_back(std::move(file));
    closed_.push_back(false);
    return files_.back().get();
}

bool StagedFiles::write(StagedFile* file, const QString& text)
{
    if (file->line(text))
        return true;
    failed(*file, FileStep::Adding);
    return false;
}

void StagedFiles::failed(const StagedFile& file, FileStep step)
{
    if (!failure_.isEmpty())
        return;
    // A target the rule refuses is named in the refusal itself.
    if (file.refused()) {
        failure_ = file.errorText();
        return;
    }
    failure_ = (step == FileStep::Opening ? QLatin1String("Error opening ")
                                          : QLatin1String("Error adding to ")) +
               file.target() + QLatin1String(": ") + file.errorText();
}

bool StagedFiles::close(StagedFile* file)
{
    for (size_t i = 0; i < files_.size(); ++i) {
        // A file closed earlier is passed over and the result is true, so commitAll() may call
        // this for files a writer has already closed.
        if (files_[i].get() != file || closed_[i])
            continue;
        closed_[i] = true;
        if (!file->close()) {
            failed(*file, FileStep::Adding);
            return false;
        }
    }
    return true;
}

bool StagedFiles::commitAll()
{
    for (auto& file : files_)
        if (!close(file.get()))
            return false;
    // The file named first (a frame export's index) is renamed last, so that it never
    // points at pages still old or missing.
    for (size_t i = 1; i <= files_.size(); ++i) {
        StagedFile& file = *files_[i % files_.size()];
        if (!file.commit()) {
            failed(file, FileStep::Adding);
            return false;
        }
    }
    return true;
}

void StagedFiles::discardAll()
{
    // Destroying the files removes the temporary ones not yet renamed. `failure_` is kept, so the
    // message can still be shown afterwards.
    files_.clear();
    closed_.clear();
}

QStringList StagedFiles::targets() const
{
    QStringList names;
    for (const auto& file : files_)
        names << file->target();
    return names;
}

} // namespace corvalle
