#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "reports/report_page.h"

// What a test reads back from laid-out pages and written PDF files.
namespace report_text {

// The texts of a page's items, in the order they are painted.
inline QStringList textsOf(const corvalle::ReportPage& page)
{
    QStringList texts;
    for (const corvalle::ReportItem& item : page.items)
        if (item.kind == corvalle::ReportItem::Text || item.kind == corvalle::ReportItem::TextBlock)
            texts << item.text;
    return texts;
}

// The first text item of `page` that reads `text`, or null.
inline const corvalle::ReportItem* itemReading(const corvalle::ReportPage& page,
                                               const QString& text)
{
    for (const corvalle::ReportItem& item : page.items)
        if (item.kind == corvalle::ReportItem::Text && item.text == text)
            return &item;
    return nullptr;
}

// The text pdftotext reads from `fileName` with its layout kept; empty when it could not.
inline QString pdfText(const QString& fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

} // namespace report_text
