#include "widgets/memo_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "data/fixed_text.h"

namespace corvalle {
namespace {

int characters(const QString& text)
{
    int count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// The editor asks its memo whether an input fits before it takes it.
class LimitedTextEdit : public QPlainTextEdit {
public:
    explicit LimitedTextEdit(MemoEdit* memo)
        : memo_(memo)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!insertsText(event) || memo_->fits(event->text())) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        memo_->refuse();
        event->accept();
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (memo_->fits(source->text()))
            QPlainTextEdit::insertFromMimeData(source);
        else
            memo_->refuse();
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (memo_->fits(event->commitString()))
            QPlainTextEdit::inputMethodEvent(event);
        else
            memo_->refuse();
    }

private:
    // Keys that put a character in: printable text and the line break (Tab moves on).
    static bool insertsText(const QKeyEvent* event)
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return true;
        const QString text = event->text();
        return !text.isEmpty() && text.front().isPrint();
    }

    MemoEdit* memo_;
};

} // namespace

MemoEdit::MemoEdit(int limit, QWidget* parent)
    : QWidget(parent)
    , limit_(limit)
    , editor_(new LimitedTextEdit(this))
    , counter_(new QLabel)
{
    editor_->setTabChangesFocus(true);
    QFont small = counter_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    counter_->setFont(small);
    counter_->setAlignment(Qt::AlignRight);
    counter_->setObjectName(QStringLiteral("memoCounter"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(editor_, 1);
    layout->addWidget(counter_);
    setFocusProxy(editor_);
    connect(editor_, &QPlainTextEdit::textChanged, this, &MemoEdit::showCount);
    showCount();
}

QString MemoEdit::text() const
{
    return editor_->toPlainText();
}

void MemoEdit::setText(const QString& text)
{
    editor_->setPlainText(cutToWidth(text, limit_));
}

int MemoEdit::used() const
{
    return characters(text());
}

void MemoEdit::setStatusText(const QString& text)
{
    editor_->setStatusTip(text);
}

bool MemoEdit::fits(const QString& inserted) const
{
    // A typed line break arrives as a carriage return; the text holds it as one character.
    const int selected = characters(editor_->textCursor().selectedText());
    return used() - selected + characters(inserted) <= limit_;
}

void MemoEdit::refuse()
{
    QApplication::beep();
    counter_->setText(
        QStringLiteral("%1 of %2 characters: that does not fit").arg(used()).arg(limit_));
}

void MemoEdit::showCount()
{
    counter_->setText(QStringLiteral("%1 of %2 characters").arg(used()).arg(limit_));
}

} // namespace corvalle
