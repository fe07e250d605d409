#pragma once

#include <QDialog>

#include "data/dates.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Test Links": which locations a run of "Validate All Links" tests. Works on the session's
// ValidateChoice.
namespace corvalle {

class ValidateLinksType : public QDialog {
    Q_OBJECT

public:
    explicit ValidateLinksType(QWidget* parent = nullptr);

    // Shows the window modally and leaves the choice in ValidateChoice::session(); false when
    // it was cancelled (the test type is then "Cancel").
    static bool run(QWidget* parent);

    void done(int result) override;

private:
    void chooseType(bool userChoice);
    void takeTypedDate();
    void pickDate();
    void takeValues();

    QRadioButton* all_;
    QRadioButton* untested_;
    QRadioButton* byDate_;
    QLabel* datePrompt_;
    QLineEdit* dateEntry_;
    QPushButton* pickButton_;
    DayNumber date_;
};

} // namespace corvalle
