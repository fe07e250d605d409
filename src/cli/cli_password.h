#pragma once

#include <optional>

#include <QString>
#include <QTextStream>

// Where corvalle-cli takes the start-up password from: the first line of standard input
// with --password-stdin, else the terminal without echo; never from the command line, where
// other users would see it.
namespace corvalle {

class CliPassword {
public:
    CliPassword(bool fromInput, QTextStream& in, QTextStream& err)
        : fromInput_(fromInput)
        , in_(in)
        , err_(err)
    {
    }

    // The password, or nothing when there is none to be had. Read once: a second call
    // gives the same answer.
    std::optional<QString> get();
    // Whether get() had a password to give.
    bool given() const { return read_ && password_.has_value(); }
    // Why get() gave nothing, as the end of a sentence.
    QString missingReason() const;
    // Whether the password given was longer than a password can be: get() said so on the
    // error stream and gave nothing.
    bool tooLong() const { return tooLong_; }

private:
    std::optional<QString> fromTerminal();

    bool fromInput_;
    QTextStream& in_;
    QTextStream& err_;
    bool read_ = false;
    bool tooLong_ = false;
    std::optional<QString> password_;
};

} // namespace corvalle
