#pragma once

#include <vector>

#include <QDialog>

#include "linkcheck/validate_run.h"

// The list of the locations a "Validate All Links" run marked Failed, each with the reason,
// offered when the run ends so that the user need not look for them in the lists.
namespace corvalle {

class FailedLinks : public QDialog {
    Q_OBJECT

public:
    FailedLinks(const std::vector<LinkFailure>& failures, QWidget* parent = nullptr);

    // Asks whether to show the list of `failures` (none: nothing is asked), and shows it.
    static void offer(const std::vector<LinkFailure>& failures, QWidget* parent);
};

} // namespace corvalle
