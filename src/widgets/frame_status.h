#pragma once

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

// Shows `text` in the frame's status bar from any window of the program, the way a control's
// status text gets there: the frame shows those of its children and of windows of their own.
namespace corvalle {

inline void showFrameStatus(QWidget* from, const QString& text)
{
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(from, &tip);
}

} // namespace corvalle
