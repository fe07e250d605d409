/*
 * Picks a generator by the first argument, builds the whole text in memory and only then opens the
 * output file. A wrong argument count or an unknown kind therefore leaves an existing file as it
 * was.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "cli/cli_docs.h"
#include "data/settings.h"

// Writes a manual page or a completion file at build time: corvalle-docs KIND FILE, KIND one
// of cli-man, program-man, bash, zsh.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    // The program's own name counts as one, so three means KIND and FILE.
    if (arguments.size() != 3) {
        err << "usage: corvalle-docs cli-man|program-man|bash|zsh FILE\n";
        return 2;
    }
    const QString& kind = arguments[1];
    QString text;
    if (kind == QLatin1String("cli-man"))
        text = corvalle::cliManPage(corvalle::programVersion());
    else if (kind == QLatin1String("program-man"))
        text = corvalle::programManPage(corvalle::programVersion());
    else if (kind == QLatin1String("bash"))
        text = corvalle::bashCompletion();
    else if (kind == QLatin1String("zsh"))
        text = corvalle::zshCompletion();
    else {
        err << "corvalle-docs: unknown kind " << kind << "\n";
        return 2;
    }
    QFile file(arguments[2]);
    // The flush brings out an error that buffering would hold back, such as a full disk, while it
    // can still fail the build.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
        !file.flush()) {
        err << "corvalle-docs: cannot write " << arguments[2] << "\n";
        return 2;
    }
    return 0;
}
