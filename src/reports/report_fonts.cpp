#include "reports/report_fonts.h"

#include <array>

#include <QFontDatabase>
#include <QFontMetricsF>

namespace corvalle {
namespace {

const QString family = QStringLiteral("Liberation Sans");

void loadFontFiles()
{
    static const bool loaded = [] {
        const QString folder = QStringLiteral("/usr/share/fonts/truetype/liberation/");
        for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
            QFontDatabase::addApplicationFont(folder + QLatin1String(file));
        return true;
    }();
    Q_UNUSED(loaded);
}

// Points to thousandths of an inch.
int pixelsOfPoints(int points)
{
    return qRound(points * 1000.0 / 72.0);
}

QFont makeFont(ReportFont role)
{
    loadFontFiles();
    QFont font(family);
    const bool small = role == ReportFont::Small || role == ReportFont::SmallBold;
    font.setPixelSize(pixelsOfPoints(small ? 8 : 10));
    font.setBold(role == ReportFont::Bold || role == ReportFont::SmallBold);
    // Glyphs placed at the layout's measures, not snapped to a screen's pixels.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

struct Measured {
    QFont font;
    QFontMetricsF metrics;
};

const Measured& measured(ReportFont role)
{
    static const std::array<Measured, 4> all = [] {
        std::array<Measured, 4> made{{
            {makeFont(ReportFont::Body), QFontMetricsF(makeFont(ReportFont::Body))},
            {makeFont(ReportFont::Bold), QFontMetricsF(makeFont(ReportFont::Bold))},
            {makeFont(ReportFont::Small), QFontMetricsF(makeFont(ReportFont::Small))},
            {makeFont(ReportFont::SmallBold), QFontMetricsF(makeFont(ReportFont::SmallBold))},
        }};
        return made;
    }();
    return all[static_cast<size_t>(role)];
}

} // namespace

QFont reportFont(ReportFont font)
{
    return measured(font).font;
}

QString fittedText(const QString& text, ReportFont font, int width)
{
    const QFontMetricsF& metrics = measured(font).metrics;
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The longest start that fits, found by halving.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    if (fits > 0 && text.at(fits).isLowSurrogate())
        --fits; // never half a character
    return text.left(fits);
}

int wrappedHeight(const QString& text, ReportFont font, int width)
{
    const QFontMetricsF& metrics = measured(font).metrics;
    return qCeil(metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height());
}

int ascentOf(ReportFont font)
{
    return qRound(measured(font).metrics.ascent());
}

} // namespace corvalle
