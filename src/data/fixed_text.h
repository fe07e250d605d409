#pragma once

#include <QString>

// Text fields hold a fixed number of characters. Assigning a longer value cuts it to
// the field's width (never inside a character), trailing blanks carry no meaning,
// positions count from 1 and a search that finds nothing gives 0.
namespace corvalle {

// The first `width` characters (code points) of `value`.
QString cutToWidth(const QString& value, int width);

// `value` without its trailing blanks.
QString clipped(const QString& value);

// `value` blank-padded (or cut) to exactly `width` characters.
QString padded(const QString& value, int width);

// Position (from 1) of `needle` in `haystack` at or after `start`, or 0.
int positionOf(const QString& needle, const QString& haystack, int start = 1,
               Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Equal when both are equal once their trailing blanks are removed.
bool sameText(const QString& a, const QString& b, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The text of a field of `Width` characters.
template <int Width> class Text {
public:
    static constexpr int width = Width;

    Text() = default;
    Text(const QString& value)
        : value_(cutToWidth(value, Width))
    {
    }
    Text(const char* value)
        : Text(QString::fromUtf8(value))
    {
    }
    Text& operator=(const QString& value)
    {
        value_ = cutToWidth(value, Width);
        return *this;
    }
    Text& operator=(QString&& value)
    {
        if (value.size() <= Width)
            value_ = std::move(value);
        else
            value_ = cutToWidth(value, Width);
        return *this;
    }

    const QString& str() const { return value_; }
    operator const QString&() const { return value_; }
    QString clippedText() const { return clipped(value_); }
    bool isBlank() const { return value_.trimmed().isEmpty(); }

    friend bool operator==(const Text& a, const Text& b) { return sameText(a.value_, b.value_); }
    friend bool operator==(const Text& a, const QString& b) { return sameText(a.value_, b); }

private:
    QString value_;
};

} // namespace corvalle
