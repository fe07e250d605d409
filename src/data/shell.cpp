/*
 * Opens files, addresses and programs for the rest of the program through one replaceable Shell.
 * DesktopShell::open first has classifyShellTarget decide what the text names, then starts
 * xdg-open or the program itself and turns the outcome into a shell code. ScriptedShell starts
 * nothing: it records the requests and answers from its queue. Shell::current() picks the
 * installed shell, or the desktop one when none is installed.
 */
#include "data/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace corvalle {
namespace {

// The codes open() answers with, as the desktop shell gives them.
constexpr int started = 42;
constexpr int fileNotFound = 2;
constexpr int pathNotFound = 3;
constexpr int accessDenied = 5;
constexpr int noAssociation = 31;

DesktopShell desktopShell;
Shell* installed = nullptr;

// "http:", "mailto:", "file:" ...: a scheme of at least two letters, so that nothing
// that looks like a drive letter counts.
bool hasScheme(const QString& text)
{
    // The + asks for at least one more character before the colon: "mailto:a" matches, "C:/a" does
    // not.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

// The full path of the program `name`: a path is taken as it is, a bare name is looked up on
// PATH. Blank when there is no such executable.
QString findProgram(const QString& name)
{
    if (!name.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(name);
    const QFileInfo info(name);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

bool startDetached(const QString& program, const QStringList& arguments, const QString& directory)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // With no directory given, the new process inherits the current one.
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    return process.startDetached();
}

} // namespace

Shell& Shell::current()
{
    return installed ? *installed : desktopShell;
}

// The pointer is not owned, so the shell must outlive its installation. Null brings the desktop
// shell back.
void Shell::install(Shell* shell)
{
    installed = shell;
}

// The order matters. An existing file wins over a scheme or a program on PATH with the same text.
// An existing folder counts as a document. Of the missing ones, "/no/such/a.txt" gives
// MissingFolder when "/no/such" does not exist, and MissingFile when it does.
ShellTarget classifyShellTarget(const QString& file)
{
    if (file.isEmpty())
        return {ShellTarget::MissingFile, {}};
    const QFileInfo info(file);
    if (info.exists()) {
        const bool program = info.isFile() && info.isExecutable();
        return {program ? ShellTarget::Program : ShellTarget::Document, info.absoluteFilePath()};
    }
    if (hasScheme(file))
        return {ShellTarget::Address, file};
    if (!file.contains(QLatin1Char('/'))) {
        const QString program = findProgram(file);
        if (!program.isEmpty())
            return {ShellTarget::Program, program};
    }
    return {info.absoluteDir().exists() ? ShellTarget::MissingFile : ShellTarget::MissingFolder,
            {}};
}

int DesktopShell::open(const QString& file, const QString& parameters, const QString& directory)
{
    const ShellTarget target = classifyShellTarget(file);
    switch (target.kind) {
    case ShellTarget::Address:
    case ShellTarget::Document:
        // Success means that xdg-open was started; what it does with the target afterwards is not
        // seen here. The parameters are not used for an address or document.
        return startDetached(QStringLiteral("xdg-open"), {target.path}, directory) ? started
                                                                                   : noAssociation;
    case ShellTarget::Program:
        return startDetached(target.path, QProcess::splitCommand(parameters), directory)
                   ? started
                   : accessDenied;
    case ShellTarget::MissingFile:
        return fileNotFound;
    case ShellTarget::MissingFolder:
        return pathNotFound;
    }
    return fileNotFound;
}

bool DesktopShell::isProgram(const QString& file)
{
    return classifyShellTarget(file).kind == ShellTarget::Program;
}

bool DesktopShell::createProcess(const QString& commandLine)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return false;
    // takeFirst() also removes the program from words, leaving just the arguments: "ls -l /tmp"
    // becomes ls with "-l" and "/tmp".
    const QString program = findProgram(words.takeFirst());
    return !program.isEmpty() && startDetached(program, words, {});
}

int ScriptedShell::open(const QString& file, const QString& parameters, const QString& directory)
{
    requests.append({file, parameters, directory, false});
    return codes.isEmpty() ? started : codes.takeFirst();
}

bool ScriptedShell::createProcess(const QString& commandLine)
{
    requests.append({commandLine, {}, {}, true});
    // Takes from the same queue as open() and applies its rule that codes above 32 mean success:
    // 42 gives true, 31 gives false.
    return (codes.isEmpty() ? started : codes.takeFirst()) > 32;
}

} // namespace corvalle
