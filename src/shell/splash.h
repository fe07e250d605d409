#pragma once

#include <QTimer>
#include <QWidget>

// The logo and version shown while the program starts. However it closes, it tells the
// frame to open the start-up browse.
namespace corvalle {

class Splash : public QWidget {
    Q_OBJECT
public:
    // A window of `frame`, which gets the start-up browse event when it closes; it closes by
    // itself after `showFor` milliseconds. Closed, it is only hidden: a window opened over
    // it meanwhile stays, and goes with the frame.
    explicit Splash(QWidget* frame, int showFor = 3000);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer timer_;
    bool closed_ = false;
};

} // namespace corvalle
