/*
 * Reads the start-up password once and keeps the outcome, so later calls answer from the stored
 * result without touching the input again. The stream and the terminal prompt are two ways to the
 * same length check, which a password must pass before it is kept.
 */
#include "cli/cli_password.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/settings.h"

namespace corvalle {

std::optional<QString> CliPassword::get()
{
    if (!read_) {
        read_ = true;
        if (fromInput_) {
            // A blank password restricts nothing, so an empty line gives none either.
            const QString line = in_.atEnd() ? QString() : in_.readLine();
            if (!line.isEmpty())
                password_ = line;
        } else {
            password_ = fromTerminal();
        }
        // Never cut: a longer one is not the password, which has at most that many.
        if (password_ && password_->size() > startupPasswordWidth) {
            // Dropping the value makes get() and given() agree that there is no password; tooLong_
            // tells this case from one that was missing.
            password_.reset();
            tooLong_ = true;
            err_ << "corvalle-cli: " << passwordTooLongText() << Qt::endl;
        }
    }
    return password_;
}

QString CliPassword::missingReason() const
{
    return fromInput_ ? QStringLiteral("no password was given on standard input")
                      : QStringLiteral("type it on the terminal or give it with --password-stdin");
}

std::optional<QString> CliPassword::fromTerminal()
{
    // Without a terminal there is no echo to turn off, so nothing is asked.
    if (!::isatty(STDIN_FILENO))
        return std::nullopt;
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0)
        return std::nullopt;
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    err_ << "Password: ";
    err_.flush();
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    std::string line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    err_ << Qt::endl;
    // End of input before any character gives no password; characters cut off by it still count.
    if (c == EOF && line.empty())
        return std::nullopt;
    return QString::fromStdString(line);
}

} // namespace corvalle
