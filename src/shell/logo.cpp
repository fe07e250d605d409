#include "shell/logo.h"

#include <QIcon>
#include <QLabel>

namespace corvalle {

QLabel* makeLogo(QWidget* parent)
{
    auto* logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(QIcon(QStringLiteral(":/icons/cvlogo.svg")).pixmap(QSize(320, 120)));
    return logo;
}

} // namespace corvalle
