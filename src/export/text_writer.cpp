#include "export/text_writer.h"

#include <algorithm>
#include <limits>

#include "data/fixed_text.h"
#include "export/staged_files.h"

namespace corvalle {
namespace {

constexpr int lineWidth = 1024;
// The file format's column for the address, narrower than the field: a longer address is cut
// in this file only.
constexpr int locationColumnWidth = 255;

// Appends `field` as a column of `width` characters (at most the field's), its line breaks as
// blanks, filled no further than `limit` units (the rest of the line is cut); false when the
// field holds characters outside the basic plane, which the general helpers count.
template <int W>
bool appendColumn(QString& line, const Text<W>& field, qsizetype limit, int width = W)
{
    const QString& text = field.str();
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
        QString plain = text;
        plain.replace(QLatin1String("\r\n"), QLatin1String(" "));
        plain.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        line += padded(plain, width);
        return false;
    }
    // The column is padded first and filled up to its width.
    const qsizetype start = line.size();
    if (start >= limit)
        return true;
    // Filled here rather than by the library's resize, in a loop the compiler widens.
    line.resize(std::min<qsizetype>(start + width, limit));
    QChar* out = line.data() + start;
    QChar* const end = line.data() + line.size();
    std::fill(out, end, QLatin1Char(' '));
    for (qsizetype i = 0; i < text.size() && out != end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        *out++ = (c == QLatin1Char('\r') || c == QLatin1Char('\n')) ? QLatin1Char(' ') : c;
    }
    return true;
}

// Appends `field` without its trailing blanks in double quotes, each quote doubled.
template <int W> void appendQuoted(QString& line, const Text<W>& field)
{
    const QString& text = field.str();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    const qsizetype start = line.size();
    line.resize(start + 2 * end + 2);
    QChar* out = line.data() + start;
    *out++ = QLatin1Char('"');
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            *out++ = c;
        *out++ = c;
    }
    *out++ = QLatin1Char('"');
    line.truncate(out - line.constData());
}

} // namespace

void fillFixedColumnLine(QString& line, const LocationRecord& r, bool siteInfo, bool rating)
{
    // Nothing beyond the width is kept while every unit so far is a character of its own.
    const auto limit = [&line](bool basicPlane) {
        return basicPlane ? qsizetype(lineWidth) : std::numeric_limits<qsizetype>::max();
    };
    line.truncate(0);
    line.reserve(2 * lineWidth);
    bool basicPlane = appendColumn(line, r.category, limit(true));
    line += QLatin1Char(' ');
    basicPlane =
        appendColumn(line, r.location, limit(basicPlane), locationColumnWidth) && basicPlane;
    line += QLatin1Char(' ');
    basicPlane = appendColumn(line, r.description, limit(basicPlane)) && basicPlane;
    if (siteInfo) {
        line += QLatin1Char(' ');
        basicPlane = appendColumn(line, r.siteInfo, limit(basicPlane)) && basicPlane;
    }
    if (rating)
        line += QLatin1Char(' ') + QString::number(r.rating);
    if (basicPlane)
        line.truncate(lineWidth);
    else
        line = cutToWidth(line, lineWidth);
}

QString fixedColumnLine(const LocationRecord& r, bool siteInfo, bool rating)
{
    QString line;
    fillFixedColumnLine(line, r, siteInfo, rating);
    return line;
}

QString commaDelimitedLine(const LocationRecord& r, bool siteInfo, bool rating)
{
    QString line;
    // Room for every field with each character a doubled quote.
    line.reserve(2 * (r.category.str().size() + r.location.str().size() +
                      r.description.str().size() + (siteInfo ? r.siteInfo.str().size() : 0)) +
                 32);
    appendQuoted(line, r.category);
    line += QLatin1Char(',');
    appendQuoted(line, r.location);
    line += QLatin1Char(',');
    appendQuoted(line, r.description);
    if (siteInfo) {
        line += QLatin1Char(',');
        appendQuoted(line, r.siteInfo);
    }
    if (rating)
        line += QLatin1Char(',') + QString::number(r.rating);
    return line;
}

TextWriter::TextWriter(const ExportOptions& options, StagedFiles& files)
    : options_(options)
    , files_(files)
{
}

bool TextWriter::start()
{
    file_ = files_.create(options_.fileName, false, FileStep::Opening);
    return file_ != nullptr;
}

bool TextWriter::add(const LocationRecord& r)
{
    if (options_.type != ExportType::Ascii)
        return files_.write(file_, commaDelimitedLine(r, options_.siteInfo, options_.rating));
    fillFixedColumnLine(line_, r, options_.siteInfo, options_.rating);
    return files_.write(file_, line_);
}

} // namespace corvalle
