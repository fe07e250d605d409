#include <memory>

#include <QGuiApplication>
#include <QTextStream>

#include "cli/cli_app.h"
#include "data/core_dumps.h"

namespace {

// Whether the command is "report": reports measure and paint text through the graphical
// platform, which the other commands start without.
bool paints(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--data-dir"))
            ++i;
        else if (!arguments[i].startsWith(QLatin1Char('-')))
            return arguments[i] == QLatin1String("report");
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    corvalle::turnCoreDumpsOff();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> app;
    if (paints(arguments)) {
        // The offscreen platform needs no display; the tool never shows a window.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("corvalle-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return corvalle::runCli(arguments, out, err);
}
