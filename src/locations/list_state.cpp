/*
 * Turns column layouts and heading orders into INI text and back. A designed format becomes the
 * starting layout through designedLayout, while the user's own layout is kept in the shorter form
 * that formatListLayout writes and parseListLayout reads. ListState stores both texts and the
 * heading order under keys of one list, and restoreLayout compares the designs before it looks at
 * the user's layout. Text that does not parse gives no layout or no order, never part of one.
 */
#include "locations/list_state.h"

#include <QRegularExpression>
#include <QStringList>

#include "data/ini_file.h"
#include "data/window_positions.h"
#include "locations/location_list_model.h"

namespace corvalle {

// restoreLayout compares this text as a whole, so any edit here makes it pass over the saved
// layout at the next opening. The columns must stand in model order, because Browse Locations
// calls designedLayout without a column list.
QString browseDesignedFormat()
{
    return QStringLiteral(
        "10R(1)|MI@p pb@107L|M~Description~@S100@89L|M~Location~@S255@60L|M~Category~@S50@"
        "25L|M~Rating~@N2b@46L(2)|M~Keyword~L(1)@s20@47L(1)|M~Last Visit~@d17@51L(1)|M~Last "
        "Validated~@d17@100L(1)|M~Comments~@s255@100L(1)|M~User Name~@s40@80L(1)|M~Password~@"
        "s20@100L(1)|M~Custom 1~@s60@100L(1)|M~Custom 2~@s60@100L(1)|M~Custom 3~@s60@");
}

QString categoryViewDesignedFormat()
{
    return QStringLiteral(
        "10R(1)|MI@p pb@101L|M~Description~@S100@87L|M~Location~@S255@25L|M~Rating~@N2b@"
        "46L(2)|M~Keyword~L(1)@s20@51L(1)|M~Last Validated~@d17@47L(1)|M~Last Visit~@d17@"
        "100L(1)|M~Comments~@s255@100L(1)|M~User Name~@s40@80L(1)|M~Password~@s20@100L(1)|M~"
        "Custom 1~@s60@100L(1)|M~Custom 2~@s60@100L(1)|M~Custom 3~@s60@");
}

// Paired by position with the thirteen columns of categoryViewDesignedFormat: change both
// together, or widths go to the wrong columns.
const std::vector<int>& categoryViewDesignedColumns()
{
    // No Category column, and Last Validated before Last Visit.
    static const std::vector<int> columns = {
        LocationListModel::ValidatedColumn, LocationListModel::DescriptionColumn,
        LocationListModel::LocationColumn,  LocationListModel::RatingColumn,
        LocationListModel::KeywordColumn,   LocationListModel::LastValidatedColumn,
        LocationListModel::LastVisitColumn, LocationListModel::CommentsColumn,
        LocationListModel::UserNameColumn,  LocationListModel::PasswordColumn,
        LocationListModel::Custom1Column,   LocationListModel::Custom2Column,
        LocationListModel::Custom3Column,
    };
    return columns;
}

// In "46L(2)|M" the pattern finds the width 46; the 100 in "@S100@" is passed over, as no
// alignment letter and bar follow it. The size of the layout before each push is the position of
// the column being added, and past the end of "columns" that position itself is the model column.
ListLayout designedLayout(const QString& designedFormat, const std::vector<int>& columns)
{
    // Each column starts with its width and alignment, an indent perhaps, and "|M".
    static const QRegularExpression column(QStringLiteral(R"((\d+)[LRCD](?:\(\d+\))?\|M)"));
    ListLayout layout;
    for (const QRegularExpressionMatch& m : column.globalMatch(designedFormat))
        layout.push_back({layout.size() < columns.size() ? columns[layout.size()]
                                                         : static_cast<int>(layout.size()),
                          m.captured(1).toInt(), false});
    return layout;
}

QString formatListLayout(const ListLayout& layout)
{
    QStringList parts;
    for (const ListColumn& c : layout)
        parts << QStringLiteral("%1:%2%3").arg(c.column).arg(c.width).arg(
            c.hidden ? QStringLiteral(":H") : QString());
    return parts.join(QLatin1Char('|'));
}

// The number of parts must equal columnCount and no column may repeat, so each occurs exactly
// once. For three columns "2:40|0:10|1:60:H" is accepted, and "0:10|0:20|1:60" fails at the second
// 0.
std::optional<ListLayout> parseListLayout(const QString& text, int columnCount)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() != columnCount)
        return std::nullopt;
    ListLayout layout;
    std::vector<bool> seen(static_cast<size_t>(columnCount), false);
    for (const QString& part : parts) {
        const QStringList items = part.split(QLatin1Char(':'));
        bool columnOk = false;
        bool widthOk = false;
        const int column = items.value(0).toInt(&columnOk);
        const int width = items.value(1).toInt(&widthOk);
        const bool hidden = items.size() == 3 && items[2] == QLatin1String("H");
        // The range tests must stand before the look into "seen", which a column out of range
        // would overrun. A third item other than H, or a fourth item, is refused and not taken for
        // a shown column.
        if (!columnOk || !widthOk || width < 0 || column < 0 || column >= columnCount ||
            seen[static_cast<size_t>(column)] || (items.size() != 2 && !hidden))
            return std::nullopt;
        seen[static_cast<size_t>(column)] = true;
        layout.push_back({column, width, hidden});
    }
    return layout;
}

// An empty path stands for the position store's file, looked up once here and used for all later
// reads and writes.
ListState::ListState(QString section, QString listName, QString iniPath)
    : section_(std::move(section))
    , listName_(std::move(listName))
    , iniPath_(iniPath.isEmpty() ? PositionStore::current().path() : std::move(iniPath))
{
}

// The list name keeps several lists of one window apart within the same section.
QString ListState::key(const char* name) const
{
    return QString::fromLatin1(name) + listName_;
}

// A first run finds no stored design, which counts as a different one: the design is written and
// the caller keeps its designed layout.
std::optional<ListLayout> ListState::restoreLayout(const QString& designedFormat, int columnCount)
{
    IniFile ini(iniPath_);
    if (ini.value(section_, key("SRCFOriginal")) != designedFormat) {
        ini.setValue(section_, key("SRCFOriginal"), designedFormat);
        return std::nullopt;
    }
    const QString user = ini.value(section_, key("SRCF"));
    if (user.isEmpty())
        return std::nullopt;
    return parseListLayout(user, columnCount);
}

void ListState::saveLayout(const ListLayout& layout)
{
    IniFile(iniPath_).setValue(section_, key("SRCF"), formatListLayout(layout));
}

// "3,D" gives column 3 descending; "3", "3,X" or a column the list does not have gives column -1.
HeaderSort ListState::sort(int columnCount) const
{
    // "column,A" or "column,D"; anything else is no heading order.
    const QStringList parts =
        IniFile(iniPath_).value(section_, key("HeaderSort")).split(QLatin1Char(','));
    bool ok = false;
    const int column = parts.value(0).toInt(&ok);
    if (!ok || parts.size() != 2 || column < 0 || column >= columnCount ||
        (parts[1] != QLatin1String("A") && parts[1] != QLatin1String("D")))
        return {};
    return {column, parts[1] == QLatin1String("D")};
}

// No order is stored as an empty text, which sort() reads back as none because it holds no number.
void ListState::saveSort(const HeaderSort& sort)
{
    IniFile(iniPath_).setValue(
        section_, key("HeaderSort"),
        sort.column < 0 ? QString()
                        : QStringLiteral("%1,%2")
                              .arg(sort.column)
                              .arg(sort.descending ? QLatin1Char('D') : QLatin1Char('A')));
}

} // namespace corvalle
