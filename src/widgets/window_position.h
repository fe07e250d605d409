#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Windows reopen where the user left them: their placement is kept in POSITION.INI under the
// window's procedure name (see data/window_positions.h).
namespace corvalle {

// Applies the saved placement of `procedure` to `window` (inside its MDI area for a
// sub-window); does nothing when none was saved. A top-level window is kept on a screen.
void restorePosition(QWidget* window, const QString& procedure);

// Shrinks and moves the top-level `window` as little as needed for it to fit, with its
// window manager's frame, on the screen that shows the middle of it.
void fitOnScreen(QWidget* window);

// Saves the placement of `window`, but only while it is shown in its normal state, so that
// the last normal placement survives a maximised, minimised or hidden window.
void savePosition(QWidget* window, const QString& procedure);

// Restores the window's placement before it is first shown and saves it when it closes (a
// dialog also when OK or Cancel hides it); a window put into the frame's MDI area hands this
// over to its sub-window. Parented to the window, then to its sub-window.
class WindowPositionKeeper : public QObject {
    Q_OBJECT
public:
    WindowPositionKeeper(QWidget* window, QString procedure);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QString procedure_;
    bool restored_ = false;
};

} // namespace corvalle
