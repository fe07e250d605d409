/*
 * Converts between stored numbers and Qt dates and times, and between day numbers and text. Days
 * count from a fixed day zero and 0 stands for no date, so the formatters give empty text for it
 * and the parsers return 0 for blank input as well as for failure; only `ok` tells those apart.
 */
#include "data/dates.h"

#include <QLocale>

namespace corvalle {
namespace {

// A Sunday, which lets dayName() use the remainder by 7 directly: day 4 is 1 January 1801, a
// Thursday.
const QDate dayZero(1800, 12, 28);

// Seven names of nine characters each, index 0 being Sunday.
constexpr char dayNames[] = "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";

} // namespace

QDate dateOfDay(DayNumber day)
{
    return day == 0 ? QDate() : dayZero.addDays(day);
}

DayNumber dayOfDate(const QDate& d)
{
    return d.isValid() ? static_cast<DayNumber>(dayZero.daysTo(d)) : 0;
}

DayNumber today()
{
    return dayOfDate(QDate::currentDate());
}

QTime timeOfClock(ClockTime clock)
{
    return clock <= 0 ? QTime() : QTime::fromMSecsSinceStartOfDay((clock - 1) * 10);
}

// Hundredths of a second since midnight plus one, so that midnight is 1 and 0 stays free for no
// time; 00:00:01 gives 101. Milliseconds below ten are dropped.
ClockTime clockOfTime(const QTime& t)
{
    return t.isValid() ? t.msecsSinceStartOfDay() / 10 + 1 : 0;
}

ClockTime clockNow()
{
    return clockOfTime(QTime::currentTime());
}

QString formatShortDate(DayNumber day)
{
    return day == 0 ? QString() : QLocale::system().toString(dateOfDay(day), QLocale::ShortFormat);
}

DayNumber parseShortDate(const QString& text, bool* ok)
{
    const QString typed = text.trimmed();
    if (ok)
        *ok = true;
    if (typed.isEmpty())
        return 0;
    const QLocale locale = QLocale::system();
    QDate d = locale.toDate(typed, QLocale::ShortFormat);
    if (!d.isValid()) {
        // A two-digit year format also accepts four digits, and ISO dates always pass.
        QString format = locale.dateFormat(QLocale::ShortFormat);
        if (!format.contains(QLatin1String("yyyy")))
            format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        d = QDate::fromString(typed, format);
    }
    if (!d.isValid())
        d = QDate::fromString(typed, Qt::ISODate);
    // Day zero and earlier dates are refused too, as 0 would read back as no date.
    if (!d.isValid() || dayOfDate(d) <= 0) {
        if (ok)
            *ok = false;
        return 0;
    }
    return dayOfDate(d);
}

QString formatIsoDate(DayNumber day)
{
    return day == 0 ? QString() : dateOfDay(day).toString(Qt::ISODate);
}

DayNumber parseIsoDate(const QString& text, bool* ok)
{
    const QString typed = text.trimmed();
    const QDate d = QDate::fromString(typed, Qt::ISODate);
    const bool good = typed.isEmpty() || (d.isValid() && dayOfDate(d) > 0);
    if (ok)
        *ok = good;
    return good ? dayOfDate(d) : 0;
}

QString formatLongDate(DayNumber day)
{
    if (day == 0)
        return {};
    return QLocale::c().toString(dateOfDay(day), QStringLiteral("MMMM d, yyyy"));
}

QString formatClock(ClockTime clock)
{
    if (clock <= 0)
        return {};
    return QLocale::c().toString(timeOfClock(clock), QStringLiteral("h:mmAP"));
}

QString dayName(DayNumber day)
{
    // The second remainder keeps the index within 0 to 6 for negative days: -1 gives 6, Saturday.
    const int index = ((day % 7) + 7) % 7;
    return QString::fromLatin1(dayNames + index * 9, 9).trimmed();
}

} // namespace corvalle
