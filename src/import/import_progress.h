#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "import/import_file.h"

class QLabel;
class QProgressBar;

// "Processing Records": the progress of a file import by bytes read, with Cancel. The run
// keeps the event loop turning through the hooks, so the window paints and Cancel answers.
namespace corvalle {

class ImportProgress : public QDialog {
    Q_OBJECT
public:
    explicit ImportProgress(QWidget* parent);

    // The hooks of an import that this window shows and stops.
    ImportHooks hooks();

    void reject() override; // Esc and the close box are Cancel

private:
    void showBytes(qint64 done, qint64 total);
    bool cancelRequested();

    QLabel* percentText_;
    QProgressBar* bar_;
    QElapsedTimer sinceEvents_;
    int percent_ = -1;
    bool cancelled_ = false;
};

} // namespace corvalle
