#include "cli/category_html_command.h"

#include <cstdio>

#include <QFile>

#include "categories/cat_html_pieces.h"
#include "cli/cli_app.h"
#include "cli/location_output.h"

namespace corvalle {
namespace {

const char categoryHtmlUsage[] =
    "  categories html list NAME       (each piece as TYPE, a tab and its HTML)\n"
    "  categories html set NAME TYPE TEXT\n"
    "                                  adds or replaces the piece; TEXT - reads standard\n"
    "                                  input (its final line end dropped)\n"
    "  categories html delete NAME TYPE\n"
    "       TYPE is \"Replace Title\", \"Before Category\", \"Before Category Title\",\n"
    "       \"After Category Title\" or \"After Category\", in any letter case\n";

struct HtmlCommand {
    DataStore& store;
    QTextStream& out;
    QTextStream& err;

    int usage(const QString& problem) const
    {
        err << "corvalle-cli: " << problem << "\nUsage:\n" << categoryHtmlUsage;
        err.flush();
        return ExitUsage;
    }
    int refused(const QString& reason) const
    {
        err << "corvalle-cli: " << reason << Qt::endl;
        return ExitRefused;
    }
    int failed(TableManagerBase& table) const
    {
        err << "corvalle-cli: " << table.lastErrorText() << Qt::endl;
        return ExitUsage;
    }
};

// The HTML of "set": the word itself, or standard input for "-".
bool readHtml(const QString& word, QString& html)
{
    if (word != QLatin1String("-")) {
        html = word;
        return true;
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return false;
    html = QString::fromUtf8(in.readAll());
    while (html.endsWith(QLatin1Char('\n')) || html.endsWith(QLatin1Char('\r')))
        html.chop(1);
    return true;
}

} // namespace

int runCategoryHtml(DataStore& store, const QStringList& words, QTextStream& out, QTextStream& err)
{
    const HtmlCommand c{store, out, err};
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
        if (!readHtml(words[3], html))
            return c.usage(QStringLiteral("standard input cannot be read"));
        if (!fitsHtmlPiece(html))
            return c.usage(QStringLiteral("a piece of HTML holds at most %1 characters, this one "
                                          "has %2")
                               .arg(htmlPieceWidth)
                               .arg(clipped(html).toUcs4().size()));
    }

    CatHtmlTable& pieces = store.catHtml;
    if (store.categories.open() != NoError || pieces.open() != NoError)
        return ExitUsage;
    CategoryRecord probe;
    probe.category = words[1];
    const std::optional<CategoryRecord> category =
        store.categories.find(CategoriesTable::K_Category, probe);
    if (!category)
        return c.refused(QStringLiteral("there is no category \"%1\"").arg(words[1]));
    const QString name = category->category.clippedText();

    if (action == QLatin1String("list")) {
        for (const CatHtmlRecord& piece : htmlPiecesOf(name, &pieces))
            out << piece.typeOfHtml.clippedText() << '\t'
                << escapeTsv(piece.htmlToAdd.clippedText()) << '\n';
        return ExitDone;
    }
    if (action == QLatin1String("set"))
        return setHtmlPiece(pieces, name, type, html) == NoError ? ExitDone : c.failed(pieces);
    const ErrorCode deleted = deleteHtmlPiece(pieces, name, type);
    if (deleted == RecordNotFoundError)
        return c.refused(QStringLiteral("category \"%1\" has no \"%2\" piece").arg(name, type));
    return deleted == NoError ? ExitDone : c.failed(pieces);
}

} // namespace corvalle
