#include "data/program_build.h"

#include "data/settings.h"

namespace corvalle {

QString versionLine()
{
    return QStringLiteral("Version ") + programVersion();
}

QString versionAndBuild()
{
    return QStringLiteral("%1 (build %2)").arg(programVersion()).arg(programBuild);
}

} // namespace corvalle
