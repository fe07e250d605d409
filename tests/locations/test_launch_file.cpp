/*
 * Checks how a typed text is turned into shell requests, one attempt after another, until
 * something starts or the user refuses. Each data row scripts the shell's codes, the files that
 * count as programs and the user's answers; stages() runs launchFile() once against them and
 * compares its result, the requests and the prompts in order. Codes and answers are used up in
 * turn, so their order within a row is the order of the attempts.
 */
#include <QTest>

#include "data/prompter.h"
#include "data/shell.h"
#include "locations/launch_file.h"

using namespace corvalle;

namespace {

// "open FILE | PARAMETERS" or "run COMMAND LINE", one per shell request.
QStringList describe(const QList<ScriptedShell::Request>& requests)
{
    QStringList out;
    // A request with empty parameters still ends in "| ", which is why many expected lines end in
    // a blank.
    for (const auto& r : requests)
        out << (r.created ? QStringLiteral("run ") + r.file
                          : QStringLiteral("open %1 | %2").arg(r.file, r.parameters));
    return out;
}

} // namespace

class TestLaunchFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stages_data();
    void stages();
};

void TestLaunchFile::stages_data()
{
    QTest::addColumn<QString>("text");
    // Each row has as many codes as expected requests, one per attempt. An empty list therefore
    // means that the shell must not be asked at all.
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("programs"); // the files the shell takes for programs
    QTest::addColumn<QList<int>>("answers");   // to the questions, in turn
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("prompts"); // "caption: text", in turn

    const QString tool = QStringLiteral("/opt/My Tools/tool");
    const QStringList none;
    const QString notStarted = QStringLiteral("Could not start ");
    QTest::newRow("address at first attempt")
        << QStringLiteral("http://example.com/   ") << QList<int>{42} << none << QList<int>{}
        << QStringList{"open http://example.com/ | "} << true << none;
    // The whole text is tried first, then a split at each blank in turn: "/opt/My" with the rest
    // as parameters, then the full program path with "-x". Going on to the later blank is what
    // finds a program whose folder has a blank in its name.
    QTest::newRow("program under a folder with a blank, one switch")
        << tool + " -x" << QList<int>{2, 2, 42} << none << QList<int>{}
        << QStringList{"open " + tool + " -x | ", "open /opt/My | Tools/tool -x",
                       "open " + tool + " | -x"}
        << true << none;
    // The closing quote marks where the program ends, so no blanks are tried. The trailing blank
    // is cut, but the two blanks between the arguments stay.
    QTest::newRow("quoted program with arguments")
        << "\"" + tool + "\" -x  file " << QList<int>{2, 42} << none << QList<int>{}
        << QStringList{"open \"" + tool + "\" -x  file | ", "open " + tool + " | -x  file"} << true
        << none;
    // With no closing quote to split at, the opening one is dropped, the rest is tried as a file
    // and then started directly as a command line.
    QTest::newRow("opening quote without a closing one")
        << "\"" + tool + " -x" << QList<int>{2, 2, 42} << none << QList<int>{}
        << QStringList{"open \"" + tool + " -x | ", "open " + tool + " -x | ",
                       "run " + tool + " -x"}
        << true << none;
    // Fixes the boundary between failure and success. Without a blank the second attempt has the
    // same file and empty parameters.
    QTest::newRow("32 is a failure, 33 a success")
        << QStringLiteral("notes") << QList<int>{32, 33} << none << QList<int>{}
        << QStringList{"open notes | ", "open notes | "} << true << none;
    QTest::newRow("cut to 254 characters")
        << QString(300, QLatin1Char('a')) << QList<int>{42} << none << QList<int>{}
        << QStringList{"open " + QString(254, QLatin1Char('a')) + " | "} << true << none;
    // The code shown is 31, from the fourth request, and not the 0 of the direct start that
    // follows it.
    QTest::newRow("nothing starts")
        << tool + " -x" << QList<int>{2, 3, 5, 31, 0} << none << QList<int>{}
        << QStringList{"open " + tool + " -x | ", "open /opt/My | Tools/tool -x",
                       "open " + tool + " | -x", "open /opt/My | Tools/tool -x", "run /opt/My"}
        << false << QStringList{"Error Code 31: " + notStarted + tool + " -x."};

    // A program named by the text starts only after the user's Yes.
    const QString question = QStringLiteral("Start Program: Start the program %1?");
    QTest::newRow("the whole text a program, Yes")
        << QStringLiteral("xterm") << QList<int>{42} << QStringList{"xterm"} << QList<int>{Yes}
        << QStringList{"open xterm | "} << true << QStringList{question.arg("xterm")};
    // No is given before anything is requested, so the list of requests is empty and no error is
    // shown after the refusal.
    QTest::newRow("the whole text a program, No")
        << QStringLiteral("xterm") << QList<int>{} << QStringList{"xterm"} << QList<int>{No} << none
        << false << QStringList{question.arg("xterm")};
    // The whole text "xterm -e top" isn't a program and is tried without a question. The question
    // comes at the split that yields "xterm", and No ends the search there.
    QTest::newRow("the program of the first split, No starts nothing more")
        << QStringLiteral("xterm -e top") << QList<int>{2} << QStringList{"xterm"} << QList<int>{No}
        << QStringList{"open xterm -e top | "} << false << QStringList{question.arg("xterm")};
    QTest::newRow("the program of a later split, Yes")
        << tool + " -x" << QList<int>{2, 2, 42} << QStringList{tool} << QList<int>{Yes}
        << QStringList{"open " + tool + " -x | ", "open /opt/My | Tools/tool -x",
                       "open " + tool + " | -x"}
        << true << QStringList{question.arg(tool)};
    // No answer is scripted, so the question's default applies and "run tool -x" never happens.
    // The question names "tool", the first word of the command line, not the whole line.
    QTest::newRow("the direct start names its first word, No the default")
        << QStringLiteral("\"tool -x") << QList<int>{2, 2} << QStringList{"tool"} << QList<int>{}
        << QStringList{"open \"tool -x | ", "open tool -x | "} << false
        << QStringList{question.arg("tool")};
    QTest::newRow("the direct start, Yes")
        << QStringLiteral("\"tool -x") << QList<int>{2, 2, 42} << QStringList{"tool"}
        << QList<int>{Yes} << QStringList{"open \"tool -x | ", "open tool -x | ", "run tool -x"}
        << true << QStringList{question.arg("tool")};
}

void TestLaunchFile::stages()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, programs);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, requests);
    QFETCH(bool, started);
    QFETCH(QStringList, prompts);

    ScriptedShell shell;
    shell.codes = codes;
    shell.programs = programs;
    Shell::install(&shell);
    ScriptedPrompter prompter;
    for (int answer : answers)
        prompter.answers.enqueue(PromptButton(answer));
    // Declared after the prompter it refers to, so it is destroyed first.
    PrompterScope scope(prompter);

    QCOMPARE(launchFile(text), started);
    Shell::install(nullptr);
    QCOMPARE(describe(shell.requests), requests);
    QStringList shown;
    for (const Prompt& p : prompter.shown) {
        shown << p.caption + QStringLiteral(": ") + p.text;
        // The caption tells the two kinds of prompt apart. A question offers Yes and No with No as
        // the default, so pressing Return by habit starts nothing; an error message has just Ok.
        const bool question = p.caption == QLatin1String("Start Program");
        QCOMPARE(p.icon, question ? PromptIcon::Question : PromptIcon::None);
        QCOMPARE(p.buttons, question ? unsigned(Yes | No) : unsigned(Ok));
        QCOMPARE(p.defaultButton, question ? No : Ok);
    }
    QCOMPARE(shown, prompts);
}

// Prompts and shell are both scripted, so no widgets are needed and a core application is enough.
QTEST_GUILESS_MAIN(TestLaunchFile)
#include "test_launch_file.moc"
