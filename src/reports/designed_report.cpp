/*
 * Turns a design chosen by the user into a page header and one detail band per location.
 * columnsOf() works out the columns for both, so captions and values line up.
 * startDesignedReport() compiles the order and filter, opens the tables and gives ReportRun a
 * function that returns the next band on each call. That function reads the records in pages and
 * keeps its place between calls.
 */
#include "reports/designed_report.h"

#include "reports/query_filter.h"
#include "reports/report_fields.h"
#include "reports/report_fonts.h"
#include "reports/report_order.h"

// Measures in thousandths of an inch from the paper's corner; a band's items are placed
// relative to the band.
namespace corvalle {
namespace {

constexpr int left = 500;
constexpr int width = 7500;
constexpr int headerTop = 500;
constexpr int lineHeight = 150;
constexpr int columnGap = 60;
constexpr int captionTop = headerTop + 440;

// How wide a column is, relative to the others.
int columnWeight(int number)
{
    switch (number) {
    case 7:
    case 8:
    case 13:
    case 21:
        return 6;
    case 10:
    case 19:
    case 12:
    case 20:
        return 2; // room for the caption above a short value
    default:
        return 3;
    }
}

struct Column {
    const PrintableField* field;
    int x;
    int width;
};

// Shares the 7500 of width by weight. Weights 3, 6 and 3 make 12, which gives shares of 1875, 3750
// and 1875 starting at 0, 1875 and 5625. Each text is 60 narrower than its share, which leaves the
// gap between columns.
std::vector<Column> columnsOf(const ReportDesign& design)
{
    int total = 0;
    for (int number : design.columns)
        total += columnWeight(number);
    std::vector<Column> columns;
    int x = 0;
    for (int number : design.columns) {
        const PrintableField* field = printableField(QString::number(number));
        // A number without a field yields no column and does not move x, so the next column takes
        // its place.
        if (!field)
            continue;
        const int w = width * columnWeight(number) / std::max(total, 1);
        columns.push_back({field, x, w - columnGap});
        x += w;
    }
    return columns;
}

// Serves the caption and the value alike, so both keep to the same edge of the column.
quint16 alignOf(const PrintableField& field)
{
    return field.code < 0 ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

ReportBands designedBands(const ReportDesign& design, DayNumber day)
{
    ReportBands bands;
    bands.area = QRect(left, 1188, width, 8938);
    // The title, date and page number share this line; the title is centred and the page number
    // set to the right.
    const QRect line(left, headerTop, width, lineHeight + 40);
    bands.header.push_back(textItem(cutToWidth(design.title, designedTitleWidth), ReportFont::Bold,
                                    line, Qt::AlignHCenter));
    bands.header.push_back(textItem(formatShortDate(day), ReportFont::Small, line));
    bands.pageNumber = line;
    bands.pageNumberFont = ReportFont::Small;
    bands.pageNumberAlign = Qt::AlignRight;
    // Runs from 910 to 1120, 30 beyond the captions above and below, and ends before the records
    // area at 1188.
    bands.header.push_back(greyBandItem(QRect(left, captionTop - 30, width, lineHeight + 60)));
    for (const Column& c : columnsOf(design))
        bands.header.push_back(fittedItem(c.field->label, ReportFont::SmallBold,
                                          QRect(left + c.x, captionTop, c.width, lineHeight),
                                          alignOf(*c.field)));
    return bands;
}

ReportBand designedDetail(const ReportDesign& design, const LocationRecord& r)
{
    ReportBand band;
    // 180 high: the 150 of the line with 15 above and 15 below.
    band.height = lineHeight + 30;
    for (const Column& c : columnsOf(design))
        band.items.push_back(fittedItem(printedText(r, c.field->number), ReportFont::Small,
                                        QRect(c.x, 15, c.width, lineHeight), alignOf(*c.field)));
    return band;
}

std::unique_ptr<ReportRun> startDesignedReport(DataStore& store, const ReportDesign& design,
                                               QString* error)
{
    const ReadOrder order = compileLocationOrder(design.order, error);
    if (order.empty())
        return nullptr;
    // Kept in a local string because `error` may be null, and only this text tells a bad filter
    // from an empty one, which is valid.
    QString filterProblem;
    const SqlFilter filter = compileLocationFilter(design.filter, &filterProblem);
    if (!filterProblem.isEmpty()) {
        if (error)
            *error = filterProblem;
        return nullptr;
    }
    if (store.locations.open() != NoError || store.categories.open() != NoError)
        return nullptr;

    // Read a page of records at a time after the last one read, in the design's order.
    struct Reading {
        std::vector<LocationRecord> page;
        size_t next = 0;
        bool exhausted = false;
        std::optional<LocationRecord> last;
    };
    // Shared, so that the state outlives this function and copies of the callback go on from the
    // same place.
    auto reading = std::make_shared<Reading>();
    const qint64 total = store.locations.count(filter.isEmpty() ? nullptr : &filter);
    // The callback refers to the store's own table, so the store must outlive the run; the order,
    // filter and design are copied into it.
    LocationsTable& table = store.locations;
    return std::make_unique<ReportRun>(
        designedBands(design, today()), total,
        [reading, &table, order, filter, design]() -> std::optional<ReportBand> {
            constexpr int pageSize = 512;
            // A page shorter than 512 marks the end. With 1100 records the reads give 512, 512 and
            // 76; with exactly 1024 the third read is empty and ends the report.
            if (reading->next >= reading->page.size()) {
                if (reading->exhausted)
                    return std::nullopt;
                reading->page =
                    table.readPage(order, filter.isEmpty() ? nullptr : &filter,
                                   reading->last ? &*reading->last : nullptr, true, pageSize);
                reading->next = 0;
                reading->exhausted = reading->page.size() < size_t(pageSize);
                if (reading->page.empty())
                    return std::nullopt;
            }
            // A copy, not a pointer into the page, because the next read starts after this record
            // while it replaces the page.
            reading->last = reading->page[reading->next++];
            return designedDetail(design, *reading->last);
        });
}

} // namespace corvalle
