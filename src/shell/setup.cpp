#include "shell/setup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/prompter.h"
#include "data/setup_accept.h"
#include "data/store.h"
#include "widgets/ok_cancel_buttons.h"

namespace corvalle {
namespace {

StartupSettings& settings()
{
    return StartupSettings::current();
}

} // namespace

Setup::Setup(QWidget* parent)
    : QDialog(parent)
    , opened_(settings())
{
    setWindowTitle(QStringLiteral("Options"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/options.svg")));
    auto* tabs = new QTabWidget;
    tabs->addTab(generalTab(), QStringLiteral("General"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(okCancelButtons(this));
}

QWidget* Setup::generalTab()
{
    auto* tab = new QWidget;
    noTray_ = new QCheckBox(QStringLiteral("Do not place in tray when minimized "));
    noTray_->setChecked(settings().noTray == 1);
    connect(noTray_, &QCheckBox::toggled, this, [](bool on) { settings().noTray = on ? 1 : 0; });

    secure_ = new QCheckBox(QStringLiteral("Restrict using password"));
    secure_->setToolTip(QStringLiteral("Restrict access with password protection"));
    secure_->setChecked(settings().secure != 0);
    connect(secure_, &QCheckBox::toggled, this, [](bool on) { settings().secure = on ? 1 : 0; });

    password_ = new QLineEdit;
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(32);
    password_->setToolTip(QStringLiteral("Password"));
    auto* prompt = new QLabel(QStringLiteral("Password:"));
    prompt->setBuddy(password_);
    // The password means something only while it restricts access.
    const auto enablePassword = [this, prompt](bool on) {
        password_->setEnabled(on);
        prompt->setEnabled(on);
    };
    connect(secure_, &QCheckBox::toggled, this, enablePassword);
    enablePassword(secure_->isChecked());

    auto* picture = new QLabel;
    picture->setPixmap(QIcon(QStringLiteral(":/icons/wrench.svg")).pixmap(48, 48));
    picture->setAlignment(Qt::AlignRight | Qt::AlignTop);

    auto* grid = new QGridLayout(tab);
    grid->addWidget(noTray_, 0, 0, 1, 2);
    grid->addWidget(picture, 0, 2, 3, 1);
    grid->addWidget(secure_, 1, 0, 1, 2);
    grid->addWidget(prompt, 2, 0);
    grid->addWidget(password_, 2, 1);
    grid->addWidget(optionGroup(QStringLiteral("Double-click on list will"),
                                QStringLiteral("Action to be taken when double-click on list "
                                               "received"),
                                settings().doubleClickAction,
                                {QStringLiteral("Start URL"), QStringLiteral("Edit Record")}),
                    3, 0, 1, 3);
    grid->addWidget(optionGroup(QStringLiteral("Browse to display at startup"),
                                QStringLiteral("Browse to display at startup"),
                                settings().startupBrowse,
                                {QStringLiteral("Location"), QStringLiteral("Category")}),
                    4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    return tab;
}

QWidget* Setup::optionGroup(const QString& title, const QString& tip, QString& setting,
                            const QStringList& choices)
{
    auto* group = new QGroupBox(title);
    group->setToolTip(tip);
    auto* buttons = new QButtonGroup(group);
    auto* row = new QHBoxLayout(group);
    for (const QString& choice : choices) {
        auto* button = new QRadioButton(choice);
        button->setChecked(setting.trimmed() == choice);
        buttons->addButton(button);
        row->addWidget(button);
    }
    row->addStretch();
    connect(buttons, &QButtonGroup::buttonToggled, this,
            [&setting](QAbstractButton* button, bool on) {
                if (on)
                    setting = button->text();
            });
    return group;
}

void Setup::accept()
{
    // What was typed before the restriction was turned off again is not meant to be stored.
    const QString typed = password_->isEnabled() ? password_->text() : QString();
    if (acceptSetup(settings(), typed, DataStore::current().database()) ==
        SetupResult::NeedsPassword) {
        Prompter::current().show(
            QStringLiteral("Type the password in again to restrict access with it."),
            QStringLiteral("Options"), PromptIcon::Warning);
        password_->setFocus();
        return;
    }
    QDialog::accept();
}

void Setup::reject()
{
    settings() = opened_;
    QDialog::reject();
}

void Setup::run(QWidget* parent)
{
    // What is stored now, which corvalle-cli may have changed since the start: OK writes all
    // five back.
    loadSettings();
    ConfigurationTable& configuration = DataStore::current().configuration;
    if (configuration.open() != NoError)
        return; // the table has said why
    Setup window(parent);
    window.exec();
    configuration.close();
}

} // namespace corvalle
