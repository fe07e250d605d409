#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include "widgets/command_table.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

// The frame's icon in the desktop's notification area: its pop-up menu, and the frame
// hidden there instead of minimised.
namespace corvalle {

// Whether the desktop shows a notification area now. Tests answer for the desktop.
using NotificationAreaProbe = std::function<bool()>;
void setNotificationAreaProbe(NotificationAreaProbe probe); // null: the desktop answers

class TrayIcon : public QObject {
    Q_OBJECT
public:
    // Adds the icon with the tip "Corvalle"; its menu runs the frame's commands by `run`.
    TrayIcon(QWidget* frame, CommandRunner run);
    ~TrayIcon() override;

    // Takes the icon away for good, as the frame closes.
    void removeIcon();

    // Un-minimises the frame, shows it and brings it to the front with the focus.
    void restore();
    // Hides the frame: only the icon is left. Restored, the frame comes back where it was.
    void hide();
    // While on, minimising the frame hides it, as long as there is a notification area to
    // bring it back from.
    void setMinimiseToTray(bool on) { minimiseToTray_ = on; }
    bool minimisesToTray() const { return minimiseToTray_; }

    // Handles the icon's events posted to the frame; false for every other event.
    bool handleFrameEvent(QEvent* event);

    QSystemTrayIcon* icon() const { return icon_; }
    QMenu* menu() const { return menu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu(const CommandRunner& run);
    void showMenu();
    void watchNotificationArea();
    void notificationAreaChecked();

    QPointer<QWidget> frame_;
    QSystemTrayIcon* icon_;
    QMenu* menu_;
    QAction* restoreItem_ = nullptr;
    bool hiddenInTray_ = false;
    // The frame's place when it was hidden: inside, and with the window manager's frame.
    QRect hiddenPlace_;
    QPoint hiddenFrame_;

    bool minimiseToTray_ = true;
    bool areaShown_ = false;
    QTimer areaWatch_;
};

} // namespace corvalle
