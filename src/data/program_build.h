#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/dates.h"

// What the program tells about itself: its version, build number and build date.
namespace corvalle {

inline constexpr int programBuild = 21;
// 16 September 1999.
inline constexpr DayNumber programBuildDate = 72580;

// "Version 2.1"
QString versionLine();
// "2.1 (build 21)", as --version prints it after the program's name.
QString versionAndBuild();

// The desktop program's command line, as --help and its manual page show it.
struct ProgramOption {
    QString name;
    QString argument;
    QString description;
};
const QList<ProgramOption>& programOptions();
// What the program does, in the lines --help shows under the usage.
QStringList programDescription();
// The whole of --help.
QString programUsage();

} // namespace corvalle
