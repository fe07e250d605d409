#include "widgets/ok_cancel_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

namespace corvalle {

QHBoxLayout* okCancelButtons(QDialog* form)
{
    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icons/ok.svg")), QStringLiteral("&OK"));
    auto* cancel =
        new QPushButton(QIcon(QStringLiteral(":/icons/cancel.svg")), QStringLiteral("Cancel"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace corvalle
