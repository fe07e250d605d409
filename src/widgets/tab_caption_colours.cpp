/*
 * Greys the captions of unselected tabs in a window's tab sheets. prepare gathers the sheets and
 * connects their tab changes to refresh, which recolours them all; prepare colours nothing itself,
 * so the first colouring needs a call of refresh.
 */
#include "widgets/tab_caption_colours.h"

#include <QColor>
#include <QTabBar>
#include <QTabWidget>

namespace corvalle {

const QColor& TabCaptionColours::unselectedColour()
{
    static const QColor grey(163, 163, 163);
    return grey;
}

void TabCaptionColours::prepare(QWidget* window)
{
    release();
    for (QTabWidget* sheet : window->findChildren<QTabWidget*>()) {
        sheets_.append(sheet);
        connections_.append(
            QObject::connect(sheet, &QTabWidget::currentChanged, sheet, [this] { refresh(); }));
    }
}

void TabCaptionColours::release()
{
    // The connected lambdas hold `this`, so they must be cut before the object goes.
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
    connections_.clear();
    sheets_.clear();
}

void TabCaptionColours::refresh()
{
    for (QTabWidget* sheet : sheets_) {
        if (!sheet)
            continue;
        QTabBar* bar = sheet->tabBar();
        // An invalid QColor gives the selected tab the bar's own text colour back.
        for (int i = 0; i < bar->count(); ++i)
            bar->setTabTextColor(i, i == bar->currentIndex() ? QColor() : unselectedColour());
    }
}

} // namespace corvalle
