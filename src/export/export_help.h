#pragma once

#include <QDialog>

// "Export Help": the lines of export.txt from the current folder (the copy installed with the
// program when there is none there).
namespace corvalle {

class ExportHelp : public QDialog {
    Q_OBJECT

public:
    // Shows the window modally; false, showing nothing, when the text cannot be read.
    static bool run(QWidget* parent);

private:
    ExportHelp(QWidget* parent, const QStringList& lines);
};

} // namespace corvalle
