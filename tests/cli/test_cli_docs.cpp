/*
 * Checks the man pages that cliManPage and programManPage build, and the option, argument and
 * action data taken from the command definitions. Each page goes through the real man program, and
 * the text it shows is searched for the names in the program's own tables, so a command or option
 * missing from the page makes a test fail. The remaining tests look commands up by name and
 * compare the parsed values with fixed expectations.
 */
#include <algorithm>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "cli/cli_docs.h"
#include "cli/commands.h"
#include "data/program_build.h"

using namespace corvalle;

namespace {

// The page as man shows it on a terminal, with what groff warned on its error stream.
struct Rendered {
    QString text;
    QString warnings;
    // Stays -1 when the page could not be written or man did not finish, so a test that first
    // compares it with 0 stops before it looks at the text.
    int code = -1;
};

Rendered render(const QString& page)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.1"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0)
        return {};
    // Closing flushes the buffered text, which man, a separate process, could otherwise miss.
    file.close();
    QProcess man;
    // Starting from the system environment keeps PATH for the tools man runs. The entries inserted
    // below replace inherited ones, so a developer's own settings for them do not change the
    // result.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("100"));
    environment.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
    // Has groff report all its warnings. They arrive on the error stream, which both page tests
    // require to be empty.
    environment.insert(QStringLiteral("MANROFFOPT"), QStringLiteral("-ww"));
    man.setProcessEnvironment(environment);
    // With -l man reads the given file instead of searching the installed pages, and cat as the
    // pager never waits for a key.
    man.start(QStringLiteral("man"),
              {QStringLiteral("-l"), QStringLiteral("-P"), QStringLiteral("cat"), path});
    // False after 30 seconds without an end, and also when man could not be started.
    if (!man.waitForFinished(30000))
        return {};
    return {QString::fromUtf8(man.readAllStandardOutput()),
            QString::fromUtf8(man.readAllStandardError()), man.exitCode()};
}

// Rendered text with the layout's line breaks and indents taken out, so that a long option
// line broken in two still reads as written.
QString flat(const QString& text)
{
    // Each run of white space becomes one space, so "--format" at a line's end and "tsv|json"
    // indented on the next read "--format tsv|json" again. A word hyphenated across two lines
    // stays split.
    return text.simplified();
}

} // namespace

class TestCliDocs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here skips the whole class, including the tests that never render a page.
        if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
            QSKIP("man is not installed");
    }

    void cliPageNamesEveryCommandOptionAndExitCode()
    {
        const Rendered page = render(cliManPage(programVersion()));
        QCOMPARE(page.code, 0);
        QCOMPARE(page.warnings, QString());
        const QString text = flat(page.text);
        QVERIFY(text.contains(QStringLiteral("CORVALLE-CLI(1)")));
        for (const CliCommand& command : cliCommands()) {
            QVERIFY2(text.contains(command.name), qPrintable(command.name));
            for (const CliOption& option : cliOptionsOf(command))
                QVERIFY2(text.contains(option.name), qPrintable(command.name + option.name));
        }
        for (const CliGlobalOption& option : cliGlobalOptions())
            QVERIFY2(text.contains(option.name), qPrintable(option.name));
        for (const char* section : {"EXIT STATUS", "ENVIRONMENT", "FILES", "CORVALLE_DATA_DIR",
                                    "CORVALLE_CONFIG_DIR", "URLDATA.TPS", "CORVAL.INI", "130"})
            QVERIFY2(text.contains(QLatin1String(section)), section);
        // Syntax keeps its backslashes and minus signs as typed.
        QVERIFY(text.contains(QStringLiteral("[--format tsv|json]")));
        QVERIFY(text.contains(QStringLiteral("\\t, \\n, \\r, \\\\")));
    }

    void programPageNamesItsOptionsAndFolders()
    {
        const Rendered page = render(programManPage(programVersion()));
        QCOMPARE(page.code, 0);
        QCOMPARE(page.warnings, QString());
        const QString text = flat(page.text);
        // The other page would not pass this check, since CORVALLE(1) is no part of
        // CORVALLE-CLI(1).
        QVERIFY(text.contains(QStringLiteral("CORVALLE(1)")));
        for (const ProgramOption& option : programOptions())
            QVERIFY2(text.contains(option.name), qPrintable(option.name));
        QVERIFY(text.contains(QStringLiteral("XDG_DATA_HOME")));
        QVERIFY(text.contains(QStringLiteral("corvalle-cli(1)")));
    }

    void optionsAndArgumentsAreReadFromTheUsage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("option"); // blank: the first argument
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("choices");
        using K = CliValueKind;
        QTest::newRow("choices") << "list"
                                 << "--order" << int(K::Choice)
                                 << QStringList{"location",          "description", "category",
                                                "category-location", "rating",      "keyword"};
        QTest::newRow("category C") << "list"
                                    << "--category" << int(K::Category) << QStringList();
        QTest::newRow("category CATEGORY") << "export"
                                           << "--selected" << int(K::Category) << QStringList();
        QTest::newRow("folder") << "import"
                                << "--profile" << int(K::Folder) << QStringList();
        QTest::newRow("choices in prose")
            << "import"
            << "--from" << int(K::Choice) << QStringList{"firefox", "chromium"};
        QTest::newRow("placeholder with a dash") << "add"
                                                 << "--password" << int(K::None) << QStringList();
        QTest::newRow("flag") << "list"
                              << "--show-passwords" << int(K::None) << QStringList();
        QTest::newRow("file argument") << "export"
                                       << "" << int(K::File) << QStringList();
        QTest::newRow("category argument") << "categories delete"
                                           << "" << int(K::Category) << QStringList();
        // The actions of this group, list, set and delete, must not turn up as choices of its
        // argument.
        QTest::newRow("after an action") << "categories html"
                                         << "" << int(K::Category) << QStringList();
        QTest::newRow("choice argument")
            << "report"
            << "" << int(K::Choice)
            << QStringList{"description", "location",   "category", "rating",
                           "keyword",     "categories", "custom"};
        // None does not mean that add takes no argument, as the export tests call it with an
        // address. It means only that no special kind is expected for it.
        QTest::newRow("no argument") << "add"
                                     << "" << int(K::None) << QStringList();
    }

    void optionsAndArgumentsAreReadFromTheUsage()
    {
        QFETCH(QString, command);
        QFETCH(QString, option);
        QFETCH(int, kind);
        QFETCH(QStringList, choices);
        const auto& all = cliCommands();
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const CliCommand& c) { return c.name == command; });
        QVERIFY(found != all.end());
        CliValue value;
        if (option.isEmpty()) {
            value = cliArgumentOf(*found);
        } else {
            const QList<CliOption> options = cliOptionsOf(*found);
            const auto it = std::find_if(options.begin(), options.end(),
                                         [&](const CliOption& o) { return o.name == option; });
            QVERIFY(it != options.end());
            // The search above stops at the first match, so an option read twice from the usage
            // would go unnoticed without this count.
            QCOMPARE(std::count_if(options.begin(), options.end(),
                                   [&](const CliOption& o) { return o.name == option; }),
                     1);
            value = it->value;
        }
        QCOMPARE(int(value.kind), kind);
        QCOMPARE(value.choices, choices);
    }

    void actionsOfACommandGroup()
    {
        const auto& all = cliCommands();
        for (const CliCommand& command : all) {
            const QStringList actions = cliActionsOf(command);
            // The extra parentheses keep the preprocessor from splitting the braced list at its
            // commas into more macro arguments.
            if (command.name == QLatin1String("categories html"))
                QCOMPARE(actions, (QStringList{"list", "set", "delete"}));
            else
                QVERIFY2(actions.isEmpty(), qPrintable(command.name));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliDocs)
#include "test_cli_docs.moc"
