#pragma once

#include <QDialog>

class QLineEdit;

// "Import from Corvalle Database": the user names a previous version's URL_L.TPS and copies
// its locations into the current database. Runs modally over its caller.
namespace corvalle {

class ImportCORVAL : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* procedure = "ImportCORVAL";

    explicit ImportCORVAL(QWidget* parent = nullptr);

private:
    void browse();
    void ok();

    QString workingFolder_; // the current folder when the window opened
    QLineEdit* fileName_;
};

} // namespace corvalle
