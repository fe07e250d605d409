#include <QJsonArray>
#include <QJsonObject>

#include "capture/accessibility_bus.h"
#include "capture/atspi_window_source.h"
#include "capture/capture_browser_addresses.h"
#include "cli/command_line.h"
#include "cli/commands.h"

// corvalle-cli capture: the addresses the open browser windows show, as the new-location
// wizard offers them.
namespace corvalle {
namespace {

// How to turn the desktop's accessibility switch off again, for every message that says it
// is on for good.
const char* const switchOffHint =
    "it stays on for every program until it is turned off in the desktop's accessibility "
    "settings or with: gsettings set org.gnome.desktop.interface toolkit-accessibility false";

// Browsers show what their windows hold only while the desktop's accessibility switch is on.
// Without --enable-accessibility the switch is left as it is; nothing that can be read is said
// so, with what to do, and refused.
int readableDesktop(const CliContext& c, bool mayTurnOn)
{
    switch (desktopAccessibilitySwitch()) {
    case AccessibilitySwitch::On:
        return ExitDone;
    case AccessibilitySwitch::NoBus:
        return c.refused(QStringLiteral(
            "no browser window can be read: no accessibility bus answers on this desktop "
            "session (the capture needs a desktop session with its session bus and the "
            "accessibility bus, at-spi, running)"));
    case AccessibilitySwitch::Off:
        break;
    }
    if (!mayTurnOn)
        return c.refused(
            QStringLiteral(
                "no browser window can be read: the desktop's accessibility switch is off. Run "
                "corvalle-cli capture --enable-accessibility to turn it on (%1), then start the "
                "browsers again")
                .arg(QLatin1String(switchOffHint)));
    if (!enableDesktopAccessibility())
        return c.refused(
            QStringLiteral("the desktop's accessibility switch could not be turned on"));
    c.warn(QStringLiteral("the desktop's accessibility switch is now on (%1); browsers already "
                          "open show their addresses once they are started again")
               .arg(QLatin1String(switchOffHint)));
    return ExitDone;
}

int captureAddresses(const CliContext& c)
{
    const QString enable = QStringLiteral("enable-accessibility");
    CommandLine line(c.words, {QStringLiteral("format")}, {enable});
    OutputFormat format = OutputFormat::Tsv;
    if (!line.isValid() || !line.format(format))
        return c.usage(line.error());
    if (!line.positional().isEmpty())
        return c.usage(QStringLiteral("capture takes no argument"));
    if (const int refused = readableDesktop(c, line.has(enable)); refused != ExitDone)
        return refused;
    const auto source = makeAtspiWindowSource();
    if (!source)
        return c.refused(
            QStringLiteral("no browser window can be read: the accessibility bus does not answer"));

    // The command has no window of its own; the program's processes are left out by the rule.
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
             {QStringLiteral("[--format tsv|json] [--enable-accessibility]"),
              QStringLiteral("the addresses open browser windows show, with their window titles;"),
              QStringLiteral("--enable-accessibility turns the desktop's accessibility switch on")},
             captureAddresses,
             false}};
}

} // namespace corvalle
