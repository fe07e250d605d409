#include "export/bookmark_writer.h"

#include <QStringBuilder>
#include <QTimeZone>

#include "export/html_escape.h"
#include "export/staged_files.h"

namespace corvalle {
namespace {

// Seconds since 1970 at the start of `day` (UTC).
QString epochSeconds(DayNumber day)
{
    // Every UTC day has 86,400 seconds, so a valid day needs no time zone conversion.
    const QDate date = dateOfDay(day);
    if (!date.isValid())
        return QString::number(date.startOfDay(QTimeZone::utc()).toSecsSinceEpoch());
    constexpr qint64 epochJulianDay = 2440588; // 1 January 1970
    return QString::number((date.toJulianDay() - epochJulianDay) * 86400);
}

} // namespace

BookmarkWriter::BookmarkWriter(const ExportOptions& options, StagedFiles& files)
    : options_(options)
    , files_(files)
{
}

bool BookmarkWriter::start()
{
    file_ = files_.create(options_.fileName, false, FileStep::Opening);
    if (!file_)
        return false;
    for (const char* line :
         {"<!DOCTYPE NETSCAPE-Bookmark-file-1>", "<!-- This is an automatically generated file.",
          "     It will be read and overwritten.", "     DO NOT EDIT! -->",
          "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
          "charset=UTF-8\">",
          "<TITLE>Bookmarks</TITLE>", "<H1>Bookmarks</H1>", "<DL><p>"})
        if (!write(QString::fromLatin1(line)))
            return false;
    return true;
}

bool BookmarkWriter::add(const LocationRecord& r)
{
    const QString category = r.category.clippedText();
    if (category != folder_) {
        if (folderOpen_ && !write(QStringLiteral("    </DL><p>")))
            return false;
        folder_ = category;
        folderOpen_ = !category.isEmpty();
        if (folderOpen_ &&
            !(write(QLatin1String("    <DT><H3 ADD_DATE=\"") + epochSeconds(options_.date) +
                    QLatin1String("\">") + escapeHtmlText(category) + QLatin1String("</H3>")) &&
              write(QStringLiteral("    <DL><p>"))))
            return false;
    }
    const QString indent = folderOpen_ ? QStringLiteral("        ") : QStringLiteral("    ");
    const QString address = r.location.clippedText();
    QString link = indent % QLatin1String("<DT><A HREF=\"") % escapeHtmlAttribute(address) %
                   QLatin1String("\" ADD_DATE=\"") %
                   epochSeconds(r.lastVisit ? r.lastVisit : options_.date) % QLatin1Char('"');
    if (!r.keyword.isBlank())
        link += QLatin1String(" TAGS=\"") % escapeHtmlAttribute(r.keyword.clippedText()) %
                QLatin1Char('"');
    // A blank description stays a blank title: browsers show such a link by its address,
    // and an import reads it back as blank.
    link += QLatin1Char('>') % escapeHtmlText(r.description.clippedText()) % QLatin1String("</A>");
    if (!write(link))
        return false;
    return r.comments.isBlank() ||
           write(indent % QLatin1String("<DD>") % escapeHtmlText(r.comments.clippedText()));
}

bool BookmarkWriter::finish()
{
    return (!folderOpen_ || write(QStringLiteral("    </DL><p>"))) &&
           write(QStringLiteral("</DL><p>"));
}

} // namespace corvalle
