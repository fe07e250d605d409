#pragma once

#include <functional>

#include <QObject>

#include "capture/accessibility_bus.h"

// The program's question before it turns the desktop's accessibility switch on, asked once:
// browsers show what their windows hold (the capture's addresses) only while the switch is on,
// and the desktop keeps it on for good, for every program. The answer is kept in CORVAL.INI;
// once answered, the program never asks nor touches the switch again.
namespace corvalle {

// How the switch is read and turned on: the desktop's, unless a test scripts it.
struct AccessibilitySwitchControl {
    std::function<AccessibilitySwitch()> read = desktopAccessibilitySwitch;
    std::function<bool()> turnOn = enableDesktopAccessibility;
};

class AccessibilityOffer : public QObject {
    Q_OBJECT
public:
    explicit AccessibilityOffer(QObject* parent,
                                AccessibilitySwitchControl desktop = AccessibilitySwitchControl());

    // Reads the switch away from the caller's thread (the desktop's buses may never answer),
    // then, when it is off and the question was never answered, asks through the Prompter.
    // finished() follows in every case.
    void start();

    // The question's text: why, what stays, and how to turn it off.
    static QString questionText();

Q_SIGNALS:
    void finished();

private:
    void ask(AccessibilitySwitch state);
    // Runs `work` on a thread of its own and `then` on this object's thread after it.
    template <typename T> void inBackground(std::function<T()> work, std::function<void(T)> then);

    AccessibilitySwitchControl desktop_;
};

// The section and key of CORVAL.INI that keep the answer: 1 turned on, 0 left off.
inline constexpr const char* accessibilityAnswerSection = "Capture";
inline constexpr const char* accessibilityAnswerKey = "EnableAccessibility";

} // namespace corvalle
