#pragma once

#include <QWidget>

// Help > About: the program's logo, version, build number and build date.
namespace corvalle {

class About : public QWidget {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

private:
    void showHelpIndex();
};

// Lets the frame's "About" command open the window.
void registerAboutWindow();

} // namespace corvalle
