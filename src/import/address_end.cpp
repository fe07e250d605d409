#include "import/address_end.h"

#include <array>

namespace corvalle {
namespace {

struct Pair {
    char16_t open;
    char16_t close;
};

// Quotes open and close with the same mark.
constexpr std::array<Pair, 8> pairs{{{u'(', u')'},
                                     {u'[', u']'},
                                     {u'{', u'}'},
                                     {u'<', u'>'},
                                     {u'"', u'"'},
                                     {u'\'', u'\''},
                                     {u'\u201C', u'\u201D'},
                                     {u'\u2018', u'\u2019'}}};

bool isSentenceMark(QChar c)
{
    return QStringView(u".,;:!?").contains(c);
}

} // namespace

qsizetype addressEnd(QStringView address, qsizetype minimum)
{
    // How often each pair's marks occur: one pass, then kept as the end moves back.
    std::array<qsizetype, pairs.size()> opens{};
    std::array<qsizetype, pairs.size()> closes{};
    for (const QChar c : address)
        for (size_t p = 0; p < pairs.size(); ++p) {
            opens[p] += c == pairs[p].open;
            closes[p] += c == pairs[p].close;
        }
    qsizetype end = address.size();
    while (end > minimum) {
        const QChar c = address[end - 1];
        bool dropped = isSentenceMark(c);
        for (size_t p = 0; !dropped && p < pairs.size(); ++p) {
            if (c != pairs[p].close)
                continue;
            if (pairs[p].open == pairs[p].close) {
                // A quote closes one opened before it when the address holds an even number.
                dropped = opens[p] % 2 == 1;
                opens[p] -= dropped;
                closes[p] -= dropped;
            } else {
                dropped = closes[p] > opens[p];
                closes[p] -= dropped;
            }
            break;
        }
        if (!dropped)
            break;
        --end;
    }
    return end;
}

} // namespace corvalle
