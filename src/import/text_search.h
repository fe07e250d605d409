#pragma once

#include <QLatin1StringView>
#include <QStringView>

// Searches over scanned text. Every marker the scanners look for is ASCII, so searches that
// ignore letter case fold ASCII letters only and work on the text itself: a position found
// is a position in the text, whatever other characters it holds.
namespace corvalle {

// Index of `needle` (lower-case ASCII) in `text` at or after `from`, ignoring the case of
// ASCII letters; -1 when absent.
qsizetype indexOfAscii(QStringView text, QLatin1StringView needle, qsizetype from = 0);

// Whether `text` begins with `needle` (lower-case ASCII), ignoring the case of ASCII letters.
bool startsWithAscii(QStringView text, QLatin1StringView needle);

// Blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool isBlankChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// `text` without its leading blank characters.
QStringView leftTrimmed(QStringView text);

// `text` up to its first line break.
QStringView firstLine(QStringView text);

// The next occurrence of one marker in a text that is scanned forward only. A position
// found once serves every later search from before it, and so does the next place of each
// letter case of the marker's first letter, so a scan that asks again and again reads the
// text once per marker however many finds it makes (also when one letter case is absent).
class ForwardSearch {
public:
    enum Case { ExactCase, AnyCase };

    ForwardSearch(QStringView text, QLatin1StringView marker, Case letterCase);

    // Index of the marker at or after `from` (never smaller than an earlier `from`); -1.
    qsizetype from(qsizetype from);

private:
    // The next place at or after `from` of the first letter in one case, from `place`.
    qsizetype nextOf(qsizetype& place, char16_t letter, qsizetype from) const;

    QStringView text_;
    QLatin1StringView marker_;
    Case case_;
    qsizetype found_ = -2; // -2 not searched yet, -1 absent from the rest of the text
    // AnyCase: the next place of the first letter in lower and in upper case (-2, -1 as above).
    qsizetype lower_ = -2;
    qsizetype upper_ = -2;
};

} // namespace corvalle
