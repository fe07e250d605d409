#pragma once

class QWidget;

// The reports the frame starts.
namespace corvalle {

struct FixedReport;

void registerReportWindows();

// Runs `report` behind its progress window and shows its pages in the preview.
void printFixedReport(const FixedReport& report, QWidget* parent);

} // namespace corvalle
