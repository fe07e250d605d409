#pragma once

#include <QWidget>

#include "export/export_settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// "Export": collects the choices of an export, keeps them in CORVAL.INI [Export], remembers
// the files exported to, runs the export with a progress window and offers to open the file.
namespace corvalle {

class ExportMain : public QWidget {
    Q_OBJECT

public:
    static constexpr char procedure[] = "ExportMain";

    explicit ExportMain(QWidget* parent = nullptr);
    ~ExportMain() override;

    ExportSettings settings() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSettings(const ExportSettings& s);
    void fillHistory();
    // The name field accepted: the extension rule, then the name becomes the export name.
    void acceptName();
    void browse();
    void ok();
    void help();
    void updateCategoryChoice();

    QString folder_; // the working folder when the window opened
    QComboBox* name_;
    QButtonGroup* types_;
    QRadioButton* all_;
    QRadioButton* selected_;
    QLabel* categoryPrompt_;
    QComboBox* category_;
    QRadioButton* byLocation_;
    QRadioButton* byDescription_;
    QCheckBox* siteInfo_;
    QCheckBox* ratings_;
};

} // namespace corvalle
