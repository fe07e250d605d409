/*
 * Builds the key by which two addresses count as the same, and orders addresses with its help.
 * addressKey() finds the scheme and host by scanning the bytes and has lowerPart() change only
 * those ranges. Text that does not start with a scheme only loses its trailing blanks.
 */
#include "data/address_key.h"

#include <cstring>

#include "data/database.h"

namespace corvalle {
namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeChar(char c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Lower-cases the bytes from `from` to `to`, letters beyond ASCII too.
void lowerPart(QByteArray& text, qsizetype from, qsizetype to)
{
    bool ascii = true;
    for (qsizetype i = from; i < to; ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        else if (c >= 'A' && c <= 'Z')
            text[i] = static_cast<char>(c + ('a' - 'A'));
    }
    // Bytes beyond ASCII need the range decoded and lower-cased as Unicode text; this can change
    // its length and shift what follows.
    if (!ascii)
        text.replace(from, to - from,
                     QString::fromUtf8(text.mid(from, to - from)).toLower().toUtf8());
}

} // namespace

QByteArray addressKey(QByteArray address)
{
    qsizetype end = address.size();
    while (end > 0 && address[end - 1] == ' ')
        --end;
    address.truncate(end);

    // scheme ":" ["//" [user "@"] host [":" port]] rest
    qsizetype colon = 0;
    if (address.isEmpty() || !isAsciiLetter(address[0]))
        return address;
    while (colon < address.size() && isSchemeChar(address[colon]))
        ++colon;
    if (colon == address.size() || address[colon] != ':')
        return address;
    const qsizetype authority = colon + 3;
    if (address.mid(colon + 1, 2) == "//") {
        qsizetype authorityEnd = authority;
        while (authorityEnd < address.size() && !std::strchr("/?#", address[authorityEnd]))
            ++authorityEnd;
        const qsizetype at = address.lastIndexOf('@', authorityEnd - 1);
        const qsizetype host = at >= authority ? at + 1 : authority;
        lowerPart(address, host, authorityEnd);
    }
    lowerPart(address, 0, colon);
    return address;
}

QString addressKey(const QString& address)
{
    return QString::fromUtf8(addressKey(address.toUtf8()));
}

int compareAddresses(const char* a, int lengthA, const char* b, int lengthB)
{
    const int blind = compareKeyText(a, lengthA, b, lengthB);
    if (blind != 0)
        return blind;
    // Equal in any case: seldom, so the keys are built only here.
    const QByteArray keyA = addressKey(QByteArray(a, lengthA));
    const QByteArray keyB = addressKey(QByteArray(b, lengthB));
    const int c = keyA.compare(keyB);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace corvalle
