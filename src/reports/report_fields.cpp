/*
 * Holds the fixed tables of printable fields, sort fields and ready orders, finds a printable
 * field from typed text, and turns one field of a record into report text. The field number ties
 * these together: printableField yields an entry, and printedText switches on that entry's number.
 * The tables are built on first use and then stay put, so the references and pointers handed out
 * remain usable while the program runs.
 */
#include "reports/report_fields.h"

#include "data/tables.h"

namespace corvalle {

const QList<PrintableField>& printableFields()
{
    // Each number here needs a matching case in printedText, or the column prints empty. The
    // numbers are also what saveReportDesign writes, so renumbering a field would change the
    // columns of designs already kept. Validated has code -1 like Rating, although it prints as a
    // name.
    static const QList<PrintableField> fields{
        {7, QStringLiteral("URL:Location"), QStringLiteral("Location"), 0},
        {8, QStringLiteral("URL:Description"), QStringLiteral("Description"), 0},
        {9, QStringLiteral("URL:Category"), QStringLiteral("Category"), 0},
        {10, QStringLiteral("URL:Rating"), QStringLiteral("Rating"), -1},
        {11, QStringLiteral("URL:Keyword"), QStringLiteral("Keyword"), 0},
        {12, QStringLiteral("URL:LastVisit"), QStringLiteral("Last Visit"), 0},
        {13, QStringLiteral("URL:Comments"), QStringLiteral("Comments"), 0},
        {14, QStringLiteral("URL:UserName"), QStringLiteral("User Name"), 0},
        {15, QStringLiteral("URL:Password"), QStringLiteral("Password"), 0},
        {16, QStringLiteral("URL:Custom1"), QStringLiteral("Custom 1"), 0},
        {17, QStringLiteral("URL:Custom2"), QStringLiteral("Custom 2"), 0},
        {18, QStringLiteral("URL:Custom3"), QStringLiteral("Custom 3"), 0},
        {19, QStringLiteral("URL:Validated"), QStringLiteral("Validated"), -1},
        {20, QStringLiteral("URL:LastValidated"), QStringLiteral("Last Validated"), 0},
        {21, QStringLiteral("URL:MovedTo"), QStringLiteral("Moved To"), 0},
    };
    return fields;
}

const QList<SortField>& sortFields()
{
    static const QList<SortField> fields = [] {
        QList<SortField> all{
            {QStringLiteral("Location"), QStringLiteral("URL:Location"), true},
            {QStringLiteral("Description"), QStringLiteral("URL:Description"), true},
            {QStringLiteral("Category"), QStringLiteral("URL:Category"), true},
            {QStringLiteral("Rating"), QStringLiteral("URL:Rating"), false},
            {QStringLiteral("Keyword"), QStringLiteral("URL:Keyword"), true},
            {QStringLiteral("Site Info"), QStringLiteral("URL:SiteInfo"), true},
            {QStringLiteral("Last Visit"), QStringLiteral("URL:LastVisit"), false},
            {QStringLiteral("Last Validated"), QStringLiteral("URL:LastValidated"), false},
            {QStringLiteral("Validated"), QStringLiteral("URL:Validated"), false},
            {QStringLiteral("Moved To"), QStringLiteral("URL:MovedTo"), true},
            {QStringLiteral("Comments"), QStringLiteral("URL:Comments"), true},
            {QStringLiteral("User Name"), QStringLiteral("URL:UserName"), true},
            {QStringLiteral("Password"), QStringLiteral("URL:Password"), true},
            {QStringLiteral("Custom 1"), QStringLiteral("URL:Custom1"), true},
            {QStringLiteral("Custom 2"), QStringLiteral("URL:Custom2"), true},
            {QStringLiteral("Custom 3"), QStringLiteral("URL:Custom3"), true},
            {QStringLiteral("Original Filename"), QStringLiteral("URL:OriginalFilename"), true},
        };
        // Sorting by field rather than label fixes the order whatever sequence the list above is
        // written in. Every field starts with "URL:", so the part after the colon decides:
        // Category comes first and Validated last. The lambda runs once, when the static is
        // initialised.
        std::sort(all.begin(), all.end(), [](const SortField& a, const SortField& b) {
            return a.field.compare(b.field, Qt::CaseInsensitive) < 0;
        });
        return all;
    }();
    return fields;
}

const QList<ReadyOrder>& readyOrders()
{
    // Each expression has to be readable by compileLocationOrder: commas separate the terms, the
    // first term ranks first and later ones break ties. The rating order thus compares ratings,
    // with the minus sign marking that term, then descriptions, then locations.
    static const QList<ReadyOrder> orders{
        {QStringLiteral("Site Location"), QStringLiteral("UPPER(URL:Location)")},
        {QStringLiteral("Site Description"), QStringLiteral("UPPER(URL:Description)")},
        {QStringLiteral("Category"), QStringLiteral("UPPER(URL:Category),UPPER(URL:Description)")},
        {QStringLiteral("Category then Location"),
         QStringLiteral("UPPER(URL:Category),UPPER(URL:Location)")},
        {QStringLiteral("Rating"),
         QStringLiteral("-URL:Rating,UPPER(URL:Description),UPPER(URL:Location)")},
        {QStringLiteral("Keyword"),
         QStringLiteral("UPPER(URL:Keyword),UPPER(URL:Description),UPPER(URL:Location)")},
    };
    return orders;
}

const PrintableField* printableField(const QString& name)
{
    const QString wanted = name.trimmed();
    bool isNumber = false;
    const int number = wanted.toInt(&isNumber);
    for (const PrintableField& f : printableFields()) {
        // Text that parses as an integer is matched by number alone, so " 8 " finds Description
        // and "99" finds nothing. Other text is tried as the full field, the part after the colon,
        // and the label; both short forms are needed because "LastVisit" and "Last Visit" differ
        // by a space.
        if (isNumber
                ? f.number == number
                : f.field.compare(wanted, Qt::CaseInsensitive) == 0 ||
                      f.field.section(QLatin1Char(':'), 1).compare(wanted, Qt::CaseInsensitive) ==
                          0 ||
                      f.label.compare(wanted, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QString printedText(const LocationRecord& r, int number)
{
    switch (number) {
    case 7:
        return r.location.clippedText();
    case 8:
        return r.description.clippedText();
    case 9:
        return r.category.clippedText();
    case 10:
        return QString::number(r.rating);
    case 11:
        return r.keyword.clippedText();
    case 12:
        return formatShortDate(r.lastVisit);
    case 13:
        return r.comments.clippedText();
    case 14:
        // The asterisks count the clipped text, so an empty password prints as nothing and a
        // six-character one as "******".
        return r.userName.clippedText();
    case 15:
        // Shown as the lists show it: the length, never the letters.
        return QString(r.password.clippedText().size(), QLatin1Char('*'));
    case 16:
        return r.custom1.clippedText();
    case 17:
        return r.custom2.clippedText();
    case 18:
        return r.custom3.clippedText();
    case 19:
        return validationName(r.validated);
    case 20:
        return formatShortDate(r.lastValidated);
    case 21:
        return r.movedTo.clippedText();
    }
    // A number outside 7 to 21 gives empty text instead of an error.
    return QString();
}

} // namespace corvalle
