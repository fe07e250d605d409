/*
 * Asks for the name of a database file and imports its locations through importUrlProcess().
 * browse() merely fills in the name field; ok() takes whatever stands there, runs the import under
 * a progress window and shows the report. Both set the process's current folder back to
 * workingFolder_, taken at construction, so that a name without a path, like the preset URL_L.TPS,
 * keeps pointing to the same place. Neither closes the window; Cancel does.
 */
#include "import/import_corval.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/browse_registry.h"
#include "data/prompter.h"
#include "data/user_folders.h"
#include "import/import_progress.h"
#include "import/import_url_process.h"
#include "widgets/window_position.h"

namespace corvalle {

ImportCORVAL::ImportCORVAL(QWidget* parent)
    : QDialog(parent)
    , workingFolder_(QDir::currentPath())
    , fileName_(new QLineEdit(QStringLiteral("URL_L.TPS")))
{
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Import from Corvalle Database"));
    fileName_->setObjectName(QStringLiteral("fileName"));
    fileName_->setMaxLength(1096);

    auto* browse = new QPushButton(QStringLiteral("&Browse"));
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(browse, &QPushButton::clicked, this, &ImportCORVAL::browse);
    connect(ok, &QPushButton::clicked, this, &ImportCORVAL::ok);
    connect(cancel, &QPushButton::clicked, this, &ImportCORVAL::reject);

    auto* prompt = new QLabel(QStringLiteral("Import from:"));
    prompt->setBuddy(fileName_);
    auto* file = new QHBoxLayout;
    file->addWidget(prompt);
    file->addWidget(fileName_, 1);
    file->addWidget(browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The widgets made so far have no parent: addLayout() below hands them to the dialog, which
    // then owns them, fileName_ included.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("This option will import *only* location information from another")));
    layout->addWidget(new QLabel(QStringLiteral("Corvalle database.")));
    layout->addLayout(file);
    layout->addLayout(buttons);
    setMinimumWidth(460);
    new WindowPositionKeeper(this, QLatin1String(procedure));
}

void ImportCORVAL::browse()
{
    const QString kind = QStringLiteral("OldDatabase");
    QFileDialog dialog(this, QStringLiteral("Choose a File"), userFolder(kind));
    dialog.setObjectName(QStringLiteral("chooseFile"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Corvalle Database (URL_L.TPS)"));
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Done before the result is looked at, since a native file dialog may move the current folder
    // even when cancelled.
    QDir::setCurrent(workingFolder_);
    if (chosen) {
        fileName_->setText(dialog.selectedFiles().value(0));
        rememberUserFolder(kind, dialog.selectedFiles().value(0));
    }
}

// The name is checked in upper case but opened as typed: file names have a letter case here.
void ImportCORVAL::ok()
{
    QDir::setCurrent(workingFolder_);
    ImportOutcome outcome;
    {
        // Shown from the first record on, so that a refusal's message stands alone.
        ImportProgress progress(this);
        ImportHooks hooks = progress.hooks();
        // The capture copies the window's own callback before the assignment replaces it; calling
        // hooks.progress inside would make the lambda call itself. `progress` is held by
        // reference, so these hooks are good only within this block.
        hooks.progress = [&progress, show = hooks.progress](qint64 done, qint64 total) {
            progress.show();
            show(done, total);
        };
        outcome = importUrlProcess(fileName_->text(), hooks);
    }
    if (outcome.status == ImportOutcome::Refused) {
        fileName_->setFocus();
        return;
    }
    Prompter::current().show(importReport(outcome), QStringLiteral("Complete"),
                             outcome.anyRefused() ? PromptIcon::Warning : PromptIcon::Information);
    // A run stopped after 5 additions still notifies; one that met nothing but stored addresses
    // does not.
    if (outcome.stored > 0)
        RefreshThreads::current().notifyAll();
}

} // namespace corvalle
