#pragma once

#include <vector>

#include <QRect>
#include <QString>

// A laid-out page of a report: what to paint and where, measured in thousandths of an inch
// from the paper's top left corner. Pages are laid out once and kept in this form, so a
// preview repaints them without reading the tables again, and a long report stays small.
namespace corvalle {

enum class ReportFont : quint8 { Body, Bold, Small, SmallBold };

struct ReportItem {
    enum Kind : quint8 { Text, TextBlock, GreyBand, Rule };

    Kind kind = Text;
    ReportFont font = ReportFont::Body;
    // Text: Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter; the text fits its width.
    quint16 align = 0;
    QRect rect; // a rule runs along its top edge (or its left edge when it has no width)
    QString text;
};

struct ReportPage {
    std::vector<ReportItem> items;
};

using ReportPages = std::vector<ReportPage>;

} // namespace corvalle
