/*
 * Runs the required-field check and the tab caption colouring against a real dialog that is shown
 * on screen. Each test builds its own Form, passes the dialog to the helper's prepare, then
 * changes controls and compares what the helper returns or paints. Prompts raised by the check end
 * up in the ScriptedPrompter put in place by PrompterScope, so a test reads their caption, text
 * and icon from its shown list.
 */
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "data/prompter.h"
#include "widgets/required_field_check.h"
#include "widgets/tab_caption_colours.h"

using namespace corvalle;

namespace {

// A form of two tabs: an address and a rating on the first, a custom field on the second.
struct Form {
    QDialog dialog;
    // The dialog is declared first because this initialiser takes its address. The controls below
    // start without a parent and come under the dialog once their page joins the tabs, so the
    // dialog deletes them.
    QTabWidget* tabs = new QTabWidget(&dialog);
    QLineEdit* address = new QLineEdit;
    QSpinBox* rating = new QSpinBox;
    QLineEdit* custom = new QLineEdit;

    Form()
    {
        auto* general = new QWidget;
        auto* layout = new QFormLayout(general);
        layout->addRow(QStringLiteral("&Location:"), address);
        layout->addRow(QStringLiteral("&Rating:"), rating);
        auto* other = new QWidget;
        auto* otherLayout = new QFormLayout(other);
        otherLayout->addRow(QStringLiteral("Custom 1:"), custom);
        tabs->addTab(general, QStringLiteral("General"));
        tabs->addTab(other, QStringLiteral("Custom"));
        // The tips differ from the row labels on purpose of comparison: the prompts expected below
        // say "Location" and "Custom 1", which come from the labels.
        address->setStatusTip(QStringLiteral("Location (URL)"));
        custom->setToolTip(QStringLiteral("Custom information field #1"));
        markRequired(address, true, QStringLiteral("URL:Location"));
        markRequired(rating, true, QStringLiteral("URL:Rating"));
        markRequired(custom, true, QStringLiteral("URL:Custom1"));
        // Without this no control would count as visible, and check(true) would have nothing to
        // look at.
        dialog.show();
    }
};

} // namespace

class TestFormHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstEmptyRequiredControlIsNamed()
    {
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        Form form;
        RequiredFieldCheck check;
        for (QWidget* w : form.dialog.findChildren<QWidget*>())
            qDebug() << w << w->parent();
        check.prepare(&form.dialog, QStringLiteral("Missing Information"),
                      QStringLiteral("@PROMPT must be entered."));

        QCOMPARE(check.check(false), form.address);
        // All three controls are empty here, yet there is one prompt: the check stops at the first
        // control it finds.
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].caption, QStringLiteral("Missing Information"));
        // The label "&Location:" loses its mnemonic mark and its colon, and @PROMPT puts the rest
        // in quotes.
        QCOMPARE(prompter.shown[0].text, QStringLiteral("\"Location\" must be entered."));
        QCOMPARE(prompter.shown[0].icon, PromptIcon::Warning);

        QTest::keyClicks(form.address, QStringLiteral("http://a.example/"));
        QCOMPARE(check.check(false), form.rating); // zero counts as empty

        form.rating->setValue(3);
        // The custom field lies on a tab not shown: it is checked all the same, and its tab
        // comes to the front with the focus on it.
        QCOMPARE(check.check(false), form.custom);
        QCOMPARE(form.tabs->currentIndex(), 1);
        QCOMPARE(prompter.shown.last().text, QStringLiteral("\"Custom 1\" must be entered."));

        // Hides the custom field again while it is still empty, so the null result below can only
        // come from skipping hidden controls.
        form.tabs->setCurrentIndex(0);
        QCOMPARE(check.check(true), nullptr); // only the visible ones
        form.custom->setEnabled(false);
        QCOMPARE(check.check(false), nullptr);
        // Enabled again so that the cleared mark is the sole reason for the next null result.
        // Neither change needs a new prepare.
        form.custom->setEnabled(true);
        markRequired(form.custom, false);
        QCOMPARE(check.check(false), nullptr);
    }

    void addReplacesOrAddsAnEntry()
    {
        ScriptedPrompter prompter;
        PrompterScope scope(prompter);
        Form form;
        // Lives on the stack with the dialog as parent. Being declared after form, it is destroyed
        // first and leaves the dialog's children before the dialog deletes them.
        QLineEdit extra(&form.dialog);
        extra.show();
        markRequired(&extra);
        markRequired(form.address, false);
        markRequired(form.rating, false);
        markRequired(form.custom, false);
        RequiredFieldCheck check;
        check.prepare(&form.dialog, QStringLiteral("Missing Information"),
                      QStringLiteral("@PROMPT (@MSG, @tip) @FIELD must be entered."));
        // Takes over from what prepare gathered for this control, so the prompt is built from
        // these strings: "&Category:" becomes "Category" in quotes, and the other three fill @MSG,
        // @tip and @FIELD.
        check.add(&extra, QStringLiteral("&Category:"), QStringLiteral("Category"),
                  QStringLiteral("Pick one"), QStringLiteral("CAT:Category"), false);
        QCOMPARE(check.check(false), &extra);
        QCOMPARE(
            prompter.shown.last().text,
            QStringLiteral("\"Category\" (Category, Pick one) \"CAT:Category\" must be entered."));

        // Created after prepare, so the check has no entry for it yet.
        QLineEdit notEntered(&form.dialog);
        notEntered.show();
        markRequired(&notEntered);
        extra.setText(QStringLiteral("x"));
        // With false as the last argument an unknown control is left out, hence the null result;
        // true adds it, and the same empty control is then reported.
        check.add(&notEntered, QStringLiteral("Name"), {}, {}, {}, false);
        QCOMPARE(check.check(false), nullptr);
        check.add(&notEntered, QStringLiteral("Name"), {}, {}, {}, true);
        QCOMPARE(check.check(false), &notEntered);
    }

    void unselectedTabsAreGrey()
    {
        Form form;
        TabCaptionColours colours;
        colours.prepare(&form.dialog);
        colours.refresh();
        QTabBar* bar = form.tabs->tabBar();
        // An invalid colour means that the tab has none of its own and is drawn with the
        // palette's.
        QVERIFY(!bar->tabTextColor(0).isValid());
        QCOMPARE(bar->tabTextColor(1), QColor(163, 163, 163));
        // There is no second refresh after the click: the colours have to follow the change of tab
        // by themselves.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(form.tabs->currentIndex(), 1);
        QCOMPARE(bar->tabTextColor(0), QColor(163, 163, 163));
        QVERIFY(!bar->tabTextColor(1).isValid());
    }
};

// Supplies a main with the QApplication that widgets need. The moc file is included because a
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestFormHelpers)
#include "test_form_helpers.moc"
