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
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("caption"); // of the failure message; blank when none

    const QString tool = QStringLiteral("/opt/My Tools/tool");
    QTest::newRow("address at first attempt")
        << QStringLiteral("http://example.com/   ") << QList<int>{42}
        << QStringList{"open http://example.com/ | "} << true << QString();
    QTest::newRow("program under a folder with a blank, one switch")
        << tool + " -x" << QList<int>{2, 2, 42}
        << QStringList{"open " + tool + " -x | ", "open /opt/My | Tools/tool -x",
                       "open " + tool + " | -x"}
        << true << QString();
    QTest::newRow("quoted program with arguments")
        << "\"" + tool + "\" -x  file " << QList<int>{2, 42}
        << QStringList{"open \"" + tool + "\" -x  file | ", "open " + tool + " | -x  file"} << true
        << QString();
    QTest::newRow("opening quote without a closing one")
        << "\"" + tool + " -x" << QList<int>{2, 2, 42}
        << QStringList{"open \"" + tool + " -x | ", "open " + tool + " -x | ",
                       "run " + tool + " -x"}
        << true << QString();
    QTest::newRow("32 is a failure, 33 a success")
        << QStringLiteral("notes") << QList<int>{32, 33}
        << QStringList{"open notes | ", "open notes | "} << true << QString();
    QTest::newRow("cut to 254 characters")
        << QString(300, QLatin1Char('a')) << QList<int>{42}
        << QStringList{"open " + QString(254, QLatin1Char('a')) + " | "} << true << QString();
    QTest::newRow("nothing starts")
        << tool + " -x" << QList<int>{2, 3, 5, 31, 0}
        << QStringList{"open " + tool + " -x | ", "open /opt/My | Tools/tool -x",
                       "open " + tool + " | -x", "open /opt/My | Tools/tool -x", "run /opt/My"}
        << false << QStringLiteral("Error Code 31");
}

void TestLaunchFile::stages()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, requests);
    QFETCH(bool, started);
    QFETCH(QString, caption);

    ScriptedShell shell;
    shell.codes = codes;
    Shell::install(&shell);
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);

    QCOMPARE(launchFile(text), started);
    Shell::install(nullptr);
    QCOMPARE(describe(shell.requests), requests);
    if (caption.isEmpty()) {
        QVERIFY(prompter.shown.isEmpty());
        return;
    }
    QCOMPARE(prompter.shown.size(), 1);
    const Prompt& shown = prompter.shown.first();
    QCOMPARE(shown.text, "Could not start " + text + ".");
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.icon, PromptIcon::None);
    QCOMPARE(shown.buttons, unsigned(Ok));
}

QTEST_GUILESS_MAIN(TestLaunchFile)
#include "test_launch_file.moc"
