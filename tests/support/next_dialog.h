#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTimer>

// Runs `act` on the next modal dialog once it is up (giving up after about two seconds), and
// cancels the dialog when `act` left it open, so that a failing test does not hang.
inline void onNextDialog(const std::function<void(QDialog*)>& act, int tries = 200)
{
    QTimer::singleShot(10, [act, tries] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            act(dialog);
            QTimer::singleShot(1000, dialog, [dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
        } else if (tries > 0)
            onNextDialog(act, tries - 1);
    });
}
