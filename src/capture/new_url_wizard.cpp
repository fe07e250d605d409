#include "capture/new_url_wizard.h"

namespace corvalle {

bool runNewUrlWizard(QWidget*)
{
    return false; // the wizard window is not built yet
}

} // namespace corvalle
