#pragma once

class QWidget;

namespace corvalle {

// Runs the new-location wizard modally over `parent` on the addresses the open browser
// windows show. True when a location was added.
bool runNewUrlWizard(QWidget* parent);

} // namespace corvalle
