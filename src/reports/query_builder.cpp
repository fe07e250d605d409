/*
 * Builds a query as text in a modal dialog. Choosing a field refills the operators and switches
 * the value stack to the page that suits the field; Add turns field, operator and value into a
 * condition with filterForValue and joins it to the expression. Only the expression text is handed
 * back: a change to it, by Add or by typing, runs checkExpression, which shows the error and
 * enables OK. The controls above it are not set back from the text.
 */
#include "reports/query_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "reports/query_operators.h"

namespace corvalle {
namespace {

// The pages of the value stack, one per way of entering a value.
enum ValuePage { TextPage, NumberPage, DatePage, ChoicePage, FlagPage };

// The entry style goes before the kind, since flags and choices are numbers too, and dates are
// picked out before the other numbers.
ValuePage pageFor(const QueryField& field)
{
    if (field.entryStyle == QueryFlag)
        return FlagPage;
    if (field.entryStyle == QueryChoice)
        return ChoicePage;
    if (field.isDate())
        return DatePage;
    return field.kind == QueryText ? TextPage : NumberPage;
}

// The largest number a field of `size` digits holds.
int largestNumber(int size)
{
    // Size 2 gives 99. The loop stops at eight nines whatever the size, which keeps the result
    // within an int; a size of 1 or less gives 9.
    int largest = 9;
    for (int i = 1; i < size && largest < 99'999'999; ++i)
        largest = largest * 10 + 9;
    return largest;
}

} // namespace

bool QueryBuilder::edit(QWidget* parent, const QList<QueryField>& fields, QString& filter,
                        int maxLength)
{
    QueryBuilder dialog(parent, fields, filter, maxLength);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK, which checkExpression keeps disabled for invalid text, so the caller
    // gets an expression that parses or an empty one.
    filter = dialog.filter();
    return true;
}

QueryBuilder::QueryBuilder(QWidget* parent, const QList<QueryField>& fields, const QString& filter,
                           int maxLength)
    : QDialog(parent)
    , fields_(fields)
    , maxLength_(maxLength)
{
    setWindowTitle(tr("Query"));

    fieldBox_ = new QComboBox(this);
    fieldBox_->setObjectName(QStringLiteral("field"));
    for (const QueryField& f : fields_) {
        fieldBox_->addItem(f.displayName);
        fieldBox_->setItemData(fieldBox_->count() - 1, f.field, Qt::ToolTipRole);
    }

    operatorBox_ = new QComboBox(this);
    operatorBox_->setObjectName(QStringLiteral("operator"));

    // The value widgets have no parent yet; the stack takes them over in addWidget below.
    textValue_ = new QLineEdit;
    textValue_->setObjectName(QStringLiteral("textValue"));
    numberValue_ = new QSpinBox;
    numberValue_->setObjectName(QStringLiteral("numberValue"));
    dateValue_ = new QDateEdit(QDate::currentDate());
    dateValue_->setObjectName(QStringLiteral("dateValue"));
    dateValue_->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    dateValue_->setCalendarPopup(true);
    choiceValue_ = new QComboBox;
    choiceValue_->setObjectName(QStringLiteral("choiceValue"));
    flagValue_ = new QCheckBox;
    flagValue_->setObjectName(QStringLiteral("flagValue"));
    valueStack_ = new QStackedWidget(this);
    valueStack_->setObjectName(QStringLiteral("value"));
    // The order must be that of ValuePage, because showField and currentValue use its values as
    // page indexes. The casts give the list one element type.
    for (QWidget* page : {static_cast<QWidget*>(textValue_), static_cast<QWidget*>(numberValue_),
                          static_cast<QWidget*>(dateValue_), static_cast<QWidget*>(choiceValue_),
                          static_cast<QWidget*>(flagValue_)})
        valueStack_->addWidget(page);

    joinBox_ = new QComboBox(this);
    joinBox_->setObjectName(QStringLiteral("join"));
    joinBox_->addItems({tr("and"), tr("or")});
    joinBox_->setToolTip(tr("How the condition joins the expression"));
    auto* add = new QPushButton(tr("&Add"), this);
    add->setObjectName(QStringLiteral("add"));
    // Buttons in a dialog are auto-default; without this, Enter in a value could press Add instead
    // of OK.
    add->setAutoDefault(false);
    add->setToolTip(tr("Add the condition to the expression"));

    expression_ = new QPlainTextEdit(this);
    expression_->setObjectName(QStringLiteral("expression"));
    expression_->setPlainText(filter);
    expression_->setTabChangesFocus(true);
    expression_->setToolTip(tr("The query as text; leave it empty to show every record"));

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("error"));
    error_->setWordWrap(true);
    QPalette errorPalette = error_->palette();
    errorPalette.setColor(QPalette::WindowText, Qt::red);
    error_->setPalette(errorPalette);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);

    auto* condition = new QFormLayout;
    condition->addRow(tr("&Field:"), fieldBox_);
    condition->addRow(tr("O&perator:"), operatorBox_);
    valueLabel_ = new QLabel(tr("&Value:"), this);
    condition->addRow(valueLabel_, valueStack_);
    auto* joinRow = new QHBoxLayout;
    joinRow->addWidget(joinBox_);
    joinRow->addWidget(add);
    joinRow->addStretch();
    auto* joinLabel = new QLabel(tr("&Join with:"), this);
    joinLabel->setBuddy(joinBox_);
    condition->addRow(joinLabel, joinRow);

    auto* expressionLabel = new QLabel(tr("&Expression:"), this);
    expressionLabel->setBuddy(expression_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(condition);
    layout->addWidget(expressionLabel);
    layout->addWidget(expression_, 1);
    layout->addWidget(error_);
    layout->addWidget(buttons);

    connect(fieldBox_, &QComboBox::currentIndexChanged, this, &QueryBuilder::showField);
    connect(operatorBox_, &QComboBox::currentIndexChanged, this, &QueryBuilder::showOperator);
    connect(add, &QPushButton::clicked, this, &QueryBuilder::addCondition);
    connect(expression_, &QPlainTextEdit::textChanged, this, &QueryBuilder::checkExpression);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The field box and the expression were filled before the signals were connected, so the first
    // page and the first check have to be asked for here.
    showField(fieldBox_->currentIndex());
    checkExpression();
    resize(520, 360);
}

QString QueryBuilder::filter() const
{
    return expression_->toPlainText().trimmed();
}

void QueryBuilder::showField(int index)
{
    // The index is -1 when the field list is empty.
    if (index < 0 || index >= fields_.size())
        return;
    const QueryField& field = fields_[index];
    // Clearing and refilling the box already fires showOperator on the way; the call at the end
    // runs it again once the box and the page are complete.
    operatorBox_->clear();
    for (const QueryOperator& op : queryOperatorsFor(field))
        operatorBox_->addItem(op.displayName, op.op);

    const ValuePage page = pageFor(field);
    valueStack_->setCurrentIndex(page);
    valueLabel_->setBuddy(valueStack_->currentWidget()); // the stack itself takes no focus
    switch (page) {
    case TextPage:
        // An entered value is dropped when the field changes, except a date, which stays for the
        // next date field.
        textValue_->clear();
        textValue_->setMaxLength(field.size);
        break;
    case NumberPage:
        // A rating, of size 2, can be set from 0 to 99.
        numberValue_->setRange(0, largestNumber(field.size));
        numberValue_->setValue(0);
        break;
    case ChoicePage:
        choiceValue_->clear();
        choiceValue_->addItems(field.choices);
        break;
    case FlagPage:
        flagValue_->setText(field.choices.value(0));
        flagValue_->setChecked(true);
        break;
    case DatePage:
        break;
    }
    showOperator();
}

// Greys out the value for an operator that takes none. currentValue still returns it then, but
// filterForValue does not look at it for "is blank" and "is not blank".
void QueryBuilder::showOperator()
{
    const QueryOperator op{operatorBox_->currentText(), operatorBox_->currentData().toString()};
    valueStack_->setEnabled(op.takesValue());
}

QString QueryBuilder::currentValue() const
{
    switch (valueStack_->currentIndex()) {
    case NumberPage:
        return QString::number(numberValue_->value());
    case DatePage:
        return dateValue_->date().toString(Qt::ISODate);
    case ChoicePage:
        return choiceValue_->currentText();
    case FlagPage:
        return flagValue_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return textValue_->text();
    }
}

void QueryBuilder::addCondition()
{
    const int index = fieldBox_->currentIndex();
    if (index < 0 || index >= fields_.size())
        return;
    const QString condition = filterForValue(
        fields_[index].field, operatorBox_->currentData().toString(), currentValue());
    // The expression is left alone and OK keeps its state. The message stays until the text next
    // changes.
    if (condition.isEmpty()) {
        error_->setText(tr("The value does not fit the field."));
        return;
    }
    const QString current = filter();
    // Setting the text runs checkExpression through textChanged, which replaces the message of an
    // earlier failed Add. Position 0 of the join box is "and".
    expression_->setPlainText(joinBox_->currentIndex() == 0 ? joinFilters(current, condition)
                                                            : eitherFilter(current, condition));
    // setPlainText leaves the cursor at the start.
    expression_->moveCursor(QTextCursor::End);
}

void QueryBuilder::checkExpression()
{
    // The length is counted on the trimmed text, the same text that edit() hands back. It is
    // tested before the parsing, so a text both too long and wrong shows the length message. A
    // maxLength_ of 0 sets no limit.
    const QString text = filter();
    // A longer query would come back cut where it is kept, and might still mean something.
    const QString error = maxLength_ > 0 && text.size() > maxLength_
                              ? tr("The query is %1 characters long; no more than %2 can be kept.")
                                    .arg(text.size())
                                    .arg(maxLength_)
                              : filterError(text, fields_);
    error_->setText(error);
    ok_->setEnabled(error.isEmpty());
}

} // namespace corvalle
