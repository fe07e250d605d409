#pragma once

#include <QList>
#include <QWidget>

#include "data/records.h"
#include "data/request.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The General page of a location, shared by the location form and the new-location wizard:
// address, description, category with its lookup, rating, keyword, comments, user name and
// password, with the rules that run when the description or the category is left.
namespace corvalle {

// An entry of `maxLength` characters with its status-bar text (and that text as its tip).
QLineEdit* locationEntry(int maxLength, const QString& statusText, bool withTip = false);
// A multi-line text where Tab moves on, as in the other fields.
QPlainTextEdit* locationTextBox(const QString& statusText);
// A prompt in the first column whose mnemonic moves to `control`, the control beside it
// over `columns` columns.
void addPromptedRow(QGridLayout* grid, const QString& prompt, QWidget* control, int columns = 2);

// Whether `field` of `window` was left for another control whose turn it is to run the
// field's rule: not for Enter in the field, the window's own buttons (which run every rule
// themselves) or another window.
bool leftForAnotherField(const QWidget* field, const QWidget* window,
                         const QList<const QWidget*>& ownButtons);

class LocationGeneralPage : public QWidget {
    Q_OBJECT
public:
    explicit LocationGeneralPage(Request request, QWidget* parent = nullptr);

    // The window the page sits in and its own buttons, which run every rule themselves:
    // leaving a field for one of them, or for another window, runs none.
    void attachTo(const QWidget* window, const QList<const QWidget*>& ownButtons)
    {
        window_ = window;
        ownButtons_ = ownButtons;
    }

    void showRecord(const LocationRecord& r);
    // Moves what is on the page into `r`.
    void storeFields(LocationRecord& r) const;

    // The keyword guess from the description on a new location with a blank keyword.
    void descriptionLeft();
    // Whether the category names a stored one; shows the field-contents error and keeps the
    // focus on the category when it does not.
    bool categoryLeft();

    QLineEdit* location() const { return location_; }
    QLineEdit* description() const { return description_; }
    QComboBox* category() const { return category_; }
    QLineEdit* keyword() const { return keyword_; }

Q_SIGNALS:
    // The address was left for another field of the window.
    void locationLeft();
    // The category now reads `text`, typed or chosen.
    void categoryChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool leftFor(const QWidget* field) const
    {
        return leftForAnotherField(field, window_, ownButtons_);
    }
    void browseCategories();

    Request request_;
    const QWidget* window_ = nullptr;
    QList<const QWidget*> ownButtons_;
    bool categoryLeftByMouse_ = false;
    QLineEdit* location_ = nullptr;
    QLineEdit* description_ = nullptr;
    QComboBox* category_ = nullptr;
    QPushButton* browse_ = nullptr;
    QSpinBox* rating_ = nullptr;
    QLineEdit* keyword_ = nullptr;
    QPlainTextEdit* comments_ = nullptr;
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* showPassword_ = nullptr;
};

} // namespace corvalle
