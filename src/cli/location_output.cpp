/*
 * Turns one location record into text for the command line, as a tab-separated row or as a JSON
 * object. Both forms carry the same fields, with text taken through clippedText() and the dates
 * through formatIsoDate(). Both get the password from shownPassword(), so whether it is masked is
 * decided in one place.
 */
#include "cli/location_output.h"

#include <QStringList>

#include "cli/cli_output.h"

namespace corvalle {
namespace {

// Masks with one asterisk per QChar of the clipped password: "abc" gives "***", and an empty
// password stays empty.
QString shownPassword(const LocationRecord& r, const OutputOptions& options)
{
    const QString password = r.password.clippedText();
    return options.showPasswords ? password : QString(password.size(), QLatin1Char('*'));
}

} // namespace

QString locationTsvHeader()
{
    return tsvLine({"Location", "Description", "Category", "Rating", "Keyword", "LastVisit",
                    "LastValidated", "Validated", "MovedTo", "Comments", "UserName", "Password",
                    "Custom1", "Custom2", "Custom3", "OriginalFilename", "SiteInfo"});
}

QString locationTsv(const LocationRecord& r, const OutputOptions& options)
{
    // Values are tied to their column names by position alone: a field added, dropped or moved
    // here needs the same change in locationTsvHeader().
    const QStringList fields{
        r.location.clippedText(),         r.description.clippedText(),  r.category.clippedText(),
        QString::number(r.rating),        r.keyword.clippedText(),      formatIsoDate(r.lastVisit),
        formatIsoDate(r.lastValidated),   QString::number(r.validated), r.movedTo.clippedText(),
        r.comments.clippedText(),         r.userName.clippedText(),     shownPassword(r, options),
        r.custom1.clippedText(),          r.custom2.clippedText(),      r.custom3.clippedText(),
        r.originalFilename.clippedText(), r.siteInfo.clippedText(),
    };
    return tsvLine(fields);
}

QJsonObject locationJson(const LocationRecord& r, const OutputOptions& options)
{
    // QJsonObject keeps its members sorted by key, so the order of this list does not set the
    // order of the output.
    return {
        {"location", r.location.clippedText()},
        {"description", r.description.clippedText()},
        {"category", r.category.clippedText()},
        {"rating", r.rating},
        {"keyword", r.keyword.clippedText()},
        {"lastVisit", formatIsoDate(r.lastVisit)},
        {"lastValidated", formatIsoDate(r.lastValidated)},
        {"validated", r.validated},
        {"movedTo", r.movedTo.clippedText()},
        {"comments", r.comments.clippedText()},
        {"userName", r.userName.clippedText()},
        {"password", shownPassword(r, options)},
        {"custom1", r.custom1.clippedText()},
        {"custom2", r.custom2.clippedText()},
        {"custom3", r.custom3.clippedText()},
        {"originalFilename", r.originalFilename.clippedText()},
        {"siteInfo", r.siteInfo.clippedText()},
    };
}

} // namespace corvalle
