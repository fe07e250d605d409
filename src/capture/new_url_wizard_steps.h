#pragma once

#include <QList>
#include <QString>

#include "capture/capture_browser_addresses.h"

// The new-location wizard without its widgets: which pages it shows, where it stands, what
// its buttons allow, and the rules it applies to the new location.
namespace corvalle {

enum class WizardPage { PickURL, General, SiteInfo };

// What the wizard's buttons show on the page in front. Finish is visible on every page.
struct WizardButtons {
    bool backEnabled = false;
    bool nextEnabled = false;
    bool finishEnabled = true;
    bool nextIsDefault = true; // else Finish is the default button
    bool operator==(const WizardButtons&) const = default;
};

class NewUrlWizardSteps {
public:
    // The choice of a browser window is offered only when there are at least two addresses.
    explicit NewUrlWizardSteps(qsizetype capturedAddresses);

    QList<WizardPage> pages() const { return pages_; }
    WizardPage current() const { return pages_[at_]; }
    bool onFirstPage() const { return at_ == 0; }
    bool onLastPage() const { return at_ == pages_.size() - 1; }

    // Moves to the next or previous page shown; false on the last or first one.
    bool next();
    bool back();
    // Brings `page` to the front, when it is one of those shown.
    void moveTo(WizardPage page);

    // The category is checked only while its page is in front.
    bool categoryShown() const { return current() == WizardPage::General; }
    // `categoryKnown`: the typed category names a stored one.
    WizardButtons buttons(bool categoryKnown) const;

private:
    QList<WizardPage> pages_;
    qsizetype at_ = 0;
};

// The address the new location starts from when no choice is offered: the only one captured.
CapturedAddress startingAddress(const QList<CapturedAddress>& captured);

// The keyword after the address was left on a new location: kept when one is typed, else the
// text before "://" (the scheme), "mailto:" for a mail address, and "?" for anything else.
QString keywordAfterAddress(const QString& keyword, const QString& address);

} // namespace corvalle
