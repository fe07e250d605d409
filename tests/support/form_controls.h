#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Finding a window's controls as a user does: by the prompt before them or their text.

// The control a prompt of the window leads to (its buddy); null when there is none.
template <class W = QLineEdit> W* field(QWidget* window, const QString& prompt)
{
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == prompt)
            return qobject_cast<W*>(label->buddy());
    return nullptr;
}

// The push button of the window that reads `text`; null when there is none.
inline QPushButton* button(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}
