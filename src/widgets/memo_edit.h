#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// A multi-line text for a memo field of a fixed number of characters: a small line below it
// says how many are used, and typing, pasting or dropping beyond the limit is refused (with a
// beep) rather than cut off when the record is saved.
namespace corvalle {

class MemoEdit : public QWidget {
    Q_OBJECT
public:
    explicit MemoEdit(int limit, QWidget* parent = nullptr);

    QString text() const;
    // A longer text keeps its first `limit` characters.
    void setText(const QString& text);

    int limit() const { return limit_; }
    // The characters the text holds (a surrogate pair counts once, as the field counts it).
    int used() const;

    QPlainTextEdit* editor() const { return editor_; }
    QLabel* counter() const { return counter_; }

    // The status-bar text of the editor.
    void setStatusText(const QString& text);

    // Whether `inserted` fits in place of the selected text.
    bool fits(const QString& inserted) const;
    // Tells the user that an input did not fit.
    void refuse();

private:
    void showCount();

    int limit_;
    QPlainTextEdit* editor_;
    QLabel* counter_;
};

} // namespace corvalle
