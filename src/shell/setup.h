#pragma once

#include <QDialog>

#include "data/settings.h"

class QCheckBox;
class QLineEdit;

// "Options": the five user settings. The controls act on the settings in memory as soon as
// they change; OK saves them (re-keying the data file when the password restriction changed),
// Cancel puts back the values the window opened with and writes nothing. The password entry
// opens blank: the stored password is a hash, and a blank entry keeps it.
namespace corvalle {

class Setup : public QDialog {
    Q_OBJECT
public:
    static constexpr char procedure[] = "Setup";

    explicit Setup(QWidget* parent = nullptr);

    // Opens the Configuration table and runs the window modally over `parent`.
    static void run(QWidget* parent);

    void accept() override;
    void reject() override;

private:
    QWidget* generalTab();
    // An option group whose chosen button's text is the value of `setting`.
    QWidget* optionGroup(const QString& title, const QString& tip, QString& setting,
                         const QStringList& choices);

    StartupSettings opened_; // as the window found them
    QCheckBox* noTray_ = nullptr;
    QCheckBox* secure_ = nullptr;
    QLineEdit* password_ = nullptr;
};

} // namespace corvalle
