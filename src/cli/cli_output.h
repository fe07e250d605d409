#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Everything corvalle-cli writes goes through these, so that no stored value, server answer
// or argument can send a terminal its control sequences.
namespace corvalle {

// `text` with a tab, line end, carriage return and backslash written as \t, \n, \r and \\,
// and every other control character as \xHH.
QString terminalText(const QString& text);

// `text` as terminalText() writes it, but with its line ends as line ends: a message of
// several lines.
QString terminalLines(const QString& text);

// The fields, each written with terminalText(), joined by tabs: one line without its end.
QString tsvLine(const QStringList& fields);

// The document indented, with the control characters JSON leaves as they are written as
// \u00HH, so that it reads back the same.
void writeJson(QTextStream& out, const QJsonDocument& document);

// Writes a JSON list one element at a time, the same text writeJson() writes for the whole
// list, so that a long list never stands in memory.
class JsonListWriter {
public:
    explicit JsonListWriter(QTextStream& out);
    void append(const QJsonObject& element);
    // Closes the list; nothing may be appended after it.
    void finish();

private:
    QTextStream& out_;
    bool empty_ = true;
};

enum class OutputFormat { Tsv, Json };

} // namespace corvalle
