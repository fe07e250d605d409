/*
 * Writes a user's file through a part file in the same folder, which replaces the target only when
 * complete. TargetFile::open() asks refusalOf() first, so that the program's own files and
 * read-only ones are left alone, then creates the part; commit() syncs it and renames it into
 * place. Without a commit, the destructor removes the part. Parts left by processes that have
 * ended are recognised by the process id in their name.
 */
#include "data/write_target.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "data/database.h"
#include "data/paths.h"
#include "data/store.h"

namespace corvalle {
namespace {

// What the engine keeps beside each data file.
constexpr const char* sideSuffixes[] = {"", "-journal", "-wal", "-shm", "-run", "-lock"};
constexpr int linkLimit = 40; // as the system itself follows links

QStringList ownDataNames()
{
    QStringList names{QStringLiteral("POSITION.INI")};
    // The empty suffix stands for the data file itself.
    for (const DataFile* file : dataFolderFiles)
        for (const char* suffix : sideSuffixes)
            names << file->fileName + QLatin1String(suffix);
    return names;
}

QStringList ownConfigNames()
{
    return {QStringLiteral("CORVAL.INI"), QStringLiteral("WIN.INI"),
            QStringLiteral("registry.ini")};
}

QString canonicalFolder(const QString& folder)
{
    // canonicalFilePath() is empty for a folder that does not exist; the cleaned absolute path
    // then stands in, so comparisons still work.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

// Call this directly after the failing call, before anything else can change errno.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `written` (links followed) is, or is another name of, one of `names` in `folder`.
bool isOwnFile(const QString& written, const struct stat* writtenStat, const QString& folder,
               const QStringList& names)
{
    // Names are compared first, in any case, which also covers an own file not yet created. Device
    // and inode then catch a hard link to an own file under an unrelated name.
    const QString own = canonicalFolder(folder);
    const QFileInfo info(written);
    if (info.absolutePath() == own && names.contains(info.fileName(), Qt::CaseInsensitive))
        return true;
    if (!writtenStat)
        return false;
    for (const QString& name : names) {
        struct stat ownStat;
        if (::stat(QFile::encodeName(own + QLatin1Char('/') + name).constData(), &ownStat) == 0 &&
            sameFile(ownStat, *writtenStat))
            return true;
    }
    return false;
}

bool isOwnFolder(const QString& folder, const OwnFolders& own)
{
    const QString canonical = canonicalFolder(folder);
    return canonical == canonicalFolder(own.data) || canonical == canonicalFolder(own.config) ||
           canonical == canonicalFolder(own.defaultData);
}

// Must agree with partName(). ".list.html~corvalle-4242-0a1b2c3d.part" matches and captures 4242,
// the writer's process id.
const QRegularExpression& partPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+~corvalle-(\\d+)-[0-9a-f]{8}\\.part$"));
    return pattern;
}

QString partName(const QString& written)
{
    const QFileInfo info(written);
    // The part lies beside the target because rename() cannot cross file systems. The number is
    // padded to eight digits for partPattern(), so 255 becomes 000000ff. The arg() calls apply to
    // the last literal alone, so a "%1" in the file name is left as it is.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral("~corvalle-%1-%2.part")
               .arg(::getpid())
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// Syncing the folder makes the rename itself last through a crash. Errors are ignored, as the file
// is already in place.
void syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

OwnFolders OwnFolders::current()
{
    // An installed store may lie outside the default data folder, so both are listed.
    return {DataStore::installedStore()
                ? QFileInfo(DataStore::dataFolderFile(urlDataFile.fileName)).absolutePath()
                : dataFolder(),
            configFolder(), dataFolder()};
}

QString writtenPath(const QString& target)
{
    QString path = QDir::cleanPath(QDir::current().absoluteFilePath(target));
    // Follows links of the file name itself, so that a commit replaces the file linked to and not
    // the link. Links among the folders are resolved by canonicalFolder().
    for (int i = 0; i < linkLimit && QFileInfo(path).isSymLink(); ++i)
        path = QFileInfo(path).symLinkTarget();
    const QFileInfo info(path);
    return canonicalFolder(info.absolutePath()) + QLatin1Char('/') + info.fileName();
}

QString refusalOf(const QString& target, const OwnFolders& own)
{
    const QString written = writtenPath(target);
    struct stat st;
    const bool exists = ::stat(QFile::encodeName(written).constData(), &st) == 0;
    if (isOwnFile(written, exists ? &st : nullptr, own.data, ownDataNames()) ||
        isOwnFile(written, exists ? &st : nullptr, own.defaultData, ownDataNames()) ||
        isOwnFile(written, exists ? &st : nullptr, own.config, ownConfigNames()))
        return QStringLiteral("%1 is one of Corvalle's own files; choose another name.")
            .arg(shown(target));
    if (!exists || !S_ISREG(st.st_mode))
        return {}; // a folder or a device: the write itself fails and says why
    // The owner may write a file without write permission; it is still meant to stay.
    if ((st.st_mode & 0222) == 0 || ::access(QFile::encodeName(written).constData(), W_OK) != 0)
        return QStringLiteral("%1 is read-only.").arg(shown(target));
    return {};
}

QString refusalOfFolder(const QString& folder, const OwnFolders& own)
{
    // Neither the own folders nor any folder inside them.
    for (QString path = QDir::cleanPath(QDir::current().absoluteFilePath(folder));;
         path = QFileInfo(path).absolutePath()) {
        if (QFileInfo(path).isDir() && isOwnFolder(path, own))
            return QStringLiteral("%1 is inside Corvalle's own folder; choose another folder.")
                .arg(shown(folder));
        if (QFileInfo(path).absolutePath() == path)
            return {};
    }
}

void removeLeftoverParts(const QString& folder)
{
    const QStringList parts = QDir(folder).entryList({QStringLiteral(".*~corvalle-*.part")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : parts) {
        const auto match = partPattern().match(name);
        if (!match.hasMatch())
            continue;
        const pid_t writer = static_cast<pid_t>(match.captured(1).toLongLong());
        // Signal 0 only asks whether the process exists. ESRCH alone proves it gone; another
        // error, such as EPERM for another user's process, keeps the file.
        if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH)
            QFile::remove(QDir(folder).filePath(name));
    }
}

TargetFile::TargetFile(QString target)
    : target_(std::move(target))
{
}

TargetFile::~TargetFile()
{
    if (!committed_)
        discard();
}

QString TargetFile::folder() const
{
    return QFileInfo(writtenPath(target_)).absolutePath();
}

bool TargetFile::open(bool removeLeftovers)
{
    error_ = refusalOf(target_);
    // Tells a refusal by the rules above from a later failure of the system.
    refused_ = !error_.isEmpty();
    if (refused_)
        return false;
    written_ = writtenPath(target_);
    const QString folder = QFileInfo(written_).absolutePath();
    if (QFileInfo(written_).isDir()) {
        error_ = QStringLiteral("the name is a folder");
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        error_ = QStringLiteral("the folder does not exist");
        return false;
    }
    if (removeLeftovers)
        removeLeftoverParts(folder);
    part_ = partName(written_);
    // Made with the usual mode of a document, which the umask then narrows.
    const int fd =
        ::open(QFile::encodeName(part_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error_ = systemError();
        // O_EXCL fails when the name is taken; forgetting the name keeps discard() from deleting a
        // file that was not made here.
        part_.clear();
        return false;
    }
    if (!file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error_ = file_.errorString();
        discard();
        return false;
    }
    return true;
}

bool TargetFile::finish()
{
    if (!file_.isOpen())
        return !part_.isEmpty();
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    const bool ok = file_.flush() && ::fsync(file_.handle()) == 0;
    if (!ok)
        error_ = systemError();
    file_.close();
    return ok;
}

bool TargetFile::commit()
{
    if (!finish())
        return false;
    // The file replaced keeps its mode; a new one has the umask's since it was made.
    struct stat previous;
    const QByteArray written = QFile::encodeName(written_);
    const QByteArray part = QFile::encodeName(part_);
    if (::stat(written.constData(), &previous) == 0 &&
        ::chmod(part.constData(), previous.st_mode & 07777) != 0) {
        error_ = systemError();
        return false;
    }
    // rename() replaces the target in one step, so a reader finds either the old file or the new
    // one. On failure the old file is untouched and the part remains for discard().
    if (std::rename(part.constData(), written.constData()) != 0) {
        error_ = systemError();
        return false;
    }
    committed_ = true;
    part_.clear();
    syncFolder(QFileInfo(written_).absolutePath());
    return true;
}

// Can be called repeatedly: a closed file and an empty part name are both skipped.
void TargetFile::discard()
{
    if (file_.isOpen())
        file_.close();
    if (!part_.isEmpty())
        QFile::remove(part_);
    part_.clear();
}

} // namespace corvalle
