#include "data/ini_file.h"

#include "data/windows_1252.h"

#include <limits>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace corvalle {
namespace {

// The file as lines, with what is needed to write it back the way it was.
struct Document {
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
    bool byteOrderMark = false;
    bool endsWithLineEnd = true;
};

// Lines [header + 1, end) belong to the section whose header is at `header`.
struct SectionRange {
    qsizetype header = 0;
    qsizetype end = 0;
};

const QByteArray utf8Mark("\xEF\xBB\xBF");

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Files written by older tools are in the Windows code page.
    return fromWindows1252(bytes);
}

// The file's lines; empty when there is no file, nothing when it is there but cannot be read
// or is larger than the limit (writing over it would lose its contents).
std::optional<Document> readDocument(const QString& path)
{
    Document doc;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            return std::nullopt;
        return doc;
    }
    // Read one byte beyond the limit, so that a file that grows meanwhile is caught as well.
    QByteArray bytes = file.read(IniFile::sizeLimit + 1);
    if (bytes.size() > IniFile::sizeLimit)
        return std::nullopt;
    if (bytes.startsWith(utf8Mark)) {
        doc.byteOrderMark = true;
        bytes.remove(0, utf8Mark.size());
    }
    const qsizetype firstLineEnd = bytes.indexOf('\n');
    if (firstLineEnd > 0 && bytes.at(firstLineEnd - 1) == '\r')
        doc.lineEnd = QStringLiteral("\r\n");
    if (bytes.isEmpty())
        return doc;
    doc.endsWithLineEnd = bytes.endsWith('\n');
    doc.lines = decode(bytes).split(QLatin1Char('\n'));
    if (doc.endsWithLineEnd)
        doc.lines.removeLast();
    for (QString& line : doc.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return doc;
}

bool writeDocument(const QString& path, const Document& doc)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QString text = doc.lines.join(doc.lineEnd);
    if (doc.endsWithLineEnd && !doc.lines.isEmpty())
        text += doc.lineEnd;
    // A new file is the user's alone, as the data folder's other files are; an existing one
    // keeps its mode.
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (doc.byteOrderMark)
        file.write(utf8Mark);
    file.write(text.toUtf8());
    if (isNew)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.commit();
}

// The name of a section header line, or nothing for any other line.
std::optional<QString> sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// The key and value of an entry line; nothing for comments, blank lines and lines without
// '='.
std::optional<QPair<QString, QString>> entry(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    QString value = trimmed.mid(equals + 1).trimmed();
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return QPair<QString, QString>(trimmed.left(equals).trimmed(), value);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first section called `section`; lines before the first header belong to none.
std::optional<SectionRange> findSection(const QStringList& lines, const QString& section)
{
    const QString wanted = section.trimmed();
    std::optional<SectionRange> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionName(lines.at(i));
        if (!name)
            continue;
        if (found) {
            found->end = i;
            return found;
        }
        if (sameName(*name, wanted))
            found = SectionRange{i, lines.size()};
    }
    return found;
}

// The line of the first `key` entry in `range`, or -1.
qsizetype findKey(const QStringList& lines, const SectionRange& range, const QString& key)
{
    const QString wanted = key.trimmed();
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const auto pair = entry(lines.at(i));
        if (pair && sameName(pair->first, wanted))
            return i;
    }
    return -1;
}

// Like atoi: optional sign and leading digits, 0 when there are none; clamped to int.
int leadingInteger(const QString& text)
{
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        ++i;
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 result = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        result = qMin(limit, result * 10 + (text.at(i).unicode() - '0'));
    if (negative)
        return int(-result);
    return int(qMin(result, limit - 1));
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const
{
    const QString wanted = key.trimmed();
    for (const auto& pair : entries(section)) {
        if (sameName(pair.first, wanted))
            return pair.second;
    }
    return defaultValue;
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = value(section, key);
    return text.isEmpty() ? defaultValue : leadingInteger(text);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    std::optional<Document> read = readDocument(path_);
    if (!read)
        return false;
    Document& doc = *read;
    // A line break in the value would start a new line, and so a new entry or section.
    QString line = key.trimmed() + QLatin1Char('=') + value;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    const std::optional<SectionRange> range = findSection(doc.lines, section);
    if (!range) {
        doc.lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        doc.lines.append(line);
        return writeDocument(path_, doc);
    }
    const qsizetype existing = findKey(doc.lines, *range, key);
    if (existing >= 0) {
        doc.lines[existing] = line;
        return writeDocument(path_, doc);
    }
    qsizetype last = range->end - 1;
    while (last > range->header && doc.lines.at(last).trimmed().isEmpty())
        --last;
    doc.lines.insert(last + 1, line);
    return writeDocument(path_, doc);
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    std::optional<Document> read = readDocument(path_);
    if (!read)
        return false;
    Document& doc = *read;
    const std::optional<SectionRange> range = findSection(doc.lines, section);
    const qsizetype line = range ? findKey(doc.lines, *range, key) : -1;
    if (line < 0)
        return true;
    doc.lines.removeAt(line);
    return writeDocument(path_, doc);
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(readDocument(path_).value_or(Document()).lines, section).has_value();
}

QList<QPair<QString, QString>> IniFile::entries(const QString& section) const
{
    const Document doc = readDocument(path_).value_or(Document());
    QList<QPair<QString, QString>> result;
    const std::optional<SectionRange> range = findSection(doc.lines, section);
    if (!range)
        return result;
    for (qsizetype i = range->header + 1; i < range->end; ++i) {
        if (auto pair = entry(doc.lines.at(i)))
            result.append(*pair);
    }
    return result;
}

} // namespace corvalle
