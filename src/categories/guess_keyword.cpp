#include "categories/guess_keyword.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QList>

namespace corvalle {
namespace {

constexpr int keywordWidth = 20;

// Words that never make a keyword.
const std::array<QStringView, 11> commonWords = {
    u"HOW", u"WHERE", u"WHEN", u"WHAT", u"WHICH", u"FTP", u"HTTP", u"THE", u"AND", u"IF", u"A"};

// A letter is any character Unicode calls one (a "ß", a letter without case); digits, blanks
// and punctuation separate words.
bool isLetter(char32_t c)
{
    return QChar::isLetter(c);
}

bool isCommon(const QString& word)
{
    return std::find(commonWords.begin(), commonWords.end(), word) != commonWords.end();
}

QString fromCodePoints(const std::u32string& codePoints)
{
    return QString::fromUcs4(codePoints.data(), static_cast<qsizetype>(codePoints.size()));
}

// The upper-cased words of `text`, cut to the keyword's width, shortest first; words of
// equal length keep the order they were written in.
std::vector<std::u32string> wordsByLength(const QString& text)
{
    std::vector<std::u32string> words;
    std::u32string word;
    auto endWord = [&] {
        if (word.empty())
            return;
        if (word.size() > keywordWidth)
            word.resize(keywordWidth);
        const auto at = std::upper_bound(
            words.begin(), words.end(), word.size(),
            [](size_t length, const std::u32string& w) { return length < w.size(); });
        words.insert(at, word);
        word.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        if (isLetter(c))
            word.push_back(QChar::toUpper(c));
        else
            endWord();
    }
    endWord();
    return words;
}

} // namespace

QString guessKeyword(const QString& description)
{
    const std::vector<std::u32string> words = wordsByLength(description);
    if (words.empty())
        return {};
    const auto longest = std::find_if(words.rbegin(), words.rend(), [](const std::u32string& w) {
        return !isCommon(fromCodePoints(w));
    });
    std::u32string taken = longest != words.rend() ? *longest : words.front();
    for (size_t i = 1; i < taken.size(); ++i)
        taken[i] = QChar::toLower(taken[i]);
    return fromCodePoints(taken);
}

} // namespace corvalle
