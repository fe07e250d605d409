#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Starting programs. Nothing goes through a shell interpreter: a document or address is
// handed to the desktop's default handler, an executable is started with its parameters
// split as a command line is.
namespace corvalle {

class Shell {
public:
    virtual ~Shell() = default;

    // Opens `file` (an address, a document or a program) with `parameters`. Returns a code
    // greater than 32 on success; 2 file not found, 3 path not found, 5 access denied,
    // 31 no program is associated.
    virtual int open(const QString& file, const QString& parameters = {},
                     const QString& directory = {}) = 0;
    // Starts the program named first in `commandLine` with the rest as its arguments,
    // without waiting. False when it could not be started.
    virtual bool createProcess(const QString& commandLine) = 0;
    // Whether `file` names a program that open() would start (rather than an address or a
    // document for the desktop's default handler, or nothing).
    virtual bool isProgram(const QString& file) = 0;

    static Shell& current();
    static void install(Shell* shell);
};

// Opens through xdg-open and starts programs with QProcess.
class DesktopShell : public Shell {
public:
    int open(const QString& file, const QString& parameters = {},
             const QString& directory = {}) override;
    bool createProcess(const QString& commandLine) override;
    bool isProgram(const QString& file) override;
};

// How `DesktopShell::open` takes a file: an address or a document goes to the desktop's
// default handler, a program is started, a missing file or folder is a failure.
struct ShellTarget {
    enum Kind { Address, Document, Program, MissingFile, MissingFolder };
    Kind kind = MissingFile;
    QString path; // the address, or the absolute path of the document or program
};
ShellTarget classifyShellTarget(const QString& file);

// Records every request and answers from a queue of codes (default 42, success).
class ScriptedShell : public Shell {
public:
    struct Request {
        QString file;
        QString parameters;
        QString directory;
        bool created = false; // createProcess rather than open
    };

    int open(const QString& file, const QString& parameters = {},
             const QString& directory = {}) override;
    bool createProcess(const QString& commandLine) override;
    bool isProgram(const QString& file) override { return programs.contains(file); }

    QList<Request> requests;
    QList<int> codes;
    QStringList programs; // the files taken for programs
};

} // namespace corvalle
