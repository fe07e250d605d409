/*
 * Turns a query written as text into an SQL condition, and a field, operator and value into such a
 * query. tokenize splits the text, Parser builds a tree of Nodes from the tokens, and SqlWriter
 * walks the tree, writing a ? for each value and collecting the values in the same order;
 * filterError stops after the parsing. In the other direction filterForValue writes one condition,
 * and joinFilters and eitherFilter combine two. What they write has to follow the grammar of
 * Parser, so both sides must change together.
 */
#include "reports/query_filter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "data/dates.h"
#include "data/fixed_text.h"
#include "data/tables.h"

namespace corvalle {
namespace {

// A typed text field, by the defaults of QueryField.
QueryField textField(const char* displayName, const char* field, const char* picture, int size)
{
    QueryField f;
    f.displayName = QString::fromLatin1(displayName);
    f.field = QString::fromLatin1(field);
    f.picture = QString::fromLatin1(picture);
    f.size = size;
    return f;
}

// Starts as a text field and then changes the kind. Dates are made here too, since they are
// compared as day numbers.
QueryField numberField(const char* displayName, const char* field, const char* picture, int size,
                       int entryStyle = QueryTyped, QStringList choices = {})
{
    QueryField f = textField(displayName, field, picture, size);
    f.kind = QueryNumber;
    f.entryStyle = entryStyle;
    f.choices = std::move(choices);
    return f;
}

// Deeper nesting than this is refused rather than risking the stack.
constexpr int maxNesting = 100;

// Keywords such as "and" or "contains" are plain Words; the parser tells them from field names by
// where they stand.
enum class TokenKind { Word, Text, Number, Date, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;     // the word, the symbol, or the text without its quotes
    qint64 value = 0; // a number, or a date's day
    int position = 0; // from 1
};

enum class Op {
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Contains,
    Begins,
    Ends,
    Blank,
    NotBlank
};

// A Condition uses field, op and value; Not has one child, And and Or have two or more. `field` is
// an index into the list the parser was given, so SqlWriter needs the same list.
struct Node {
    enum Type { Condition, Not, And, Or } type = Condition;
    int field = -1;
    Op op = Op::Equal;
    FieldValue value;
    std::vector<Node> children;
    // The user wrote brackets around this node. The shape of the tree already carries the grouping
    // for SqlWriter; the flag tells hasOrAtTop that no further brackets are needed.
    bool parenthesised = false;
};

QString where(const Token& t)
{
    return t.kind == TokenKind::End ? QStringLiteral("at the end")
                                    : QStringLiteral("at %1").arg(t.position);
}

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The expression as tokens, ending with an End token; empty with `error` set when it cannot
// be split.
std::vector<Token> tokenize(const QString& s, QString* error)
{
    std::vector<Token> tokens;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto fail = [&](const QString& message) {
        *error = message;
        // The tokens found so far are dropped, because an empty list is the sign of failure; a
        // blank text still gives one End token.
        tokens.clear();
        return tokens;
    };
    while (true) {
        while (i < n && s.at(i).isSpace())
            ++i;
        Token t;
        t.position = static_cast<int>(i) + 1;
        if (i >= n) {
            tokens.push_back(t);
            return tokens;
        }
        const QChar c = s.at(i);
        if (isWordStart(c)) {
            qsizetype end = i + 1;
            while (end < n && isWordChar(s.at(end)))
                ++end;
            // A label: prefix, colon, name.
            if (end + 1 < n && s.at(end) == QLatin1Char(':') && isWordStart(s.at(end + 1))) {
                // Steps over the colon and the letter after it, both tested above: in "URL:Rating"
                // `end` goes from 3 to 5 and then to 10.
                end += 2;
                while (end < n && isWordChar(s.at(end)))
                    ++end;
            }
            t.kind = TokenKind::Word;
            t.text = s.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('"')) {
            t.kind = TokenKind::Text;
            ++i;
            bool closed = false;
            while (i < n && !closed) {
                const QChar d = s.at(i++);
                if (d == QLatin1Char('"')) {
                    closed = true;
                } else if (d == QLatin1Char('\\')) {
                    // A text that ends on a backslash leaves `closed` false and is reported as
                    // having no closing quote.
                    if (i >= n)
                        break;
                    const QChar e = s.at(i++);
                    // Only a quote or a backslash may be escaped, so a path typed with single
                    // backslashes is refused. `i` is past the escaped character by now, which
                    // makes i - 1 the position of the backslash, counted from 1.
                    if (e != QLatin1Char('"') && e != QLatin1Char('\\'))
                        return fail(QStringLiteral("Unknown escape \"\\%1\" at %2 (write \\\\ for "
                                                   "a backslash)")
                                        .arg(QString(e), QString::number(i - 1)));
                    t.text += e;
                } else {
                    t.text += d;
                }
            }
            if (!closed)
                return fail(QStringLiteral("The text at %1 has no closing quote").arg(t.position));
        } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1).isDigit())) {
            // Hyphens are taken in as well, so that a date stays in one piece. "12-3" therefore
            // becomes one token too and fails as a number, as does "2024-1-5", which lacks the ten
            // characters of a date.
            qsizetype end = i + 1;
            while (end < n && (s.at(end).isDigit() || s.at(end) == QLatin1Char('-')))
                ++end;
            t.text = s.mid(i, end - i);
            i = end;
            bool ok = false;
            if (t.text.size() == 10 && t.text.at(4) == QLatin1Char('-') &&
                t.text.at(7) == QLatin1Char('-')) {
                const DayNumber day = parseIsoDate(t.text, &ok);
                if (!ok)
                    return fail(QStringLiteral("Not a date: %1 at %2")
                                    .arg(t.text, QString::number(t.position)));
                t.kind = TokenKind::Date;
                t.value = day;
            } else {
                t.kind = TokenKind::Number;
                t.value = t.text.toLongLong(&ok);
                if (!ok)
                    return fail(QStringLiteral("Not a number or a date (yyyy-mm-dd): %1 at %2")
                                    .arg(t.text, QString::number(t.position)));
            }
        } else {
            // The two-character symbols stand first; otherwise "<=" would be split into "<" and
            // "=".
            static const QStringList symbols{QStringLiteral("<="), QStringLiteral(">="),
                                             QStringLiteral("<>"), QStringLiteral("="),
                                             QStringLiteral("<"),  QStringLiteral(">"),
                                             QStringLiteral("("),  QStringLiteral(")")};
            for (const QString& symbol : symbols)
                if (QStringView(s).mid(i).startsWith(symbol)) {
                    t.text = symbol;
                    break;
                }
            if (t.text.isEmpty())
                return fail(QStringLiteral("Unexpected \"%1\" at %2")
                                .arg(QString(c), QString::number(t.position)));
            t.kind = TokenKind::Symbol;
            i += t.text.size();
        }
        tokens.push_back(t);
    }
}

QString bareName(const QString& label)
{
    return label.section(QLatin1Char(':'), 1);
}

// The field `name` means: its label, or the bare name after the colon, where the location's
// own field wins over another record's field of the same name.
int findField(const QList<QueryField>& fields, const QString& name)
{
    int found = -1;
    for (int i = 0; i < fields.size(); ++i) {
        const QString& label = fields[i].field;
        // A full label decides at once, so "CAT:Category" reaches the category's field although
        // the bare "Category" means the location's.
        if (label.compare(name, Qt::CaseInsensitive) == 0)
            return i;
        if (bareName(label).compare(name, Qt::CaseInsensitive) == 0 &&
            (found < 0 || label.startsWith(locationsLayout().prefix + QLatin1Char(':'))))
            found = i;
    }
    return found;
}

bool isTextField(const QueryField& f)
{
    return f.kind == QueryText;
}

// The position of `word` among `choices` regardless of letter case, or -1.
int choiceIndex(const QStringList& choices, const QString& word)
{
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].compare(word, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Recursive descent over the tokens: expression handles "or" and "and", factor handles "not" and
// brackets, condition a single test and valueFor its value. A method returns nothing on failure,
// after failAt has stored the message, and its callers pass that on. A parser serves for one
// parse, as index_ only moves forward.
class Parser {
public:
    Parser(std::vector<Token> tokens, const QList<QueryField>& fields)
        : tokens_(std::move(tokens))
        , fields_(fields)
    {
    }

    std::optional<Node> parse(QString* error)
    {
        // Tokens left after a whole expression are an error: "Rating = 1 Rating = 2" gives
        // Unexpected "Rating" at 12.
        std::optional<Node> root = expression(0);
        if (root && peek().kind != TokenKind::End)
            root = failAt(QStringLiteral("Unexpected \"%1\" %2").arg(peek().text, where(peek())));
        if (!root)
            *error = error_;
        return root;
    }

private:
    const Token& peek() const { return tokens_[index_]; }
    // Stays on the End token once it is reached, so that peek() still has a token there; the list
    // must not be empty.
    const Token& take() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }
    bool isWord(const Token& t, const char* word) const
    {
        return t.kind == TokenKind::Word &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool takeWord(const char* word)
    {
        if (!isWord(peek(), word))
            return false;
        take();
        return true;
    }
    bool isSymbol(const Token& t, const char* symbol) const
    {
        return t.kind == TokenKind::Symbol && t.text == QLatin1String(symbol);
    }
    std::optional<Node> failAt(const QString& message)
    {
        // The first message is kept and later ones are dropped.
        if (error_.isEmpty())
            error_ = message;
        return std::nullopt;
    }

    // Left-associative chain of `operand` joined by `word`.
    template <class Operand>
    std::optional<Node> chain(const char* word, Node::Type type, Operand operand)
    {
        // A single operand comes back unwrapped, with its type and its parenthesised flag
        // untouched. hasOrAtTop relies on that: the root of a bracketed "or" is the Or node
        // itself.
        std::optional<Node> left = operand();
        if (!left || !isWord(peek(), word))
            return left;
        Node joined;
        joined.type = type;
        joined.children.push_back(std::move(*left));
        while (takeWord(word)) {
            std::optional<Node> right = operand();
            if (!right)
                return right;
            joined.children.push_back(std::move(*right));
        }
        return joined;
    }

    // "and" binds tighter because its chains are the operands of "or": A or B and C becomes Or(A,
    // And(B, C)).
    std::optional<Node> expression(int depth)
    {
        return chain("or", Node::Or, [this, depth] {
            return chain("and", Node::And, [this, depth] { return factor(depth); });
        });
    }

    std::optional<Node> factor(int depth)
    {
        // `depth` grows with each "not" and each bracket; a hundred levels pass and the next is
        // refused. This also bounds the recursion of SqlWriter::write over the finished tree.
        if (depth > maxNesting)
            return failAt(QStringLiteral("Too deeply nested %1").arg(where(peek())));
        if (takeWord("not")) {
            // "not" covers the next factor only: "not Rating = 1 and Flag = 1" negates the rating
            // alone.
            std::optional<Node> inner = factor(depth + 1);
            if (!inner)
                return inner;
            Node negated;
            negated.type = Node::Not;
            negated.children.push_back(std::move(*inner));
            return negated;
        }
        if (isSymbol(peek(), "(")) {
            take();
            std::optional<Node> inner = expression(depth + 1);
            if (inner && !isSymbol(peek(), ")"))
                return failAt(QStringLiteral("Expected \")\" %1").arg(where(peek())));
            // When the inside has failed, the token skipped here no longer matters, as the empty
            // result ends the parse.
            take();
            if (inner)
                inner->parenthesised = true;
            return inner;
        }
        return condition();
    }

    std::optional<Node> condition()
    {
        const Token name = take();
        if (name.kind != TokenKind::Word)
            return failAt(QStringLiteral("Expected a field name %1").arg(where(name)));
        Node node;
        node.field = findField(fields_, name.text);
        if (node.field < 0)
            return failAt(QStringLiteral("Unknown field \"%1\" %2").arg(name.text, where(name)));
        const QueryField& field = fields_[node.field];

        const Token op = take();
        if (isWord(op, "is")) {
            const bool negated = takeWord("not");
            if (!takeWord("blank"))
                return failAt(QStringLiteral("Expected \"blank\" %1").arg(where(peek())));
            node.op = negated ? Op::NotBlank : Op::Blank;
            // Blank is an empty text, or 0 for numbers and dates, so "Rating is blank" finds the
            // ratings of 0. The value has the type of the field, as in other comparisons.
            node.value = isTextField(field) ? FieldValue(QString()) : FieldValue(qint64(0));
            return node;
        }
        static const std::vector<std::pair<const char*, Op>> comparisons{
            {"=", Op::Equal},           {"<>", Op::NotEqual},   {"<", Op::Less},
            {"<=", Op::LessEqual},      {">", Op::Greater},     {">=", Op::GreaterEqual},
            {"contains", Op::Contains}, {"begins", Op::Begins}, {"ends", Op::Ends}};
        const auto known = std::find_if(comparisons.begin(), comparisons.end(), [&](const auto& c) {
            return op.kind == TokenKind::Symbol ? isSymbol(op, c.first) : isWord(op, c.first);
        });
        if (known == comparisons.end())
            return failAt(
                QStringLiteral("Expected an operator after %1 %2").arg(name.text, where(op)));
        node.op = known->second;
        const bool textOnly =
            node.op == Op::Contains || node.op == Op::Begins || node.op == Op::Ends;
        if (textOnly && !isTextField(field))
            return failAt(QStringLiteral("\"%1\" works on text fields only, not on %2 %3")
                              .arg(op.text.toLower(), name.text, where(op)));
        // The "with" is optional; filterForValue leaves it out.
        if (node.op == Op::Begins || node.op == Op::Ends)
            takeWord("with");

        std::optional<FieldValue> value = valueFor(field, name.text);
        if (!value)
            return std::nullopt;
        node.value = std::move(*value);
        return node;
    }

    // Takes the next token and refuses it when it does not suit the field. The result has the type
    // the column is compared in: text for text fields, a number for the others, a date being its
    // day number.
    std::optional<FieldValue> valueFor(const QueryField& field, const QString& name)
    {
        const Token t = take();
        auto refuse = [&](const QString& what) -> std::optional<FieldValue> {
            failAt(QStringLiteral("%1 needs %2 %3").arg(name, what, where(t)));
            return std::nullopt;
        };
        if (isTextField(field)) {
            if (t.kind != TokenKind::Text)
                return refuse(QStringLiteral("a text in double quotes"));
            return clipped(t.text);
        }
        if (field.isDate()) {
            if (t.kind != TokenKind::Date)
                return refuse(QStringLiteral("a date as yyyy-mm-dd"));
            return t.value;
        }
        if (field.entryStyle == QueryChoice) {
            // A choice can be written as its word, quoted or not, or as its number: Validated =
            // passed and Validated = 1 give the same value.
            if (t.kind == TokenKind::Word || t.kind == TokenKind::Text)
                if (const int choice = choiceIndex(field.choices, clipped(t.text)); choice >= 0)
                    return qint64(choice);
            if (t.kind != TokenKind::Number) {
                QStringList words = field.choices;
                const QString last = words.takeLast();
                return refuse(
                    QStringLiteral("%1 or %2").arg(words.join(QLatin1String(", ")), last));
            }
            return t.value;
        }
        if (t.kind != TokenKind::Number)
            return refuse(QStringLiteral("a whole number"));
        return t.value;
    }

    std::vector<Token> tokens_;
    // Only a reference: the list has to live as long as the parser.
    const QList<QueryField>& fields_;
    size_t index_ = 0;
    QString error_;
};

// Three outcomes: a tree; nothing and a message, for a faulty text; nothing and no message, for a
// blank one. Callers tell the last two apart by `error`, which must be empty beforehand and not
// null.
std::optional<Node> parseQuery(const QString& expression, const QList<QueryField>& fields,
                               QString* error)
{
    std::vector<Token> tokens = tokenize(expression, error);
    if (tokens.empty())
        return std::nullopt;
    if (tokens.size() == 1) // nothing but blanks
        return std::nullopt;
    return Parser(std::move(tokens), fields).parse(error);
}

// For names of tables and columns from the layouts; the values of a query go into params instead.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The column of `label` in `layout`, quoted; empty when the layout has no such field.
QString columnOf(const TableLayout& layout, const QString& label)
{
    const int index = layout.fieldIndex(label);
    return index < 0 ? QString() : quoted(layout.fields[index].column);
}

// Use one writer for one tree: params grows with each condition written, and its order must match
// the ? marks from left to right.
class SqlWriter {
public:
    explicit SqlWriter(const QList<QueryField>& fields)
        : fields_(fields)
    {
    }

    QString write(const Node& node)
    {
        switch (node.type) {
        case Node::Not:
            return QStringLiteral("NOT (%1)").arg(write(node.children.front()));
        case Node::And:
        case Node::Or: {
            QStringList parts;
            for (const Node& child : node.children)
                parts << write(child);
            // The brackets are written every time, so the grouping of the tree holds whatever
            // SQL's own precedence is.
            return QLatin1Char('(') +
                   parts.join(node.type == Node::And ? QLatin1String(" AND ")
                                                     : QLatin1String(" OR ")) +
                   QLatin1Char(')');
        }
        case Node::Condition:
            break;
        }
        const QString& label = fields_[node.field].field;
        const TableLayout& locations = locationsLayout();
        const TableLayout& categories = categoriesLayout();
        if (const QString column = columnOf(locations, label); !column.isEmpty())
            return comparison(column, node);
        // A category field: the locations whose category has a record that matches.
        const QString column = columnOf(categories, label);
        // Each label in the field list must exist in one of the two layouts.
        Q_ASSERT(!column.isEmpty());
        // "Flag <> 1" asks for a category record whose flag differs, so a location without a
        // category record is left out, while "not Flag = 1" reverses the whole IN test. All five
        // parts go into one arg() call, which does not look for place markers in the text it
        // inserts.
        return QStringLiteral("%1 IN (SELECT %2 FROM %3.%4 WHERE %5)")
            .arg(columnOf(locations, locations.prefix + QStringLiteral(":Category")),
                 columnOf(categories, categories.prefix + QStringLiteral(":Category")),
                 categories.file.alias, quoted(categories.table), comparison(column, node));
    }

    QList<FieldValue> params;

private:
    QString comparison(const QString& column, const Node& node)
    {
        // The value is added here once, so each case below must put exactly one ? into the
        // condition.
        params << node.value;
        switch (node.op) {
        case Op::Equal:
        case Op::Blank:
            return column + QStringLiteral(" = ?");
        case Op::NotEqual:
        case Op::NotBlank:
            return column + QStringLiteral(" <> ?");
        case Op::Less:
            return column + QStringLiteral(" < ?");
        case Op::LessEqual:
            return column + QStringLiteral(" <= ?");
        case Op::Greater:
            return column + QStringLiteral(" > ?");
        case Op::GreaterEqual:
            return column + QStringLiteral(" >= ?");
        // The cv_ functions are not part of standard SQL; the connection that runs the condition
        // has to know them.
        case Op::Contains:
            return QStringLiteral("cv_contains(%1, ?)").arg(column);
        case Op::Begins:
            return QStringLiteral("cv_begins(%1, ?)").arg(column);
        case Op::Ends:
            return QStringLiteral("cv_ends(%1, ?)").arg(column);
        }
        return {};
    }

    const QList<QueryField>& fields_;
};

// The reverse of what tokenize does with a quoted text. Backslashes are doubled first; in the
// other order the ones added before quotes would be doubled as well.
QString quotedText(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// True when the text needs brackets before it is joined with "and". A text that does not parse
// counts as true, so it is kept together as one operand.
bool hasOrAtTop(const QString& expression)
{
    QString error;
    const std::optional<Node> root = parseQuery(expression, locationQueryFields(), &error);
    return !root || (root->type == Node::Or && !root->parenthesised);
}

// `a` and `b` trimmed and joined by `connective`, each as `operand` makes it, or the one that is
// not blank.
template <class Operand>
QString joined(const QString& a, const QString& b, const char* connective, Operand operand)
{
    const QString left = a.trimmed();
    const QString right = b.trimmed();
    if (left.isEmpty())
        return right;
    if (right.isEmpty())
        return left;
    return operand(left) + QLatin1String(connective) + operand(right);
}

} // namespace

// The labels must match those of the table layouts, where SqlWriter looks up the columns. The
// position of a choice is the number it is compared as, so Passed is 1. The query dialog takes its
// limits from the sizes, such as 0 to 99 for a rating of size 2.
const QList<QueryField>& locationQueryFields()
{
    static const QList<QueryField> fields{
        textField("Location (URL)", "URL:Location", "@s255", addressWidth),
        textField("Description of site", "URL:Description", "@s255", 255),
        textField("Category", "URL:Category", "@s50", 50),
        numberField("Rating", "URL:Rating", "@N2", 2),
        textField("Keyword (or alternate category)", "URL:Keyword", "@s20", 20),
        textField("Information about site", "URL:SiteInfo", "@s255", 1000),
        numberField("Date of last visit", "URL:LastVisit", "@d17", 4),
        numberField("Date of last validation", "URL:LastValidated", "@d17", 4),
        numberField(
            "Validated 0=Unknown, 1=Pass, 2=Fail", "URL:Validated", "@n3", 1, QueryChoice,
            {QStringLiteral("Unknown"), QStringLiteral("Passed"), QStringLiteral("Failed")}),
        textField("URL this entry has moved to", "URL:MovedTo", "@s255", addressWidth),
        textField("Comments", "URL:Comments", "@s255", 1024),
        textField("A user name associated with this site", "URL:UserName", "@s40", 40),
        textField("A password associated with this site", "URL:Password", "@s20", 20),
        textField("Custom information field #1", "URL:Custom1", "@s60", 60),
        textField("Custom information field #2", "URL:Custom2", "@s60", 60),
        textField("Custom information field #3", "URL:Custom3", "@s60", 60),
        textField("Original file name this URL was loaded from", "URL:OriginalFilename", "@s255",
                  255),
        // The category record's fields come after the location's and say whose they are.
        textField("Category name", "CAT:Category", "@s50", 50),
        numberField("Category flag", "CAT:Flag", "@n3", 1, QueryFlag, {QStringLiteral("Flag")}),
        textField("Category description", "CAT:Description", "@s255", 1000),
    };
    return fields;
}

// A blank expression and an invalid one both give an empty filter; only `error` tells them apart,
// and it is emptied on success. A caller that passes null cannot see the difference.
SqlFilter compileLocationFilter(const QString& expression, QString* error)
{
    QString problem;
    const std::optional<Node> root = parseQuery(expression, locationQueryFields(), &problem);
    if (error)
        *error = problem;
    if (!root)
        return {};
    SqlWriter writer(locationQueryFields());
    SqlFilter filter;
    filter.condition = writer.write(*root);
    filter.params = writer.params;
    return filter;
}

QString filterError(const QString& expression, const QList<QueryField>& fields)
{
    QString error;
    parseQuery(expression, fields, &error);
    return error;
}

// The condition as query text, or an empty text when field, operator and value do not go together.
// Rating, ">=" and "3" give Rating >= 3.
QString filterForValue(const QString& fieldLabel, const QString& op, const QString& value)
{
    const QList<QueryField>& fields = locationQueryFields();
    const int index = findField(fields, fieldLabel.trimmed());
    if (index < 0)
        return {};
    const QueryField& field = fields[index];
    const QString bare = bareName(field.field);
    // Uses the short name unless it would find another field: URL:Rating becomes Rating, but
    // CAT:Category stays whole, since Category means the location's field.
    const QString name = findField(fields, bare) == index ? bare : field.field;

    const QString how = op.simplified().toLower();
    const QString typed = clipped(value);
    const bool blank = typed.trimmed().isEmpty();
    if (how == QLatin1String("is blank") || how == QLatin1String("is not blank"))
        return name + QLatin1Char(' ') + how;
    // A blank value with "=" or "<>" becomes a blank test. That also works for numbers and dates,
    // where a blank text could not be read as a value.
    if (blank && how == QLatin1String("="))
        return name + QStringLiteral(" is blank");
    if (blank && how == QLatin1String("<>"))
        return name + QStringLiteral(" is not blank");

    static const QStringList compares{QStringLiteral("="), QStringLiteral("<>"),
                                      QStringLiteral("<"), QStringLiteral("<="),
                                      QStringLiteral(">"), QStringLiteral(">=")};
    static const QStringList matches{QStringLiteral("contains"), QStringLiteral("begins"),
                                     QStringLiteral("ends")};
    // Only the text matches can be negated this way: "not contains" is accepted, while "not =" is
    // refused, as "<>" already says it.
    const bool negated = how.startsWith(QLatin1String("not "));
    const QString base = negated ? how.mid(4) : how;
    if (matches.contains(base)) {
        if (!isTextField(field))
            return {};
    } else if (negated || !compares.contains(base)) {
        return {};
    }

    QString text;
    if (isTextField(field)) {
        text = quotedText(typed);
    } else if (field.isDate()) {
        bool ok = false;
        const DayNumber day = parseShortDate(typed, &ok);
        // Day 0 is what a blank date is compared with, so it is not accepted as a date to write
        // out.
        if (!ok || day == 0)
            return {};
        text = formatIsoDate(day);
    } else {
        const QString word = typed.trimmed();
        bool ok = false;
        const qint64 number = word.toLongLong(&ok);
        const bool isChoice = field.entryStyle == QueryChoice;
        const int named = isChoice ? choiceIndex(field.choices, word) : -1;
        // A choice is written as its word, whether it came as a word or as a number: "1" and
        // "passed" both give Passed for Validated. Other numbers are written afresh, so "007"
        // becomes 7.
        if (isChoice && ok && number >= 0 && number < field.choices.size())
            text = field.choices[static_cast<int>(number)];
        else if (named >= 0)
            text = field.choices[named];
        else if (ok)
            text = QString::number(number);
        else
            return {};
    }
    const QString condition = name + QLatin1Char(' ') + base + QLatin1Char(' ') + text;
    // The "not" stands in front of the field, where factor() expects it: not Description contains
    // "news".
    return negated ? QStringLiteral("not ") + condition : condition;
}

// "and" binds tighter than "or", so an operand with an open "or" needs brackets: Rating = 1 or
// Rating = 2 joined with Flag = 1 gives (Rating = 1 or Rating = 2) and Flag = 1.
QString joinFilters(const QString& a, const QString& b)
{
    return joined(a, b, " and ", [](const QString& e) {
        return hasOrAtTop(e) ? QLatin1Char('(') + e + QLatin1Char(')') : e;
    });
}

// No brackets are needed, since "or" binds loosest.
QString eitherFilter(const QString& a, const QString& b)
{
    return joined(a, b, " or ", [](const QString& e) { return e; });
}

} // namespace corvalle
