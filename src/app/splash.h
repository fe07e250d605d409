#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

// The logo and version shown while the program starts. However it closes, it tells the
// frame to open the start-up browse.
namespace corvalle {

class Splash : public QWidget {
    Q_OBJECT
public:
    // Closes by itself after `showFor` milliseconds; `frame` gets the start-up browse event.
    explicit Splash(QObject* frame, int showFor = 3000);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QObject> frame_;
    QTimer timer_;
};

} // namespace corvalle
