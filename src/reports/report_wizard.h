#pragma once

#include <QDialog>

#include "reports/report_design.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The report wizard: the user picks the columns of a list of locations (and their order
// left to right), its order (a ready-made one, or sort fields added one by one) and its
// title; then a query may narrow it, and the list is made behind a progress window and shown
// in the preview. The design and the query are kept for the next run.
namespace corvalle {

class ReportWizard : public QDialog {
    Q_OBJECT
public:
    static constexpr char procedure[] = "ReportWizard";

    // The whole run, from the design to the preview; returns once the progress window is
    // open (the design and the query are asked for first, modally).
    static void start(QWidget* parent);

    explicit ReportWizard(const ReportDesign& design, QWidget* parent = nullptr);

    // The design as the dialog shows it (its filter as it was given).
    ReportDesign design() const;

    QListWidget* columnList() const { return columns_; }
    QLineEdit* titleEdit() const { return title_; }
    QLineEdit* orderEdit() const { return order_; }
    QComboBox* readyOrderBox() const { return readyOrders_; }
    QComboBox* sortFieldBox() const { return sortField_; }
    QCheckBox* descendingBox() const { return descending_; }

    void accept() override;

private:
    void moveColumn(int by);
    void addSortField();

    ReportDesign given_;
    QListWidget* columns_;
    QLineEdit* title_;
    QComboBox* readyOrders_;
    QComboBox* sortField_;
    QCheckBox* descending_;
    QLineEdit* order_;
    QLabel* error_;
};

} // namespace corvalle
