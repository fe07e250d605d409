#pragma once

class QDialog;
class QHBoxLayout;

namespace corvalle {

// The row of "&OK" (the default button, accepting the form) and "Cancel" (rejecting it) that
// ends a form, at its right edge.
QHBoxLayout* okCancelButtons(QDialog* form);

} // namespace corvalle
