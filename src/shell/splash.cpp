/*
 * Shows the logo and version in a frameless window that takes no focus. The timer, a mouse press
 * and the program ceasing to be active all call close(), so closeEvent() is the one place that
 * ends the splash and posts StartupBrowseEvent to the parent. The frame must therefore not be
 * null.
 */
#include "shell/splash.h"

#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "data/events.h"
#include "data/program_build.h"
#include "shell/logo.h"

namespace corvalle {

Splash::Splash(QWidget* frame, int showFor)
    : QWidget(frame, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("Splash"));
    // It leaves the focus to the frame, where the user's work goes on.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLogo(this));
    auto* version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    setStyleSheet(QStringLiteral("#Splash { background: white; border: 1px solid #1f5fa8; }"));
    // A QWidget subclass paints no style sheet background or border without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    adjustSize();
    // Half the window's own size is taken from the middle of the screen, so adjustSize() must come
    // first: a 400 by 300 splash on a 1920 by 1040 area goes to (760, 370).
    move(screen()->availableGeometry().center() - rect().center());

    timer_.setSingleShot(true);
    timer_.setInterval(showFor);
    connect(&timer_, &QTimer::timeout, this, &QWidget::close);
    // Switching to another program closes it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    close();
            });
}

void Splash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Its time counts from when it shows, however long the frame took to open.
    if (!closed_ && !timer_.isActive())
        timer_.start();
}

void Splash::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        close();
}

void Splash::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        close();
}

void Splash::closeEvent(QCloseEvent* event)
{
    event->accept();
    // close() can come again once the window is hidden, as the application state stays connected;
    // only the first call may post the event.
    if (std::exchange(closed_, true))
        return;
    timer_.stop();
    QCoreApplication::postEvent(parent(), new QEvent(StartupBrowseEvent));
}

} // namespace corvalle
