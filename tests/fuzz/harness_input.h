#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the harnesses share: the input as bytes, as text, as lines, or as a file.
namespace corvalle::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as UTF-8 text (invalid sequences become replacement characters).
QString text(const uint8_t* data, size_t size);

// The text split at line feeds, as a file import splits it.
QStringList lines(const uint8_t* data, size_t size);

// Writes the input to `name` in a folder of its own that lives as long as the process, and
// returns the full path. The folder is the same on every call.
QString inputFile(const QString& name, const uint8_t* data, size_t size);

} // namespace corvalle::fuzz
