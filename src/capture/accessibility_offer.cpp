/*
 * Asks once whether the desktop's accessibility switch may be turned on, and acts on a yes.
 * start() reads the switch on a worker thread, ask() goes on from there on the application
 * object's thread, and a yes hands the turning on to a second worker. The answer kept in the
 * settings file decides whether any of this runs. Both workers are detached, so their results
 * count only while this object and the application still exist.
 */
#include "capture/accessibility_offer.h"

#include <QCoreApplication>
#include <QPointer>

#include <thread>

#include "data/ini_file.h"
#include "data/prompter.h"
#include "data/settings.h"

namespace corvalle {
namespace {

IniFile answers()
{
    return IniFile(corvalIniPath());
}

// Blank means never answered. A refusal is stored as "0", which is not blank, so it ends the
// asking just as "1" does.
QString keptAnswer()
{
    return answers().value(QLatin1String(accessibilityAnswerSection),
                           QLatin1String(accessibilityAnswerKey));
}

} // namespace

AccessibilityOffer::AccessibilityOffer(QObject* parent, AccessibilitySwitchControl desktop)
    : QObject(parent)
    , desktop_(std::move(desktop))
{
}

QString AccessibilityOffer::questionText()
{
    return QStringLiteral(
        "To take the address of a page open in a browser (Get URL from Browser), Corvalle reads "
        "the browser's windows through the desktop's accessibility support, which is off.\n\n"
        "Turn the desktop's accessibility switch on?\n\n"
        "It stays on after Corvalle ends, for every program, until you turn it off in the "
        "desktop's accessibility settings or with:\n"
        "gsettings set org.gnome.desktop.interface toolkit-accessibility false\n\n"
        "Browsers already open show their addresses once they are started again. Corvalle asks "
        "this only once.");
}

template <typename T>
void AccessibilityOffer::inBackground(std::function<T()> work, std::function<void(T)> then)
{
    // The answer comes back through the application object, which outlives every window; it
    // is dropped when this object has gone meanwhile.
    std::thread([self = QPointer<AccessibilityOffer>(this), work = std::move(work),
                 then = std::move(then)]() mutable {
        T result = work();
        // Null once the application object is gone; the result is then dropped.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [self = std::move(self), then = std::move(then), result = std::move(result)] {
                    if (self)
                        then(result);
                },
                Qt::QueuedConnection);
    }).detach();
}

void AccessibilityOffer::start()
{
    if (!keptAnswer().isEmpty()) {
        // Queued, so a caller may connect to finished() even after start() has returned.
        QMetaObject::invokeMethod(this, &AccessibilityOffer::finished, Qt::QueuedConnection);
        return;
    }
    inBackground<AccessibilitySwitch>(desktop_.read,
                                      [this](AccessibilitySwitch state) { ask(state); });
}

void AccessibilityOffer::ask(AccessibilitySwitch state)
{
    // Already on, or no desktop to ask: a later start asks when it is off.
    if (state != AccessibilitySwitch::Off || !keptAnswer().isEmpty()) {
        Q_EMIT finished();
        return;
    }
    const bool yes = Prompter::current().confirm(questionText(), QStringLiteral("Corvalle"), No);
    // Written before the switch is touched: "1" records the consent, not the outcome, so a failed
    // attempt does not bring the question back.
    answers().setValue(QLatin1String(accessibilityAnswerSection),
                       QLatin1String(accessibilityAnswerKey),
                       yes ? QStringLiteral("1") : QStringLiteral("0"));
    if (!yes) {
        Q_EMIT finished();
        return;
    }
    // The outcome is ignored; finished() follows a failure too.
    inBackground<bool>(desktop_.turnOn, [this](bool) { Q_EMIT finished(); });
}

} // namespace corvalle
