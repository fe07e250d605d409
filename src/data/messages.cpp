/*
 * Words the outcomes of record and file operations for the user and passes them to the current
 * Prompter. A failure report pairs a caption with a pattern, packs its values into MessageArgs
 * through a small helper, and report() fills the pattern and shows it as a warning that returns no
 * answer. The two delete questions bypass that path and go straight to confirm(). Nothing is kept
 * between calls.
 */
#include "data/messages.h"

#include "data/prompter.h"

namespace corvalle {
namespace {

QString fieldNotInFilePattern()
{
    return QStringLiteral("The value of %Field must be found in the %Message file.");
}

void report(const QString& caption, const QString& pattern, const MessageArgs& args)
{
    Prompter::current().show(fillMessage(pattern, args), caption, PromptIcon::Warning);
}

MessageArgs withMessage(const QString& message)
{
    MessageArgs args;
    args.message = message;
    return args;
}

// The file name travels in `message`, not `file`, because the pattern this serves names the file
// with %Message; in `file` it would leave that spot blank.
MessageArgs fieldInFile(const QString& field, const QString& file)
{
    MessageArgs args;
    args.field = field;
    args.message = file;
    return args;
}

MessageArgs fileError(const QString& file, const QString& errorText)
{
    MessageArgs args;
    args.file = file;
    args.errorText = errorText;
    return args;
}

} // namespace

// Works on a copy, one placeholder after another. A member left unset is an empty string, so its
// placeholder simply vanishes; with file "Locations" and errorText "disk full", "%File:
// %ErrorText" becomes "Locations: disk full".
QString fillMessage(const QString& pattern, const MessageArgs& args)
{
    QString text = pattern;
    text.replace(QLatin1String("%File"), args.file);
    text.replace(QLatin1String("%Field"), args.field);
    text.replace(QLatin1String("%Message"), args.message);
    text.replace(QLatin1String("%ErrorText"), args.errorText);
    return text;
}

void reportDuplicateKey(const QString& keyDescription)
{
    report(QStringLiteral("Duplicate Key Error"),
           QStringLiteral("Adding this record creates a duplicate entry for the key: %Message"),
           withMessage(keyDescription));
}

void reportFieldNotInFile(const QString& field, const QString& file)
{
    report(QStringLiteral("Field contents error"), fieldNotInFilePattern(),
           fieldInFile(field, file));
}

// The hint is appended before the pattern is filled; it holds no placeholder and comes through
// unchanged.
void reportCategoryNotInFile()
{
    report(QStringLiteral("Field contents error"),
           fieldNotInFilePattern() +
               QStringLiteral("\n\nTo add a category, press Browse beside the "
                              "Category field and then New in Select Category."),
           fieldInFile(QStringLiteral("Category"), QStringLiteral("Categories")));
}

void reportFileAccess(const QString& file, const QString& errorText)
{
    report(QStringLiteral("File Access Error"),
           QStringLiteral("File (%File) could not be opened.  Error: %ErrorText."),
           fileError(file, errorText));
}

void reportInsertFailure(const QString& file, const QString& errorText)
{
    report(QStringLiteral("Record Insert Error"),
           QStringLiteral("Error (%ErrorText) attempting to add a new record to %File."),
           fileError(file, errorText));
}

void reportChangeFailure(const QString& file, const QString& errorText, const QString& caption)
{
    report(caption, QStringLiteral("Error (%ErrorText) attempting to change a record in %File."),
           fileError(file, errorText));
}

void reportDeleteFailure(const QString& file, const QString& errorText)
{
    report(QStringLiteral("Record Delete Error"),
           QStringLiteral("Error (%ErrorText) attempting to delete a record from %File."),
           fileError(file, errorText));
}

void reportReadFailure(const QString& file, const QString& errorText)
{
    report(QStringLiteral("Record Retrieval Error"),
           QStringLiteral("Error (%ErrorText) attempting to read a record from %File."),
           fileError(file, errorText));
}

// With No as the default, a prompter that falls back to the default button declines the deletion.
bool confirmDelete()
{
    return Prompter::current().confirm(
        QStringLiteral("Are you sure you want to delete the highlighted record?"),
        QStringLiteral("Confirm Delete"), No);
}

bool confirmDeleteCategory(const QString& name, qint64 locations)
{
    // The singular is chosen for exactly 1; a count of 12 gives "its 12 locations".
    const QString what = locations == 1 ? QStringLiteral("its 1 location")
                                        : QStringLiteral("its %1 locations").arg(locations);
    // Both texts go in through one arg() call; with chained calls, a name containing %2 would have
    // the count phrase put inside it.
    return Prompter::current().confirm(
        QStringLiteral("Delete the category \"%1\" and %2?").arg(name, what),
        QStringLiteral("Confirm Delete"), No);
}

} // namespace corvalle
