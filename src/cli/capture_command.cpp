#include <QJsonArray>
#include <QJsonObject>

#include "capture/capture_browser_addresses.h"
#include "capture/desktop_window_source.h"
#include "cli/command_line.h"
#include "cli/commands.h"

// corvalle-cli capture: the addresses the open browser windows show, as the new-location
// wizard offers them.
namespace corvalle {
namespace {

int captureAddresses(const CliContext& c)
{
    CommandLine line(c.words, {QStringLiteral("format")}, {});
    OutputFormat format = OutputFormat::Tsv;
    if (!line.isValid() || !line.format(format))
        return c.usage(line.error());
    if (!line.positional().isEmpty())
        return c.usage(QStringLiteral("capture takes no argument"));

    // The command has no window of its own; its process is left out by the source.
    const auto source = makeDesktopWindowSource();
    const QList<CapturedAddress> found = captureBrowserAddresses(*source, 0);
    if (format == OutputFormat::Json) {
        QJsonArray array;
        for (const CapturedAddress& entry : found)
            array.append(QJsonObject{{"url", entry.url}, {"title", entry.title}});
        writeJson(c.out, QJsonDocument(array));
        return ExitDone;
    }
    for (const CapturedAddress& entry : found)
        c.out << tsvLine({entry.url, entry.title}) << '\n';
    return ExitDone;
}

} // namespace

CliGroup captureCommands()
{
    return {{QStringLiteral("capture"),
             {QStringLiteral("[--format tsv|json]"),
              QStringLiteral("the addresses open browser windows show, with their window titles")},
             captureAddresses}};
}

} // namespace corvalle
