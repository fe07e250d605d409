#include "widgets/window_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace corvalle {

void pressOnEnter(QWidget* window, QAbstractButton* button)
{
    // A push button that has the focus takes Enter itself, as in a dialog.
    const auto press = [window, button] {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        (focused && window->isAncestorOf(focused) ? focused : button)->click();
    };
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        new QShortcut(QKeySequence(key), window, press, Qt::WidgetWithChildrenShortcut);
}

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
