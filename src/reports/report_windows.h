#pragma once

class QWidget;

// The reports the frame starts.
namespace corvalle {

struct FixedReport;

void registerReportWindows();

// Runs `report` behind its progress window and shows its pages in the preview; returns once
// the progress window is open.
void printFixedReport(const FixedReport& report, QWidget* parent);

// Closes the progress windows and previews of the reports started over `frame`; false when one
// stays open (its Cancel question was answered No).
bool closeReportWindows(QWidget* frame);

} // namespace corvalle
