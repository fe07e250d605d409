/*
 * Chooses the folder a file dialog starts in, remembers the one last used and turns typed names
 * into paths. Folders are checked with refusalOfFolder() on reading as well as on saving, so an
 * entry that has since become unsuitable gives way to the home folder.
 */
#include "data/user_folders.h"

#include <QDir>
#include <QFileInfo>

#include "data/ini_file.h"
#include "data/settings.h"
#include "data/write_target.h"

namespace corvalle {
namespace {

const QString foldersSection = QStringLiteral("Folders");

} // namespace

QString userFolder(const QString& kind)
{
    const QString remembered = IniFile(corvalIniPath()).value(foldersSection, kind);
    if (!remembered.isEmpty() && QDir::isAbsolutePath(remembered) &&
        QFileInfo(remembered).isDir() && refusalOfFolder(remembered).isEmpty())
        return remembered;
    return QDir::homePath();
}

void rememberUserFolder(const QString& kind, const QString& chosen, bool chosenIsFolder)
{
    if (chosen.trimmed().isEmpty())
        return;
    const QFileInfo info(chosen);
    const QString folder = chosenIsFolder ? info.absoluteFilePath() : info.absolutePath();
    if (refusalOfFolder(folder).isEmpty())
        IniFile(corvalIniPath()).setValue(foldersSection, kind, QDir::cleanPath(folder));
}

QString resolveInFolder(const QString& typed, const QString& folder)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return name;
    if (name == QLatin1String("~"))
        return QDir::homePath();
    // Dropping only the "~" keeps the slash, so "~/a" becomes the home path plus "/a". "~other/a"
    // is not expanded and counts as a relative name.
    if (name.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::homePath() + name.mid(1));
    return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

} // namespace corvalle
