/*
 * Composes the program's version and command line texts, taking the version from programVersion()
 * and the build from programBuild.
 */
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

// Built on the first call and kept until the process ends, so the reference stays valid. An empty
// `argument` marks an option that takes none.
const QList<ProgramOption>& programOptions()
{
    static const QList<ProgramOption> options{
        {QStringLiteral("--data-dir"), QStringLiteral("DIR"),
         QStringLiteral("opens the data folder DIR (created when missing; an empty one is an "
                        "error)")},
        {QStringLiteral("--help"), {}, QStringLiteral("shows the usage and ends")},
        {QStringLiteral("--version"), {}, QStringLiteral("shows the version and build and ends")},
    };
    return options;
}

QStringList programDescription()
{
    // One sentence runs across the first two entries, so their order matters.
    return {
        QStringLiteral("Opens the locations kept in the data folder DIR; without it, the folder"),
        QStringLiteral(
            "$CORVALLE_DATA_DIR, else $XDG_DATA_HOME/corvalle (~/.local/share/corvalle)."),
        QStringLiteral("The command line tool corvalle-cli works on the same folder.")};
}

QString programUsage()
{
    // The synopsis is written out here, not drawn from programOptions(), so an option added there
    // must be added here too.
    return QStringLiteral("Usage: corvalle [--data-dir DIR]\n"
                          "       corvalle --help | --version\n\n") +
           programDescription().join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace corvalle
