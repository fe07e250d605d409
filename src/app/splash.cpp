/*
 * Shows the logo and version in a frameless window until its time runs out, it is clicked or the
 * program stops being the active one. All these ways call close(), so closeEvent is the one place
 * that stops the timer and posts the start-up browse event. The window deletes itself on closing
 * and must therefore be created with new.
 */
#include "app/splash.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "app/events.h"
#include "app/logo.h"
#include "app/program_build.h"

namespace corvalle {

Splash::Splash(QObject* frame, int showFor)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , frame_(frame)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Splash"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLogo(this));
    auto* version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    setStyleSheet(QStringLiteral("Splash { background: white; border: 1px solid #1f5fa8; }"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives.
    setAttribute(Qt::WA_StyledBackground);
    adjustSize();
    // Needs the final size from adjustSize, as half of it is taken off the screen's centre.
    move(screen()->availableGeometry().center() - rect().center());

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QWidget::close);
    timer_.start(showFor);
    // Switching to another program closes it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    close();
            });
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
    timer_.stop();
    // Posted, the event is handled after this close and belongs to the queue. The QPointer is null
    // if the frame has gone first.
    if (frame_)
        QCoreApplication::postEvent(frame_, new QEvent(StartupBrowseEvent));
    event->accept();
}

} // namespace corvalle
