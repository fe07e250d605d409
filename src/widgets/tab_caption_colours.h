#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>

class QTabWidget;
class QWidget;

// Draws the captions of the tabs that are not selected in grey, in every tab sheet of a
// window, and keeps them so as tabs are selected.
namespace corvalle {

class TabCaptionColours {
public:
    TabCaptionColours() = default;
    ~TabCaptionColours() { release(); }
    TabCaptionColours(const TabCaptionColours&) = delete;
    TabCaptionColours& operator=(const TabCaptionColours&) = delete;

    // Collects every tab sheet of `window` and recolours whenever one changes its tab.
    void prepare(QWidget* window);
    void refresh();
    void release();

    static const QColor& unselectedColour();

private:
    QList<QPointer<QTabWidget>> sheets_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace corvalle
