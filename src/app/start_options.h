#pragma once

#include <QString>
#include <QStringList>

// The desktop program's command line.
namespace corvalle {

// The folder given with "--data-dir DIR" or "--data-dir=DIR" (the last one counts), or blank.
QString dataDirOption(const QStringList& arguments);

} // namespace corvalle
