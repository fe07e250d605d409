/*
 * Works out where data and settings live and makes a given folder the current one. A folder passed
 * in or named by the program's own variable is made absolute against the current folder; otherwise
 * the XDG base applies. Since enterFolder() changes the current folder, a relative name resolves
 * differently before and after it.
 */
#include "data/paths.h"

#include "data/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvalle {
namespace {

// An unset variable and one set to nothing both come back empty, so callers treat them alike.
QString fromEnvironment(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString xdgFolder(const char* variable, const QString& fallback)
{
    QString base = fromEnvironment(variable);
    // A relative base is ignored, as the XDG specification asks: XDG_DATA_HOME=share still gives
    // ~/.local/share/corvalle.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QLatin1Char('/') + fallback;
    return QDir::cleanPath(base + QStringLiteral("/corvalle"));
}

} // namespace

QString dataFolder(const QString& override)
{
    if (!override.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(override));
    const QString fromEnv = fromEnvironment("CORVALLE_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(fromEnv));
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString configFolder()
{
    const QString fromEnv = fromEnvironment("CORVALLE_CONFIG_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(fromEnv));
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString configFile(const QString& fileName)
{
    return QDir(configFolder()).filePath(fileName);
}

bool enterFolder(const QString& folder, QString* error)
{
    // Created before it is entered, since setCurrent() fails on a missing folder.
    if (!makePrivateFolder(folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 could not be created.").arg(folder);
        return false;
    }
    if (!QDir::setCurrent(folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 could not be opened.").arg(folder);
        return false;
    }
    // Files made before they were kept private are narrowed too.
    makePrivateFiles(folder);
    return true;
}

} // namespace corvalle
