/*
 * Plays a user at the QueryBuilder dialog with key strokes and clicks and compares the filter text
 * that comes out. Tests of accepting and cancelling go through runDialog(), which opens the modal
 * dialog with QueryBuilder::edit(); the others construct the dialog themselves and read filter()
 * from it. The helpers find the controls by object name and combo entries by their full label, so
 * renaming either breaks the tests. Building a condition has a fixed order: field, operator,
 * value, join, then the add button.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "reports/query_builder.h"
#include "support/access_keys.h"

using namespace corvalle;

namespace {

// Finds a control by type and object name. When there is none the warning names it, since the null
// pointer that is returned would not tell which control was meant.
template <class W> W* child(QWidget& dialog, const char* name)
{
    W* w = dialog.findChild<W*>(QLatin1String(name));
    if (!w)
        qWarning("no %s in the dialog", name);
    return w;
}

// findText() matches the whole label and its case by default, so callers pass it exactly as shown.
// When the label is missing, QVERIFY2 returns before the selection changes.
void choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}

// The button box is found by its type alone, and the standard button is then asked for by its
// role, so no test depends on a button's caption.
QPushButton* button(QWidget& dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox*>()->button(which);
}

// Picks a field and an operator, enters the value with `enter`, joins with `join` and adds.
template <class Enter>
void addCondition(QWidget& dialog, const QString& field, const QString& op, const QString& join,
                  Enter enter)
{
    // The field comes first because it decides which value entry is shown, and the operator comes
    // before the value because one such as Is Blank switches the entry off.
    choose(child<QComboBox>(dialog, "field"), field);
    choose(child<QComboBox>(dialog, "operator"), op);
    enter();
    choose(child<QComboBox>(dialog, "join"), join);
    QTest::mouseClick(child<QPushButton>(dialog, "add"), Qt::LeftButton);
}

// Runs QueryBuilder::edit on `filter` while `work` plays the user; a dialog `work` leaves
// open is cancelled, so that a failed check cannot hang the test.
template <class Work> bool runDialog(QString& filter, Work work)
{
    // edit() blocks until the dialog closes, so the work has to be queued before the call; the
    // timer fires once the dialog's own event loop runs. Capturing by reference holds because this
    // function is still inside edit() at that time.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QueryBuilder*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        work(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    // filter goes in as the starting text and carries the result out. The return value tells
    // whether the dialog was accepted.
    return QueryBuilder::edit(nullptr, locationQueryFields(), filter);
}

} // namespace

class TestQueryBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void builtConditionsAreAccepted()
    {
        QString filter;
        const bool accepted = runDialog(filter, [](QueryBuilder& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Query"));
            // The value is typed over a selection, because a spin box already shows a number and
            // the 7 would otherwise be added to it.
            addCondition(dialog, QStringLiteral("Rating"),
                         QStringLiteral("Is Greater Than or Equal To"), QStringLiteral("and"), [&] {
                             auto* rating = child<QSpinBox>(dialog, "numberValue");
                             rating->selectAll();
                             QTest::keyClicks(rating, QStringLiteral("7"));
                         });
            // The user types plain quotes. The dialog has to escape them, so News "daily" appears
            // in the expression with a backslash before each inner quote.
            addCondition(dialog, QStringLiteral("Category"), QStringLiteral("Is Equal To"),
                         QStringLiteral("and"), [&] {
                             QTest::keyClicks(child<QLineEdit>(dialog, "textValue"),
                                              QStringLiteral("News \"daily\""));
                         });
            QCOMPARE(child<QPlainTextEdit>(dialog, "expression")->toPlainText(),
                     QStringLiteral("Rating >= 7 and Category = \"News \\\"daily\\\"\""));
            QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QVERIFY(accepted);
        QCOMPARE(filter, QStringLiteral("Rating >= 7 and Category = \"News \\\"daily\\\"\""));
    }

    void cancelLeavesTheFilter()
    {
        QString filter = QStringLiteral("Rating = 1");
        const bool accepted = runDialog(filter, [](QueryBuilder& dialog) {
            auto* expression = child<QPlainTextEdit>(dialog, "expression");
            QCOMPARE(expression->toPlainText(), QStringLiteral("Rating = 1"));
            // The cursor is moved to the end so that the typed text extends the old filter, giving
            // "Rating = 1 or Rating = 2" in the dialog, while the caller's string has to stay as
            // it was.
            expression->moveCursor(QTextCursor::End);
            QTest::keyClicks(expression, QStringLiteral(" or Rating = 2"));
            QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        QVERIFY(!accepted);
        QCOMPARE(filter, QStringLiteral("Rating = 1"));
    }

    void typedExpressionIsChecked()
    {
        QString filter = QStringLiteral("Rating = 1");
        const bool accepted = runDialog(filter, [](QueryBuilder& dialog) {
            auto* expression = child<QPlainTextEdit>(dialog, "expression");
            auto* error = child<QLabel>(dialog, "error");
            QPushButton* ok = button(dialog, QDialogButtonBox::Ok);
            expression->selectAll();
            QTest::keyClicks(expression, QStringLiteral("Colour = 1"));
            // The message appears while typing, without a click on OK. Positions count from 1, so
            // a wrong first word is reported at 1.
            QCOMPARE(error->text(), QStringLiteral("Unknown field \"Colour\" at 1"));
            QVERIFY(!ok->isEnabled());

            // An empty query is valid: every record.
            expression->selectAll();
            QTest::keyClick(expression, Qt::Key_Delete);
            QCOMPARE(error->text(), QString());
            QVERIFY(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QVERIFY(accepted);
        QCOMPARE(filter, QString());
    }

    void valueEntryFollowsTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("expected");
        // Each row names a field by its label, the entry that has to appear for it and the
        // condition that results. The expression uses the short field name, such as LastVisit for
        // "Date of last visit".
        QTest::newRow("text") << "Keyword (or alternate category)"
                              << "textValue"
                              << "Keyword = \"x y\"";
        QTest::newRow("number") << "Rating"
                                << "numberValue"
                                << "Rating = 7";
        QTest::newRow("date") << "Date of last visit"
                              << "dateValue"
                              << "LastVisit = 2024-01-10";
        QTest::newRow("choice") << "Validated 0=Unknown, 1=Pass, 2=Fail"
                                << "choiceValue"
                                << "Validated = Passed";
        QTest::newRow("flag") << "Category flag"
                              << "flagValue"
                              << "Flag = 0";
    }
    void valueEntryFollowsTheField()
    {
        QFETCH(QString, field);
        QFETCH(QString, widget);
        QFETCH(QString, expected);
        QueryBuilder dialog(nullptr, locationQueryFields(), QString());
        // The dialog has to be shown, otherwise isVisible() would be false for its entries
        // whatever field is chosen.
        dialog.show();
        choose(child<QComboBox>(dialog, "field"), field);
        QWidget* value = child<QStackedWidget>(dialog, "value")->currentWidget();
        QCOMPARE(value->objectName(), widget);
        QVERIFY(value->isVisible());

        // The flag's box starts checked, so one press of the space bar clears it and the condition
        // becomes Flag = 0.
        if (auto* check = qobject_cast<QCheckBox*>(value)) {
            QCOMPARE(check->text(), QStringLiteral("Flag"));
            QVERIFY(check->isChecked());
            QTest::keyClick(check, Qt::Key_Space);
        } else if (auto* choice = qobject_cast<QComboBox*>(value)) {
            // The list starts at its first entry, Unknown, and one step down reaches Passed.
            QCOMPARE(choice->count(), 3);
            QTest::keyClick(choice, Qt::Key_Down);
        } else if (auto* date = qobject_cast<QDateEdit*>(value)) {
            // The entry shows the date in the system's short format, while the expression is
            // always expected as 2024-01-10. Setting the date directly keeps the test independent
            // of that format.
            QCOMPARE(date->displayFormat(), QLocale::system().dateFormat(QLocale::ShortFormat));
            date->setDate(QDate(2024, 1, 10));
        } else if (auto* number = qobject_cast<QSpinBox*>(value)) {
            number->selectAll();
            QTest::keyClicks(number, QStringLiteral("7"));
        } else {
            QTest::keyClicks(value, QStringLiteral("x y"));
        }
        QTest::mouseClick(child<QPushButton>(dialog, "add"), Qt::LeftButton);
        QCOMPARE(dialog.filter(), expected);
    }

    // Alt+P and Alt+V reach the operator and the value entry the field shows; no two
    // controls share a key.
    void accessKeysReachEachControl_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("text") << "Keyword (or alternate category)";
        QTest::newRow("number") << "Rating";
        QTest::newRow("date") << "Date of last visit";
        QTest::newRow("choice") << "Validated 0=Unknown, 1=Pass, 2=Fail";
    }
    void accessKeysReachEachControl()
    {
        QFETCH(QString, field);
        QueryBuilder dialog(nullptr, locationQueryFields(), QString());
        dialog.show();
        // A widget has the keyboard focus only in the active window, so the test waits for
        // activation before it sends keys.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* fields = child<QComboBox>(dialog, "field");
        choose(fields, field);
        // The focus starts on the field, so that each access key really has to move it.
        fields->setFocus();
        QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
        QVERIFY(child<QComboBox>(dialog, "operator")->hasFocus());
        QTest::keyClick(&dialog, Qt::Key_V, Qt::AltModifier);
        // The value entry is a stack of widgets, and the key has to reach the one that is showing
        // for this field.
        QVERIFY(child<QStackedWidget>(dialog, "value")->currentWidget()->hasFocus());
        QCOMPARE(access_keys::clashes(access_keys::keysOf(&dialog), false), QStringList());
    }

    void conditionsJoinAsTheyWereAdded()
    {
        QueryBuilder dialog(nullptr, locationQueryFields(), QString());
        dialog.show();
        // Is Blank takes no value, so the entry has to be disabled by the time the value would be
        // typed. The join chosen for the first condition has nothing before it to connect to and
        // leaves no trace in the result.
        addCondition(dialog, QStringLiteral("Comments"), QStringLiteral("Is Blank"),
                     QStringLiteral("and"),
                     [&] { QVERIFY(!child<QStackedWidget>(dialog, "value")->isEnabled()); });
        addCondition(dialog, QStringLiteral("Location (URL)"), QStringLiteral("Does NOT Contain"),
                     QStringLiteral("or"), [&] {
                         QTest::keyClicks(child<QLineEdit>(dialog, "textValue"),
                                          QStringLiteral("example"));
                     });
        // The join of a new condition ties it to all that was there before. Since "and" binds
        // tighter than "or", the first two conditions get parentheses; without them the rating
        // would limit only the second one.
        addCondition(dialog, QStringLiteral("Rating"), QStringLiteral("Is Less Than"),
                     QStringLiteral("and"), [&] {
                         auto* rating = child<QSpinBox>(dialog, "numberValue");
                         rating->selectAll();
                         QTest::keyClicks(rating, QStringLiteral("5"));
                     });
        QCOMPARE(dialog.filter(),
                 QStringLiteral("(Comments is blank or not Location contains \"example\") and "
                                "Rating < 5"));
        QVERIFY(button(dialog, QDialogButtonBox::Ok)->isEnabled());
    }
};

// The macro creates the application that the widgets need before it runs the tests.
QTEST_MAIN(TestQueryBuilder)
#include "test_query_builder.moc"
