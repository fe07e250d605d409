#include "shell/tray_icon.h"

#include <utility>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include "data/events.h"

namespace corvalle {
namespace {

NotificationAreaProbe& probe()
{
    static NotificationAreaProbe installed;
    return installed;
}

bool notificationAreaShown()
{
    return probe() ? probe()() : QSystemTrayIcon::isSystemTrayAvailable();
}

QEvent::Type eventOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayIconLeftUpEvent;
    case QSystemTrayIcon::Context:
        return TrayIconRightUpEvent;
    case QSystemTrayIcon::DoubleClick:
        return TrayIconLeftDoubleClickEvent;
    default:
        return QEvent::None;
    }
}

} // namespace

void setNotificationAreaProbe(NotificationAreaProbe probe)
{
    corvalle::probe() = std::move(probe);
}

TrayIcon::TrayIcon(QWidget* frame, CommandRunner run)
    : QObject(frame)
    , frame_(frame)
    , icon_(new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/corval.svg")), this))
    , menu_(new QMenu(frame))
{
    icon_->setToolTip(QStringLiteral("Corvalle"));
    buildMenu(run);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                const QEvent::Type type = eventOf(reason);
                if (type != QEvent::None && frame_)
                    QCoreApplication::postEvent(frame_, new QEvent(type));
            });
    // Without a notification area there is nowhere to add it yet: it is added when one
    // appears.
    if (notificationAreaShown())
        icon_->show();
    frame->installEventFilter(this);
    watchNotificationArea();
}

TrayIcon::~TrayIcon()
{
    removeIcon();
}

void TrayIcon::removeIcon()
{
    areaWatch_.stop();
    icon_->hide();
    // Closed, the frame is not brought back any more.
    if (frame_)
        frame_->removeEventFilter(this);
    frame_ = nullptr;
}

void TrayIcon::buildMenu(const CommandRunner& run)
{
    const auto item = [this](const char* icon, const QString& text) {
        return menu_->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))),
                                text);
    };
    connect(item("browse-grab-url", QStringLiteral("Add New URL...")), &QAction::triggered, this,
            [this, run] {
                restore();
                run(QStringLiteral("Wizard:NewURL"));
            });
    menu_->addSeparator();
    restoreItem_ = item("restore", QStringLiteral("Restore"));
    connect(restoreItem_, &QAction::triggered, this, &TrayIcon::restore);
    menu_->addSeparator();
    connect(item("help", QStringLiteral("Help")), &QAction::triggered, this,
            [run] { run(QLatin1String(frame_command::helpContents)); });
    menu_->addSeparator();
    connect(item("browse-exit", QStringLiteral("E&xit")), &QAction::triggered, this,
            [run] { run(QLatin1String(frame_command::exitProgram)); });
    // A frame shown needs no restoring; a minimised one does, even when kept in the taskbar.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        restoreItem_->setEnabled(frame_ && (frame_->isHidden() || frame_->isMinimized()));
    });
}

void TrayIcon::restore()
{
    if (!frame_)
        return;
    // A window mapped again that only the user has moved asks for no place, and the window
    // manager places it anew. Setting the frame position makes the place the program's own
    // (an unchanged geometry alone would be taken for no change); the geometry then puts the
    // inside back exactly. A maximised frame fills the screen anyway.
    constexpr Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (std::exchange(hiddenInTray_, false) && frame_->isHidden() &&
        !(frame_->windowState() & sized)) {
        if (QWindow* window = frame_->windowHandle()) {
            window->setFramePosition(hiddenFrame_);
            window->setGeometry(hiddenPlace_);
        }
    }
    frame_->setWindowState(frame_->windowState() & ~Qt::WindowMinimized);
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
}

void TrayIcon::hide()
{
    // Left minimised, it would come back minimised: shown again, it opens as it was before.
    if (!frame_ || frame_->isHidden())
        return;
    hiddenPlace_ = frame_->geometry();
    hiddenFrame_ = frame_->frameGeometry().topLeft();
    hiddenInTray_ = true;
    frame_->hide();
}

bool TrayIcon::handleFrameEvent(QEvent* event)
{
    switch (static_cast<int>(event->type())) {
    case TrayIconRightUpEvent:
        showMenu();
        return true;
    case TrayIconLeftDoubleClickEvent:
        restore();
        return true;
    case TrayIconAreaCreatedEvent:
        // Shown again, the icon is added to the new notification area.
        icon_->hide();
        icon_->show();
        return true;
    case TrayIconLeftUpEvent:
    case TrayIconRightDoubleClickEvent:
        return true; // nothing to do
    default:
        return false;
    }
}

void TrayIcon::showMenu()
{
    menu_->popup(QCursor::pos());
    menu_->activateWindow();
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame_ && event->type() == QEvent::WindowStateChange && frame_->isMinimized() &&
        minimiseToTray_ && notificationAreaShown()) {
        // Hidden once the minimising has finished.
        QMetaObject::invokeMethod(this, &TrayIcon::hide, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void TrayIcon::watchNotificationArea()
{
    // The desktop says nothing when its notification area goes or comes back (a panel
    // restarted): it is looked for every second.
    areaShown_ = notificationAreaShown();
    connect(&areaWatch_, &QTimer::timeout, this, &TrayIcon::notificationAreaChecked);
    areaWatch_.start(1000);
}

void TrayIcon::notificationAreaChecked()
{
    const bool shown = notificationAreaShown();
    if (frame_ && shown && !areaShown_)
        QCoreApplication::postEvent(frame_, new QEvent(TrayIconAreaCreatedEvent));
    // A frame hidden in a notification area that has gone could not be reached any more.
    if (frame_ && !shown && areaShown_ && hiddenInTray_ && frame_->isHidden())
        restore();
    areaShown_ = shown;
}

} // namespace corvalle
