#pragma once

#include <QLineEdit>
#include <QStringList>

#include "widgets/command_table.h"

// Lets the frame start `procedures` without their real windows: each opens, once at a time,
// a line edit titled with the procedure's name and adds that name to `started`.
inline void registerStandInWindows(QStringList& started, const QStringList& procedures)
{
    for (const QString& procedure : procedures) {
        corvalle::registerChildWindow(
            procedure,
            [&started, procedure] {
                started.append(procedure);
                auto* window = new QLineEdit;
                window->setWindowTitle(procedure);
                return window;
            },
            true);
    }
}
