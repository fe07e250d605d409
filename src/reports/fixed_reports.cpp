/*
 * Lays out and starts the fixed lists of locations and categories. startFixedReport opens the
 * table and gives a ReportRun the page bands together with a function that makes a detail band of
 * the next record. Header and details are built apart, so their columns and the order of their two
 * lines must be kept in step by hand, through the constants and the same descriptionFirst. Header
 * and footer rectangles count from the paper's corner and so add `left`; detail items count from
 * their band and do not.
 */
#include "reports/fixed_reports.h"

#include "reports/report_fonts.h"

// Measures in thousandths of an inch from the paper's corner; a band's items are placed
// relative to the band.
namespace corvalle {
namespace {

constexpr int left = 1000;
constexpr int width = 6000;
constexpr int lineHeight = 177;
constexpr int footerTop = 9000;
constexpr int footerHeight = 219;
constexpr int pageNumberLeft = 5250;

// The three columns of a location list.
constexpr int leftColumn = 52, leftWidth = 4396;
// The category shares its line with the rating and has to end before it: 4469 + 1125 = 5594, short
// of 5667. The keyword stands on the other line, where the rating column is empty, and may run on
// to 5869.
constexpr int middleColumn = 4469, categoryWidth = 1125, keywordWidth = 1400;
constexpr int rightColumn = 5667, ratingWidth = 271;
// The lower line of text ends at 229 + 177 = 406, above the rule at 458, and the band goes on to
// 510 to keep the next record clear of the rule.
constexpr int detailHeight = 510, ruleAt = 458, ruleLeft = 50, ruleWidth = 5900;
constexpr int firstLine = 21, secondLine = 229;

QRect titleRect()
{
    return QRect(left, 1000, width, lineHeight + 40);
}

void addFooter(ReportBands& bands)
{
    bands.pageNumber =
        QRect(left + pageNumberLeft, footerTop, width - pageNumberLeft, footerHeight);
    bands.pageNumberFont = ReportFont::Small;
}

// A caption of the rating column ends where the right-aligned rating ends.
QRect ratingCaption(int y)
{
    // Wider than the 271 of the rating itself, so the caption grows to the left: it runs from 6338
    // to 6938, where the rating column also ends.
    constexpr int captionWidth = 600;
    return QRect(left + rightColumn + ratingWidth - captionWidth, y, captionWidth, lineHeight);
}

} // namespace

// The list is built on the first call and does not change after that, so the pointers
// fixedReport() hands out stay good while the program runs. `key` belongs to the table that
// `categories` selects.
const QList<FixedReport>& fixedReports()
{
    static const QList<FixedReport> reports{
        {QStringLiteral("PrintURL:K_Description"), QStringLiteral("description"),
         QStringLiteral("URLs by Description"), false, LocationsTable::K_Description, true},
        {QStringLiteral("PrintURL:K_Location"), QStringLiteral("location"),
         QStringLiteral("URLs by Location"), false, LocationsTable::K_Location, false},
        {QStringLiteral("PrintURL:K_Category"), QStringLiteral("category"),
         QStringLiteral("URLs by Category"), false, LocationsTable::K_Category, false},
        {QStringLiteral("PrintURL:K_Rating"), QStringLiteral("rating"),
         QStringLiteral("URLs by Rating"), false, LocationsTable::K_Rating, false},
        {QStringLiteral("PrintURL:K_Keyword"), QStringLiteral("keyword"),
         QStringLiteral("URLs by Keyword"), false, LocationsTable::K_Keyword, false},
        {QStringLiteral("PrintCAT:K_Category"), QStringLiteral("categories"),
         QStringLiteral("Categories"), true, CategoriesTable::K_Category, false},
    };
    return reports;
}

const FixedReport* fixedReport(const QString& procedureOrName)
{
    // "rating" and "printurl:k_rating" both find the entry of K_Rating; the first match ends the
    // search.
    for (const FixedReport& r : fixedReports())
        if (r.procedure.compare(procedureOrName, Qt::CaseInsensitive) == 0 ||
            r.name.compare(procedureOrName, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

ReportBands locationListBands(const QString& title, bool descriptionFirst)
{
    ReportBands bands;
    bands.area = QRect(left, 1720, width, 7281);
    bands.header.push_back(textItem(title, ReportFont::Bold, titleRect(), Qt::AlignHCenter));
    bands.header.push_back(greyBandItem(QRect(left, 1260, width, 460)));
    // The lines are 208 apart, as firstLine and secondLine are in the details (229 - 21).
    const int upper = 1260 + 31, lower = upper + 208;
    const int locationLine = descriptionFirst ? lower : upper;
    const int descriptionLine = descriptionFirst ? upper : lower;
    auto caption = [&](const char* text, int x, int y) {
        bands.header.push_back(textItem(QString::fromLatin1(text), ReportFont::Body,
                                        QRect(left + x, y, leftWidth, lineHeight)));
    };
    caption("Location", leftColumn, locationLine);
    caption("Category", middleColumn, locationLine);
    bands.header.push_back(textItem(QStringLiteral("Rating"), ReportFont::Body,
                                    ratingCaption(locationLine), Qt::AlignRight));
    caption("Description", leftColumn, descriptionLine);
    caption("Keyword", middleColumn, descriptionLine);
    addFooter(bands);
    return bands;
}

// Puts five fields on two lines and a rule below them. `descriptionFirst` must be the value given
// to locationListBands, or the captions name the wrong lines.
ReportBand locationDetail(const LocationRecord& r, bool descriptionFirst)
{
    const int locationLine = descriptionFirst ? secondLine : firstLine;
    const int descriptionLine = descriptionFirst ? firstLine : secondLine;
    ReportBand band;
    band.height = detailHeight;
    band.items.reserve(6);
    auto field = [&](const QString& text, int cut, int x, int y, int w, quint16 align) {
        band.items.push_back(
            fittedItem(cutToWidth(text, cut), ReportFont::Body, QRect(x, y, w, lineHeight), align));
    };
    field(r.location.clippedText(), 100, leftColumn, locationLine, leftWidth, Qt::AlignLeft);
    field(r.category.clippedText(), 30, middleColumn, locationLine, categoryWidth, Qt::AlignLeft);
    field(QString::number(r.rating), 2, rightColumn, locationLine, ratingWidth, Qt::AlignRight);
    field(r.description.clippedText(), 100, leftColumn, descriptionLine, leftWidth, Qt::AlignLeft);
    field(r.keyword.clippedText(), 20, middleColumn, descriptionLine, keywordWidth, Qt::AlignLeft);
    band.items.push_back(ruleAcross(ruleLeft, ruleAt, ruleWidth));
    return band;
}

ReportBands categoryListBands(const QString& title)
{
    ReportBands bands;
    // Leaves a gap of 31 below the grey band, which ends at 1229 + 280 = 1509.
    bands.area = QRect(left, 1540, width, 7458);
    bands.header.push_back(textItem(title, ReportFont::Bold, titleRect(), Qt::AlignHCenter));
    bands.header.push_back(greyBandItem(QRect(left, 1229, width, 280)));
    bands.header.push_back(textItem(QStringLiteral("Category"), ReportFont::Body,
                                    QRect(left + 52, 1229 + 52, 2260, lineHeight)));
    bands.header.push_back(textItem(QStringLiteral("Description"), ReportFont::Body,
                                    QRect(left + 2458, 1229 + 52, 3510, lineHeight)));
    bands.header.push_back(ruleDown(left + 2375, 1229, 280));
    addFooter(bands);
    return bands;
}

// The description decides the height: it is measured first, and the band, the rule beside the text
// and the rule below it all follow from the result.
ReportBand categoryDetail(const CategoryRecord& r)
{
    constexpr int textLeft = 2427, textWidth = 3510, textTop = 42;
    constexpr int baseHeight = 365, baseRule = 281;
    const QString description = printableText(r.description.clippedText(), true);
    // A long description wraps: the band grows with it, so that none of it is lost.
    const int textHeight =
        std::max(lineHeight, wrappedHeight(description, ReportFont::Body, textWidth));
    // One line needs no growth: 42 + 177 - 281 + 20 is below zero. A text 531 high gives 42 + 531
    // - 281 + 20 = 312, so the band becomes 677 high and its rule moves to 593, still 20 below the
    // end of the text at 573.
    const int grown = std::max(0, textTop + textHeight - baseRule + 20);
    ReportBand band;
    band.height = baseHeight + grown;
    band.items.push_back(fittedItem(cutToWidth(r.category.clippedText(), 30), ReportFont::Body,
                                    QRect(52, textTop, 2260, lineHeight)));
    // Spans the whole grown band, so that the lines of successive records can meet.
    band.items.push_back(ruleDown(2354, 0, band.height));
    ReportItem text =
        textItem(description, ReportFont::Body, QRect(textLeft, textTop, textWidth, textHeight));
    // textHeight was measured with wrapping, so the item must be a block of text and not a single
    // line.
    text.kind = ReportItem::TextBlock;
    band.items.push_back(text);
    band.items.push_back(ruleAcross(ruleLeft, baseRule + grown, ruleWidth));
    return band;
}

std::unique_ptr<ReportRun> startFixedReport(DataStore& store, const FixedReport& report)
{
    if (report.categories) {
        if (store.categories.open() != NoError)
            return nullptr;
        // The cursor has to outlive this function, so the lambda shares its ownership; it also
        // keeps the place in the table between two calls.
        auto cursor = std::make_shared<CategoriesTable::Cursor>(store.categories.read(report.key));
        return std::make_unique<ReportRun>(categoryListBands(report.title),
                                           store.categories.records(),
                                           [cursor]() -> std::optional<ReportBand> {
                                               CategoryRecord r;
                                               if (!cursor->next(r))
                                                   return std::nullopt;
                                               return categoryDetail(r);
                                           });
    }
    if (store.locations.open() != NoError)
        return nullptr;
    auto cursor = std::make_shared<LocationsTable::Cursor>(store.locations.read(report.key));
    // Copied, so that the lambda does not depend on `report` after the return.
    const bool descriptionFirst = report.descriptionFirst;
    return std::make_unique<ReportRun>(locationListBands(report.title, descriptionFirst),
                                       store.locations.records(),
                                       [cursor, descriptionFirst]() -> std::optional<ReportBand> {
                                           LocationRecord r;
                                           if (!cursor->next(r))
                                               return std::nullopt;
                                           return locationDetail(r, descriptionFirst);
                                       });
}

} // namespace corvalle
