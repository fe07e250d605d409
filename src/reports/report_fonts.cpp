/*
 * Supplies the report's four fonts and measures text in them, in layout units of a thousandth of
 * an inch. Each font is built once, together with a table of character advances. Text made up of
 * plain characters is measured by adding up table entries; other text goes through QFontMetricsF,
 * which shapes it. The fonts need a running QGuiApplication, so they are created on first use and
 * not at program start.
 */
#include "reports/report_fonts.h"

#include <array>
#include <cmath>
#include <vector>

#include <QFontDatabase>
#include <QFontMetricsF>

namespace corvalle {
namespace {

const QString family = QStringLiteral("Liberation Sans");

// Below the combining marks every character is one glyph of its own.
constexpr char16_t plainLimit = 0x0300;

void loadFontFiles()
{
    // The static initializer runs the loading once, however often fonts are requested.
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
    // 10 points become 139 units and 8 points become 111.
    return qRound(points * 1000.0 / 72.0);
}

QFont makeFont(ReportFont role)
{
    // The files must be registered before the family name is looked up.
    loadFontFiles();
    QFont font(family);
    const bool small = role == ReportFont::Small || role == ReportFont::SmallBold;
    font.setPixelSize(pixelsOfPoints(small ? 8 : 10));
    font.setBold(role == ReportFont::Bold || role == ReportFont::SmallBold);
    // Glyphs placed at the layout's measures, each as wide as its advance: not snapped to a
    // screen's pixels, not moved closer by kerning.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    font.setKerning(false);
    return font;
}

struct Measured {
    QFont font;
    QFontMetricsF metrics;
    QRawFont raw;
    // The advance of each plain character; 0 for one the font has no glyph for.
    std::vector<qreal> advances;

    // The metrics and the raw font are made from the font member, so it has to stay declared ahead
    // of them.
    explicit Measured(ReportFont role)
        : font(makeFont(role))
        , metrics(font)
        , raw(QRawFont::fromFont(font))
        , advances(plainLimit, 0)
    {
        QString all;
        // Starting at 0 keeps a character's code equal to its index in the glyph list.
        for (char16_t c = 0; c < plainLimit; ++c)
            all += QChar(c);
        const QList<quint32> glyphs = raw.glyphIndexesForString(all);
        const QList<QPointF> widths = raw.advancesForGlyphIndexes(glyphs);
        // Control characters keep an advance of 0, so text with a tab or line break does not count
        // as plain.
        for (char16_t c = 0x20; c < plainLimit && c < glyphs.size(); ++c)
            if (glyphs[c] != 0)
                advances[c] = widths[c].x();
    }
};

const Measured& measured(ReportFont role)
{
    // Indexed by the enum's value, so the order must match that of ReportFont.
    static const std::array<Measured, 4> all{Measured(ReportFont::Body), Measured(ReportFont::Bold),
                                             Measured(ReportFont::Small),
                                             Measured(ReportFont::SmallBold)};
    return all[static_cast<size_t>(role)];
}

} // namespace

QFont reportFont(ReportFont font)
{
    return measured(font).font;
}

const QRawFont& reportRawFont(ReportFont font)
{
    return measured(font).raw;
}

bool isPlainText(const QString& text, ReportFont font)
{
    const std::vector<qreal>& advances = measured(font).advances;
    // A precomposed accented letter can pass, but a letter followed by a combining mark cannot.
    // Empty text is plain.
    for (QChar c : text)
        if (c.unicode() >= plainLimit || advances[c.unicode()] == 0)
            return false;
    return true;
}

qreal textWidth(const QString& text, ReportFont font)
{
    const Measured& m = measured(font);
    if (!isPlainText(text, font))
        return m.metrics.horizontalAdvance(text);
    qreal width = 0;
    for (QChar c : text)
        width += m.advances[c.unicode()];
    return width;
}

QString fittedText(const QString& text, ReportFont font, int width)
{
    const Measured& m = measured(font);
    if (isPlainText(text, font)) {
        qreal used = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            used += m.advances[text[i].unicode()];
            if (used > width)
                return text.left(i);
        }
        return text;
    }
    if (m.metrics.horizontalAdvance(text) <= width)
        return text;
    // The longest start that fits, found by halving.
    qsizetype fits = 0;
    // The whole text is already known to be too wide. With 8 characters of which 5 fit, the middle
    // goes 4, 6, 5 and the loop stops at 5.
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (m.metrics.horizontalAdvance(text.left(middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    // The index is in range because fits stays below tooLong, which is at most the text's length.
    if (fits > 0 && text.at(fits).isLowSurrogate())
        --fits; // never half a character
    return text.left(fits);
}

int wrappedHeight(const QString& text, ReportFont font, int width)
{
    const QFontMetricsF& metrics = measured(font).metrics;
    // The height of a million units leaves the wrapping unlimited, and rounding up keeps the last
    // line from being cut.
    return int(
        std::ceil(metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height()));
}

int ascentOf(ReportFont font)
{
    return qRound(measured(font).metrics.ascent());
}

} // namespace corvalle
