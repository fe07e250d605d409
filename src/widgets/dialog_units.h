#pragma once

#include <algorithm>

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

// Column widths are kept in horizontal dialog units of the list's font, rounded both ways so
// that a width read back is the width set.
inline int unitsToPixels(const QFontMetrics& metrics, int units)
{
    return (units * metrics.averageCharWidth() + 2) / 4;
}

inline int pixelsToUnits(const QFontMetrics& metrics, int pixels)
{
    const int average = std::max(metrics.averageCharWidth(), 1);
    return (pixels * 4 + average / 2) / average;
}

// Makes `window` at least as wide as its title bar needs to show its title whole: the title
// in a bold face of the window's font, and room for the icon and the buttons beside it.
inline void keepTitleWhole(QWidget* window)
{
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int needed = metrics.horizontalAdvance(window->windowTitle()) + 8 * metrics.height();
    window->setMinimumWidth(std::max(window->minimumWidth(), needed));
}

} // namespace corvalle
