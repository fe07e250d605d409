#pragma once

#include <QByteArray>
#include <QString>

// Two addresses are the same address when they differ only in the letter case of their scheme
// and host, which name the same thing in any case; the path, query and user name that follow
// may mean something else in another case. Trailing blanks carry no meaning.
namespace corvalle {

// `address` (UTF-8) with its scheme and host in lower case and without its trailing blanks:
// two addresses are the same when these are equal.
QByteArray addressKey(QByteArray address);
QString addressKey(const QString& address);

// The order of stored addresses: as every text key, blind to letter case, and among addresses
// equal so, by their keys, so that only the same address compares equal.
int compareAddresses(const char* a, int lengthA, const char* b, int lengthB);

} // namespace corvalle
