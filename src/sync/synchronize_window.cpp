/*
 * Shows the synchronisation settings in a form, stores them, and starts a sync on request. The
 * window does not synchronise by itself: it asks a scheduler, shared with the program or its own,
 * and follows that scheduler's signals. A sync started elsewhere on the shared scheduler therefore
 * shows its progress and result here too. Settings pass from the fields through shown() to save(),
 * which checks them before they are written.
 */
#include "sync/synchronize_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/prompter.h"
#include "data/store.h"
#include "sync/sync_scheduler.h"
#include "sync/sync_settings.h"
#include "sync/sync_transport.h"
#include "widgets/dialog_units.h"
#include "widgets/frame_status.h"
#include "widgets/window_keys.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

const QString caption = QStringLiteral("Synchronize");

QLineEdit* entry(const char* name, const QString& text)
{
    auto* e = new QLineEdit(text);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

QWidget* Synchronize::start()
{
    return new Synchronize;
}

Synchronize::Synchronize(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String(procedure));
    setWindowTitle(caption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    new WindowPositionKeeper(this, QLatin1String(procedure));
    closeOnEscape(this);
    // The program's scheduler when it runs, else one of the window's own.
    scheduler_ = SyncScheduler::current();
    // The window is the parent of its own scheduler, which therefore goes away with it. start() is
    // not called on it here; the window uses it through syncNow().
    if (!scheduler_)
        scheduler_ = new SyncScheduler(DataStore::current(), this);

    // The settings are read from this table, so it is opened before readSyncSettings.
    DataStore::current().configuration.open();
    const SyncSettings settings = readSyncSettings();
    address_ = entry("address", settings.address);
    address_->setPlaceholderText(QStringLiteral("https://cloud.example/remote.php/dav/files/me/ "
                                                "or a folder such as ~/Sync"));
    address_->setMinimumWidth(dialogUnits(this, 220, 0).width());
    user_ = entry("user", settings.user);
    password_ = entry("password", settings.password);
    password_->setEchoMode(QLineEdit::Password);
    fileName_ = entry("fileName", settings.fileName);
    interval_ = new QSpinBox;
    interval_->setObjectName(QStringLiteral("interval"));
    interval_->setRange(0, 1440);
    interval_->setSuffix(QStringLiteral(" minutes"));
    // Qt shows this text in place of the number at the lowest value, here 0. The upper limit of
    // 1440 minutes is one day.
    interval_->setSpecialValueText(QStringLiteral("only at start and when asked"));
    interval_->setValue(settings.intervalMinutes);
    unencrypted_ = new QCheckBox(QStringLiteral("&Allow unencrypted http:// transfers"));
    unencrypted_->setObjectName(QStringLiteral("unencrypted"));
    unencrypted_->setChecked(settings.allowUnencrypted);
    result_ = new QLabel(settings.lastResult.isEmpty() ? QStringLiteral("Not synchronized yet.")
                                                       : settings.lastResult);
    result_->setObjectName(QStringLiteral("result"));
    result_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("A&ddress:"), address_);
    form->addRow(QStringLiteral("&User name:"), user_);
    form->addRow(QStringLiteral("&Password:"), password_);
    form->addRow(QStringLiteral("F&ile name:"), fileName_);
    form->addRow(QStringLiteral("Synchronize &every:"), interval_);
    form->addRow(QString(), unencrypted_);
    form->addRow(QStringLiteral("Last result:"), result_);

    syncNow_ = new QPushButton(QStringLiteral("Synchronize &Now"));
    syncNow_->setObjectName(QStringLiteral("syncNow"));
    auto* saveButton = new QPushButton(QStringLiteral("&Save"));
    auto* close = new QPushButton(QStringLiteral("&Close"));
    connect(syncNow_, &QPushButton::clicked, this, &Synchronize::syncNow);
    connect(saveButton, &QPushButton::clicked, this, &Synchronize::save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(syncNow_);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);

    auto* about = new QLabel(QStringLiteral(
        "The locations' addresses, titles and categories are kept in step with an XBEL bookmark "
        "file that browsers' bookmark sync shares; site passwords and the other fields stay on "
        "this machine."));
    about->setWordWrap(true);
    // Installing the layout on the window makes it the parent of the widgets created above without
    // one, so Qt deletes them with the window.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(scheduler_, &SyncScheduler::started, this,
            [this] { result_->setText(QStringLiteral("Synchronizing...")); });
    // The signal's second argument is dropped: the summary already says either what was done or
    // why not.
    connect(scheduler_, &SyncScheduler::finished, this,
            [this](const QString& summary) { showResult(summary); });
    // A sync may already be under way on the shared scheduler when the window opens; showResult
    // enables the button once it has finished.
    syncNow_->setEnabled(!scheduler_->isRunning());
}

// Address and file name are trimmed, while user name and password are taken exactly as typed,
// since a blank can belong to them. lastResult stays empty, and writeSyncSettings does not store
// it.
SyncSettings Synchronize::shown() const
{
    SyncSettings s;
    s.address = address_->text().trimmed();
    s.user = user_->text();
    s.password = password_->text();
    s.fileName = fileName_->text().trimmed();
    s.intervalMinutes = interval_->value();
    s.allowUnencrypted = unencrypted_->isChecked();
    return s;
}

bool Synchronize::save()
{
    const SyncSettings settings = shown();
    QString problem;
    // The transport is built just to learn whether the settings name a usable place, and is
    // dropped at once. When they do not, nothing is stored.
    if (!syncTransport(settings, &problem)) {
        Prompter::current().show(problem, caption, PromptIcon::Warning);
        address_->setFocus();
        return false;
    }
    writeSyncSettings(settings);
    return true;
}

void Synchronize::syncNow()
{
    // The scheduler's syncNow() takes no settings, so what the form shows has to be stored before
    // it is called.
    if (!save())
        return;
    syncNow_->setEnabled(false);
    // A refusal has two cases. If another sync is running, the button stays disabled until its
    // finished signal arrives; if none is, no such signal can be counted on, so the button is
    // enabled again here.
    if (!scheduler_->syncNow())
        syncNow_->setEnabled(!scheduler_->isRunning());
}

void Synchronize::showResult(const QString& summary)
{
    result_->setText(summary);
    // The form gives a wrapped label no more than its first line: make room for the others,
    // growing the window (the sub-window around it when it has one) by as much.
    const int missing = result_->heightForWidth(result_->width()) - result_->height();
    // For example, a label 16 pixels high whose text needs 48 lacks 32: its minimum height becomes
    // 48 and the window grows by 32. A shorter text later leaves the size as it is.
    if (missing > 0) {
        result_->setMinimumHeight(result_->height() + missing);
        QWidget* outer = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        outer->resize(outer->width(), outer->height() + missing);
    }
    syncNow_->setEnabled(true);
    showFrameStatus(this, summary);
}

} // namespace corvalle
