#pragma once

#include <QString>

// The data layer's standard messages, shown through the current Prompter. Their texts carry
// the placeholders %File, %Field, %Message and %ErrorText.
namespace corvalle {

struct MessageArgs {
    QString file;
    QString field;
    QString message;
    QString errorText;
};

// Replaces the placeholders of `pattern` with `args`.
QString fillMessage(const QString& pattern, const MessageArgs& args);

void reportDuplicateKey(const QString& keyDescription);
void reportFieldNotInFile(const QString& field, const QString& file);
// The field rule's message for a category that is not stored, with how to add one: a new
// store has none.
void reportCategoryNotInFile();
void reportFileAccess(const QString& file, const QString& errorText);
void reportInsertFailure(const QString& file, const QString& errorText);
// `caption` is the message box's title; bulk runs name their own.
void reportChangeFailure(const QString& file, const QString& errorText,
                         const QString& caption = QStringLiteral("Record Update Error"));
void reportDeleteFailure(const QString& file, const QString& errorText);
void reportReadFailure(const QString& file, const QString& errorText);
// "Are you sure you want to delete the highlighted record?"; true on Yes.
bool confirmDelete();
// "Delete the category "NAME" and its N locations?" for a category that holds locations,
// which go with it; true on Yes.
bool confirmDeleteCategory(const QString& name, qint64 locations);

} // namespace corvalle
