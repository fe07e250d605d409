#include "widgets/close_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace corvalle {

void closeOnEscape(QWidget* window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window, window, &QWidget::close,
                                 Qt::WidgetWithChildrenShortcut);
    escape->setObjectName(QStringLiteral("closeOnEscape"));
}

void closeOnCtrlF4(QWidget* sub, QWidget* window)
{
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    // The sub-window's own menu holds the platform's close keys; a second binding of the same
    // key would make both ambiguous.
    if (QKeySequence::keyBindings(QKeySequence::Close).contains(ctrlF4))
        return;
    new QShortcut(ctrlF4, sub, window, &QWidget::close, Qt::WidgetWithChildrenShortcut);
}

} // namespace corvalle
