#pragma once

#include <QString>
#include <QWidget>

// The child of `window` of type W (a button, a label, a check box, ...) that shows `text`, as
// the user finds it; null when there is none.
template <class W> W* widgetWithText(QWidget* window, const QString& text)
{
    for (W* widget : window->findChildren<W*>())
        if (widget->text() == text)
            return widget;
    return nullptr;
}
