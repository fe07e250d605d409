#pragma once

#include <QApplication>
#include <QTest>

#include "shell/splash.h"

// The splash the frame shows when it first opens, or null.
inline corvalle::Splash* shownSplash()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* splash = qobject_cast<corvalle::Splash*>(window); splash && splash->isVisible())
            return splash;
    }
    return nullptr;
}

// Closes the splash as a user would, with a click, so that the frame goes on to its
// start-up browse without waiting for the splash's time. False when no splash shows.
inline bool clickSplash()
{
    corvalle::Splash* splash = shownSplash();
    if (!splash)
        return false;
    QTest::mouseClick(splash, Qt::LeftButton);
    return true;
}
