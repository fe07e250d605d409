/*
 * Gives folders and files owner-only modes, with narrow() making the change for the other
 * functions. Symbolic links are skipped, so a link's target keeps its mode.
 */
#include "data/private_files.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

namespace corvalle {
namespace {

constexpr mode_t privateFolderMode = 0700;
constexpr mode_t privateFileMode = 0600;

// The mode is set exactly: 0644 and 0400 both become 0600. lstat() sees the link itself, where
// chmod() would follow it.
void narrow(const QString& path, mode_t mode)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & 07777) != mode)
        ::chmod(name.constData(), mode);
}

} // namespace

bool makePrivateFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    QStringList missing;
    // Gathered before mkpath(), after which new folders cannot be told from old ones. The root is
    // its own parent, which ends the walk.
    for (QString p = path; !QFileInfo::exists(p) && QFileInfo(p).absolutePath() != p;
         p = QFileInfo(p).absolutePath())
        missing.prepend(p);
    if (!QDir().mkpath(path))
        return false;
    for (const QString& made : missing)
        narrow(made, privateFolderMode);
    // Covers a folder that already existed and so is not in `missing`; existing parents keep their
    // modes.
    narrow(path, privateFolderMode);
    return true;
}

void makePrivateFiles(const QString& folder)
{
    narrow(folder, privateFolderMode);
    // Without the Hidden filter, dot files would be left out.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (!entry.isSymLink())
            narrow(entry.filePath(), entry.isDir() ? privateFolderMode : privateFileMode);
    }
}

void makePrivateFile(const QString& path)
{
    narrow(path, privateFileMode);
}

} // namespace corvalle
