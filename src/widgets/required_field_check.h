#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

// The check every form runs on OK: the first required control that is empty gets the focus
// and a message built from the form's pattern, and OK goes no further.
namespace corvalle {

// Marks `control` as required (or no longer) and names the field it edits.
void markRequired(QWidget* control, bool required = true, const QString& field = {});

class RequiredFieldCheck {
public:
    // Walks the window's controls in order and enters each required one with the prompt
    // before it (its label's text without "&" and ":"), its status-bar text, tip and field.
    void prepare(QWidget* window, const QString& caption, const QString& pattern);
    // Enters `control` explicitly, or replaces the texts of its entry; a control not entered
    // yet is added only when `addIfMissing` is set.
    void add(QWidget* control, const QString& prompt, const QString& statusText, const QString& tip,
             const QString& field, bool addIfMissing);
    // The first checked control that is empty, after focusing it and showing its message;
    // null when every one is filled.
    QWidget* check(bool onlyVisible);
    void release() { entries_.clear(); }

    // The message for an entry, with @PROMPT, @MSG, @TIP and @FIELD replaced.
    static QString message(const QString& pattern, const QString& prompt, const QString& statusText,
                           const QString& tip, const QString& field);

private:
    struct Entry {
        QPointer<QWidget> control;
        QString prompt;     // 80 characters
        QString statusText; // 80
        QString tip;        // 80
        QString field;      // 40
    };
    int indexOf(const QWidget* control) const;

    QString caption_;
    QString pattern_;
    QList<Entry> entries_;
};

} // namespace corvalle
