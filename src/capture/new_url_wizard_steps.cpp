/*
 * Keeps the wizard's position as an index into a list of pages that is fixed at construction.
 * Moves change only that index, and buttons() derives from it what may be pressed. Two free
 * functions supply the starting address and the default keyword.
 */
#include "capture/new_url_wizard_steps.h"

#include "data/fixed_text.h"

namespace corvalle {
namespace {

// URL:Keyword holds 20 characters.
constexpr int keywordWidth = 20;

} // namespace

NewUrlWizardSteps::NewUrlWizardSteps(qsizetype capturedAddresses)
{
    if (capturedAddresses >= 2)
        pages_ << WizardPage::PickURL;
    pages_ << WizardPage::General << WizardPage::SiteInfo;
}

bool NewUrlWizardSteps::next()
{
    if (onLastPage())
        return false;
    ++at_;
    return true;
}

bool NewUrlWizardSteps::back()
{
    if (onFirstPage())
        return false;
    --at_;
    return true;
}

void NewUrlWizardSteps::moveTo(WizardPage page)
{
    if (const qsizetype at = pages_.indexOf(page); at >= 0)
        at_ = at;
}

// With an unknown category on General, Next goes off but Finish stays on, since that page is never
// the last.
WizardButtons NewUrlWizardSteps::buttons(bool categoryKnown) const
{
    const bool forward = categoryKnown || !categoryShown();
    WizardButtons b;
    b.backEnabled = !onFirstPage();
    b.nextEnabled = !onLastPage() && forward;
    b.finishEnabled = !onLastPage() || forward;
    b.nextIsDefault = !onLastPage();
    return b;
}

CapturedAddress startingAddress(const QList<CapturedAddress>& captured)
{
    return captured.isEmpty() ? CapturedAddress() : captured.first();
}

QString keywordAfterAddress(const QString& keyword, const QString& address)
{
    if (!keyword.trimmed().isEmpty())
        return keyword;
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        return cutToWidth(address.left(scheme), keywordWidth);
    if (address.contains(QLatin1String("mailto:")))
        return QStringLiteral("mailto:");
    return QStringLiteral("?");
}

} // namespace corvalle
