#include "widgets/get_password.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "widgets/dialog_units.h"
#include "widgets/ok_cancel_buttons.h"
#include "widgets/window_position.h"

namespace corvalle {

GetPassword::GetPassword(QWidget* parent)
    : QDialog(parent)
    , entry_(new QLineEdit)
{
    setWindowTitle(QStringLiteral("Security Check"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/bell.svg")));
    entry_->setObjectName(QStringLiteral("password"));
    entry_->setEchoMode(QLineEdit::Password);
    entry_->setMaxLength(32);
    entry_->setMinimumWidth(dialogUnits(this, 120, 0).width()); // room for most passwords

    auto* prompt = new QLabel(QStringLiteral("Confirm Password:"));
    prompt->setBuddy(entry_);
    auto* row = new QHBoxLayout;
    row->addWidget(prompt);
    row->addWidget(entry_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(okCancelButtons(this));
    new WindowPositionKeeper(this, QLatin1String(procedure));
}

std::optional<QString> GetPassword::ask(QWidget* parent)
{
    GetPassword window(parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.entry_->text();
}

} // namespace corvalle
