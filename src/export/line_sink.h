#pragma once

#include <QString>

// Where an export writes its lines. Each line is written without its trailing blanks and
// ends with carriage return and line feed.
namespace corvalle {

class LineSink {
public:
    virtual ~LineSink() = default;
    // False when the line could not be written.
    virtual bool line(const QString& text) = 0;
};

} // namespace corvalle
