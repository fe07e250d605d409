/*
 * Shows the wizard modally and destroys it afterwards; a failed open counts as nothing added.
 */
#include "capture/new_url_wizard.h"

#include <memory>

#include "capture/wizard_new_url.h"

namespace corvalle {

bool runNewUrlWizard(QWidget* parent)
{
    const std::unique_ptr<WizardNewURL> wizard(WizardNewURL::open(parent));
    return wizard && wizard->exec() == QDialog::Accepted;
}

} // namespace corvalle
