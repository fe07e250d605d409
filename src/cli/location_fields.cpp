/*
 * Holds what commands that set a location's fields have in common: the option names, their usage
 * and the reading into a record. Values that can be refused for their form come first, then the
 * plain texts, and the password last. An absent option leaves its field alone, so a record filled
 * beforehand keeps its other values.
 */
#include "cli/location_fields.h"

namespace corvalle {
namespace {

// "--password -" reads the password from standard input, so that it stays out of the list
// of processes; nothing there is no password, which never clears a stored one.
std::optional<QString> passwordOption(const CliContext& c, CommandLine& line)
{
    // Anything but a lone dash is the password itself, the empty string included.
    const QString given = line.value(QStringLiteral("password"));
    if (given != QLatin1String("-"))
        return given;
    std::optional<QString> typed = c.inputLine();
    // Refusing the line gives the caller an error() to show, as for any other bad option.
    if (!typed)
        line.refuse(QStringLiteral("--password -: standard input holds no password"));
    return typed;
}

// Takes a digit or a word, and a word's place in the list is the number stored, so "2" and
// "failed" both give 2. "3" is no such digit and goes to choice(), which refuses it. Without the
// option choice() leaves the index alone, and the field gets its old value back.
bool readValidation(CommandLine& line, quint8& field)
{
    const QString option = QStringLiteral("validated");
    // The stored numbers serve as well as the words.
    const QStringList names{QStringLiteral("unknown"), QStringLiteral("passed"),
                            QStringLiteral("failed")};
    const QString given = line.value(option).trimmed();
    int index = field;
    if (given.size() == 1 && given[0] >= QLatin1Char('0') && given[0] <= QLatin1Char('2'))
        index = given.toInt();
    else if (!line.choice(option, names, index))
        return false;
    field = static_cast<quint8>(index);
    return true;
}

} // namespace

// These names carry no dashes and must match the spelling used in readLocationFields(). A new
// field needs an entry here, in the usage below and in the reading.
QStringList locationFieldOptions()
{
    return {QStringLiteral("description"), QStringLiteral("category"),
            QStringLiteral("rating"),      QStringLiteral("keyword"),
            QStringLiteral("comments"),    QStringLiteral("site-info"),
            QStringLiteral("user-name"),   QStringLiteral("password"),
            QStringLiteral("custom1"),     QStringLiteral("custom2"),
            QStringLiteral("custom3"),     QStringLiteral("moved-to"),
            QStringLiteral("last-visit"),  QStringLiteral("last-validated"),
            QStringLiteral("validated")};
}

QStringList locationFieldUsage()
{
    return {QStringLiteral("[--description T] [--category C] [--rating N] [--keyword K]"),
            QStringLiteral("[--comments T] [--site-info T] [--user-name T] [--password T|-]"),
            QStringLiteral("[--custom1 T] [--custom2 T] [--custom3 T] [--moved-to URL]"),
            QStringLiteral("[--last-visit YYYY-MM-DD] [--last-validated YYYY-MM-DD]"),
            QStringLiteral("[--validated unknown|passed|failed]")};
}

bool readLocationFields(const CliContext& c, CommandLine& line, LocationRecord& r)
{
    // number() works on an int, so the rating passes through one that starts with the record's
    // value; a missing --rating writes the same number back.
    int rating = r.rating;
    // The first failure ends the chain, so error() speaks of that option. Dates read before it are
    // already in `r`, which may therefore be partly changed when this returns false.
    if (!line.number(QStringLiteral("rating"), 0, 10, rating) ||
        !line.date(QStringLiteral("last-visit"), r.lastVisit) ||
        !line.date(QStringLiteral("last-validated"), r.lastValidated) ||
        !readValidation(line, r.validated))
        return false;
    r.rating = static_cast<Rating>(rating);

    // Presence decides here, not the value, so an option given with an empty text still reaches
    // setText(). The last argument names the option as the user typed it.
    const auto text = [&](auto& field, const QString& option) {
        if (line.has(option))
            c.setText(field, line.value(option), QStringLiteral("--") + option);
    };
    text(r.description, QStringLiteral("description"));
    text(r.category, QStringLiteral("category"));
    text(r.keyword, QStringLiteral("keyword"));
    text(r.comments, QStringLiteral("comments"));
    text(r.siteInfo, QStringLiteral("site-info"));
    text(r.userName, QStringLiteral("user-name"));
    text(r.custom1, QStringLiteral("custom1"));
    text(r.custom2, QStringLiteral("custom2"));
    text(r.custom3, QStringLiteral("custom3"));
    // Blanks around an address are never part of it.
    if (line.has(QStringLiteral("moved-to")))
        c.setText(r.movedTo, line.value(QStringLiteral("moved-to")).trimmed(),
                  QStringLiteral("--moved-to"));
    // Coming last, a dash takes a line of standard input only once the rating, dates and
    // validation have been accepted.
    if (line.has(QStringLiteral("password"))) {
        const std::optional<QString> password = passwordOption(c, line);
        if (!password)
            return false;
        c.setText(r.password, *password, QStringLiteral("--password"));
    }
    return true;
}

} // namespace corvalle
