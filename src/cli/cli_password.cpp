/*
 * Fetches the password on first demand and keeps the answer, from the given stream or from the
 * terminal.
 */
#include "cli/cli_password.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace corvalle {

std::optional<QString> CliPassword::get()
{
    if (!read_) {
        // Set before reading, so a failed attempt is not repeated and the user is not prompted
        // twice.
        read_ = true;
        if (fromInput_) {
            // A blank first line is an empty password, while an input already at its end gives
            // none.
            if (!in_.atEnd())
                password_ = in_.readLine();
        } else {
            password_ = fromTerminal();
        }
    }
    return password_;
}

std::optional<QString> CliPassword::fromTerminal()
{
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
    if (c == EOF && line.empty())
        return std::nullopt;
    // Decoded as one piece, since a UTF-8 character may span several of the bytes read.
    return QString::fromStdString(line);
}

} // namespace corvalle
