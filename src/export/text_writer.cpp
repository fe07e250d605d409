#include "export/text_writer.h"

#include "data/fixed_text.h"
#include "export/staged_files.h"

namespace corvalle {
namespace {

constexpr int lineWidth = 1024;

template <int W> QString column(const Text<W>& field)
{
    QString text = field.str();
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return padded(text, W);
}

template <int W> QString quoted(const Text<W>& field)
{
    QString text = field.clippedText();
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString fixedColumnLine(const LocationRecord& r, bool siteInfo, bool rating)
{
    QString line = column(r.category) + QLatin1Char(' ') + column(r.location) + QLatin1Char(' ') +
                   column(r.description);
    if (siteInfo)
        line += QLatin1Char(' ') + column(r.siteInfo);
    if (rating)
        line += QLatin1Char(' ') + QString::number(r.rating);
    return cutToWidth(line, lineWidth);
}

QString commaDelimitedLine(const LocationRecord& r, bool siteInfo, bool rating)
{
    QString line = quoted(r.category) + QLatin1Char(',') + quoted(r.location) + QLatin1Char(',') +
                   quoted(r.description);
    if (siteInfo)
        line += QLatin1Char(',') + quoted(r.siteInfo);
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
    const QString line = options_.type == ExportType::Ascii
                             ? fixedColumnLine(r, options_.siteInfo, options_.rating)
                             : commaDelimitedLine(r, options_.siteInfo, options_.rating);
    return files_.write(file_, line);
}

} // namespace corvalle
