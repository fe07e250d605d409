#pragma once

#include <QFontMetrics>
#include <QSize>
#include <QWidget>

// Window sizes are designed in dialog units of the window's font: a horizontal unit is a
// quarter of the average character width, a vertical unit an eighth of the character height.
namespace corvalle {

inline QSize dialogUnits(const QWidget* window, int width, int height)
{
    const QFontMetrics metrics(window->font());
    return {width * metrics.averageCharWidth() / 4, height * metrics.height() / 8};
}

} // namespace corvalle
