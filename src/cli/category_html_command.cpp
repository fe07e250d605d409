#include "categories/cat_html_pieces.h"
#include "cli/commands.h"

// corvalle-cli categories html: lists, sets and deletes the HTML pieces of a category.
namespace corvalle {
namespace {

// The HTML of "set": the word itself, or standard input for "-" (its final line ends dropped).
QString htmlFrom(const CliContext& c, const QString& word)
{
    if (word != QLatin1String("-"))
        return word;
    QString html = c.in.readAll();
    // Testing both characters removes Windows line ends too: "<b>" followed by \r\n\n becomes
    // "<b>". Line ends inside the text stay.
    while (html.endsWith(QLatin1Char('\n')) || html.endsWith(QLatin1Char('\r')))
        html.chop(1);
    return html;
}

int runCategoryHtml(const CliContext& c)
{
    const QStringList words = c.names();
    const QString action = words.value(0);
    const int expected = action == QLatin1String("list")     ? 2
                         : action == QLatin1String("delete") ? 3
                         : action == QLatin1String("set")    ? 4
                                                             : -1;
    if (words.size() != expected)
        return c.usage(QStringLiteral(
            "categories html takes list NAME, set NAME TYPE TEXT or delete NAME TYPE"));
    QString type;
    if (expected > 2) {
        type = htmlTypeNamed(words[2]);
        if (type.isEmpty())
            return c.usage(QStringLiteral("\"%1\" is not a type of HTML").arg(words[2]));
    }
    QString html;
    if (action == QLatin1String("set")) {
        html = htmlFrom(c, words[3]);
        if (!fitsHtmlPiece(html))
            return c.refused(QStringLiteral("a piece of HTML holds at most %1 characters, this one "
                                            "has %2")
                                 .arg(htmlPieceWidth)
                                 .arg(clipped(html).toUcs4().size()));
    }

    CatHtmlTable& pieces = c.store.catHtml;
    if (!c.open({&c.store.categories, &pieces}))
        return ExitUsage;
    CategoryRecord probe;
    probe.category = words[1];
    const std::optional<CategoryRecord> category =
        c.store.categories.find(CategoriesTable::K_Category, probe);
    if (!category)
        return c.refused(QStringLiteral("there is no category \"%1\"").arg(words[1]));
    const QString name = category->category.clippedText();

    if (action == QLatin1String("list")) {
        for (const CatHtmlRecord& piece : htmlPiecesOf(name, &pieces))
            c.out << tsvLine({piece.typeOfHtml.clippedText(), piece.htmlToAdd.clippedText()})
                  << '\n';
        return pieces.lastError() == NoError ? ExitDone : ExitUsage; // a failed read was shown
    }
    const ErrorCode done = action == QLatin1String("set") ? setHtmlPiece(pieces, name, type, html)
                                                          : deleteHtmlPiece(pieces, name, type);
    if (done == RecordNotFoundError)
        return c.refused(QStringLiteral("category \"%1\" has no \"%2\" piece").arg(name, type));
    return done == NoError ? ExitDone : c.fileError(pieces.lastErrorText());
}

} // namespace

CliGroup categoryHtmlCommands()
{
    return {{QStringLiteral("categories html"),
             {QStringLiteral("list NAME | set NAME TYPE TEXT | delete NAME TYPE"),
              QStringLiteral("list writes each piece as TYPE, a tab and its HTML; set adds or"),
              QStringLiteral("replaces a piece (TEXT - reads standard input); TYPE is \"Replace"),
              QStringLiteral("Title\", \"Before Category\", \"Before Category Title\", \"After"),
              QStringLiteral("Category Title\" or \"After Category\", in any letter case")},
             runCategoryHtml}};
}

} // namespace corvalle
