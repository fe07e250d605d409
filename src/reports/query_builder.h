#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "reports/query_filter.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

// The query dialog: the user picks a field, an operator and a value, adds the condition to
// the expression with "and" or "or", and may edit the expression text itself. OK is enabled
// only while the text is a valid expression (an empty one means every record).
namespace corvalle {

class QueryBuilder : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog on `filter`; true when the user accepted (the filter is then replaced),
    // false on Cancel (the filter is left as it was). With `maxLength` above 0 a longer
    // expression is refused like an invalid one.
    static bool edit(QWidget* parent, const QList<QueryField>& fields, QString& filter,
                     int maxLength = 0);

    QueryBuilder(QWidget* parent, const QList<QueryField>& fields, const QString& filter,
                 int maxLength = 0);

    // The expression as it stands.
    QString filter() const;

private:
    void showField(int index);
    void showOperator();
    void addCondition();
    void checkExpression();
    QString currentValue() const;

    QList<QueryField> fields_;
    int maxLength_ = 0;
    QComboBox* fieldBox_ = nullptr;
    QComboBox* operatorBox_ = nullptr;
    QStackedWidget* valueStack_ = nullptr;
    QLabel* valueLabel_ = nullptr; // its buddy follows the page shown
    QLineEdit* textValue_ = nullptr;
    QSpinBox* numberValue_ = nullptr;
    QDateEdit* dateValue_ = nullptr;
    QComboBox* choiceValue_ = nullptr;
    QCheckBox* flagValue_ = nullptr;
    QComboBox* joinBox_ = nullptr;
    QPlainTextEdit* expression_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace corvalle
