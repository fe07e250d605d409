#pragma once

#include <QString>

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

} // namespace corvalle
