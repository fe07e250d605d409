#pragma once

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

// Clicks the visible button of `window` that has this text, as the user would; the test
// fails when there is none.
inline void clickButton(QWidget* window, const QString& text)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text() == text && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(text)));
}
