/*
 * Sorts a path by QFileInfo, which follows links, into a blank answer for a regular file or the
 * reason to show the user.
 */
#include "data/regular_file.h"

#include <QFileInfo>

namespace corvalle {

QString notARegularFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return {};
    // A link whose target is missing also ends here.
    if (!info.exists())
        return QStringLiteral("File not found");
    if (info.isDir())
        return QStringLiteral("It is a folder");
    return QStringLiteral("It is not a regular file (a named pipe or a device)");
}

} // namespace corvalle
