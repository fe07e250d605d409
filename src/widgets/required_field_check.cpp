#include "widgets/required_field_check.h"

#include <algorithm>
#include <limits>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include "data/fixed_text.h"
#include "data/prompter.h"

namespace corvalle {
namespace {

const char requiredProperty[] = "corvalleRequired";
const char fieldProperty[] = "corvalleField";

bool isRequired(const QWidget* w)
{
    return w->property(requiredProperty).toBool();
}

QString promptText(QString text)
{
    text.remove(QLatin1Char('&')).remove(QLatin1Char(':'));
    return cutToWidth(text.trimmed(), 40);
}

// Entries, combos, spin boxes, text boxes and option groups can be required.
bool canBeRequired(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QGroupBox*>(w);
}

bool isEmpty(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().trimmed().isEmpty();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText().trimmed().isEmpty();
    if (const auto* s = qobject_cast<const QSpinBox*>(w))
        return s->value() == 0;
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text().trimmed().isEmpty();
    if (const auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText().trimmed().isEmpty();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->toPlainText().trimmed().isEmpty();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        // An option group is empty while no choice other than the first (value 0) is made.
        const QList<QAbstractButton*> buttons = g->findChildren<QAbstractButton*>();
        for (int i = 1; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                return false;
        return true;
    }
    return false;
}

// Brings the tab page holding `w` to the front, outermost first.
void selectTabsOf(QWidget* w)
{
    QList<QPair<QTabWidget*, QWidget*>> pages;
    for (QWidget* child = w; child && child->parentWidget(); child = child->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                pages.prepend({tabs, child});
    for (const auto& [tabs, page] : pages)
        tabs->setCurrentWidget(page);
}

// Where `w` stands in the window's tab order: the first focusable widget that is `w` or lies
// inside it (a spin box's entry, an option group's buttons).
int tabPosition(QWidget* window, const QWidget* w)
{
    int position = 0;
    for (QWidget* f = window->nextInFocusChain(); f && f != window;
         f = f->nextInFocusChain(), ++position)
        if (f == w || w->isAncestorOf(f))
            return position;
    return std::numeric_limits<int>::max();
}

} // namespace

void markRequired(QWidget* control, bool required, const QString& field)
{
    control->setProperty(requiredProperty, required);
    if (!field.isEmpty())
        control->setProperty(fieldProperty, field);
}

void RequiredFieldCheck::prepare(QWidget* window, const QString& caption, const QString& pattern)
{
    caption_ = caption;
    pattern_ = pattern;
    entries_.clear();
    QList<QPair<int, Entry>> found;
    QString currentPrompt;
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<QLabel*>(w)) {
            currentPrompt = promptText(label->text());
            continue;
        }
        if (!canBeRequired(w) || !isRequired(w))
            continue;
        // A label that names the control as its buddy is its prompt; else the one before it.
        QString prompt = currentPrompt;
        for (const QLabel* label : labels)
            if (label->buddy() == w)
                prompt = promptText(label->text());
        found.append({tabPosition(window, w),
                      {w, prompt, cutToWidth(w->statusTip(), 80), cutToWidth(w->toolTip(), 80),
                       cutToWidth(w->property(fieldProperty).toString(), 40)}});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, entry] : found)
        entries_.append(entry);
}

int RequiredFieldCheck::indexOf(const QWidget* control) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].control == control)
            return i;
    return -1;
}

void RequiredFieldCheck::add(QWidget* control, const QString& prompt, const QString& statusText,
                             const QString& tip, const QString& field, bool addIfMissing)
{
    const Entry entry{control, promptText(prompt), cutToWidth(statusText, 80), cutToWidth(tip, 80),
                      cutToWidth(field, 40)};
    const int at = indexOf(control);
    if (at >= 0)
        entries_[at] = entry;
    else if (addIfMissing)
        entries_.append(entry);
}

QWidget* RequiredFieldCheck::check(bool onlyVisible)
{
    for (const Entry& e : entries_) {
        QWidget* w = e.control;
        if (!w || !w->isEnabled() || w->isHidden() || !isRequired(w))
            continue;
        if (onlyVisible && !w->isVisible())
            continue;
        if (!isEmpty(w))
            continue;
        selectTabsOf(w);
        w->setFocus(Qt::OtherFocusReason);
        Prompter::current().ask({caption_,
                                 message(pattern_, e.prompt, e.statusText, e.tip, e.field),
                                 PromptIcon::Warning, Ok, Ok});
        return w;
    }
    return nullptr;
}

QString RequiredFieldCheck::message(const QString& pattern, const QString& prompt,
                                    const QString& statusText, const QString& tip,
                                    const QString& field)
{
    auto quote = [](const QString& s) { return QLatin1Char('"') + clipped(s) + QLatin1Char('"'); };
    QString text = pattern;
    text.replace(
        QRegularExpression(QStringLiteral("@PROMPT"), QRegularExpression::CaseInsensitiveOption),
        quote(prompt));
    text.replace(
        QRegularExpression(QStringLiteral("@MSG"), QRegularExpression::CaseInsensitiveOption),
        clipped(statusText));
    text.replace(
        QRegularExpression(QStringLiteral("@TIP"), QRegularExpression::CaseInsensitiveOption),
        clipped(tip));
    text.replace(
        QRegularExpression(QStringLiteral("@FIELD"), QRegularExpression::CaseInsensitiveOption),
        quote(field));
    return text;
}

} // namespace corvalle
