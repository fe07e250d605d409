/*
 * Lets the user design a list of locations, keeps the design and runs it into the preview. The
 * dialog edits columns, title and order, and design() reads them back from the controls; accept()
 * uses the same reading to check them. start() drives the rest in a fixed order: dialog, query,
 * saving, then the run behind its progress window. What happens after the reading is decided in
 * the callback at the end, from whether the run completed or how its cancel question was answered.
 */
#include "reports/report_wizard.h"

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/prompter.h"
#include "data/store.h"
#include "reports/designed_report.h"
#include "reports/preview_texts.h"
#include "reports/query_builder.h"
#include "reports/report_fields.h"
#include "reports/report_order.h"
#include "reports/report_preview.h"
#include "reports/report_progress.h"

namespace corvalle {
namespace {

constexpr int recordsPerTick = 25;

// The filter the report runs with: the query the user builds when asked for one (the kept
// query offered to start from), else none. `kept` becomes the query to keep.
QString askForQuery(QWidget* parent, QString& kept)
{
    // Answering No leaves `kept` alone, so the old query is still offered next time although this
    // run prints all records.
    if (!Prompter::current().confirm(QStringLiteral("Would you like to apply a query to this "
                                                    "report (answer No to print all records)?"),
                                     QStringLiteral("Query Wizard"), No))
        return QString();
    // The builder edits a copy: cancelling it returns no filter and leaves the kept query
    // unchanged.
    QString filter = kept;
    if (!QueryBuilder::edit(parent, locationQueryFields(), filter, designedFilterWidth))
        return QString();
    kept = filter;
    return filter;
}

} // namespace

ReportWizard::ReportWizard(const ReportDesign& design, QWidget* parent)
    : QDialog(parent)
    , given_(design)
    , columns_(new QListWidget)
    , title_(new QLineEdit(design.title))
    , readyOrders_(new QComboBox)
    , sortField_(new QComboBox)
    , descending_(new QCheckBox(QStringLiteral("&Descending")))
    , order_(new QLineEdit(design.order))
    , error_(new QLabel)
{
    setWindowTitle(QStringLiteral("Report Wizard"));
    title_->setMaxLength(designedTitleWidth);
    order_->setMaxLength(designedOrderWidth);

    // The chosen columns first, in their order, then the others.
    QList<int> numbers = design.columns;
    // With chosen columns 3, 1 and printable fields 1 to 4, the list reads 3, 1, 2, 4.
    for (const PrintableField& f : printableFields())
        if (!numbers.contains(f.number))
            numbers << f.number;
    for (int number : numbers) {
        const PrintableField* f = printableField(QString::number(number));
        auto* item = new QListWidgetItem(f->label, columns_);
        // The field number travels with the item, so design() can still tell the columns apart
        // after rows have been moved.
        item->setData(Qt::UserRole, f->number);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(design.columns.contains(number) ? Qt::Checked : Qt::Unchecked);
    }
    auto* up = new QPushButton(QStringLiteral("Move &Up"));
    auto* down = new QPushButton(QStringLiteral("Move Do&wn"));
    connect(up, &QPushButton::clicked, this, [this] { moveColumn(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveColumn(1); });
    auto* moves = new QVBoxLayout;
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    auto* columnRow = new QHBoxLayout;
    columnRow->addWidget(columns_, 1);
    columnRow->addLayout(moves);

    readyOrders_->addItem(QStringLiteral("(choose a ready-made order)"));
    for (const ReadyOrder& o : readyOrders())
        readyOrders_->addItem(o.name, o.expression);
    // Picking a ready-made order replaces the whole order text, sort fields added before included.
    // Entry 0 is the prompt and carries no expression, so it changes nothing.
    connect(readyOrders_, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            order_->setText(readyOrders_->itemData(index).toString());
    });
    for (const SortField& f : sortFields())
        sortField_->addItem(f.label, f.field);
    auto* add = new QPushButton(QStringLiteral("&Add"));
    connect(add, &QPushButton::clicked, this, &ReportWizard::addSortField);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(sortField_, 1);
    sortRow->addWidget(descending_);
    sortRow->addWidget(add);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Title:"), title_);
    form->addRow(QStringLiteral("Columns:"), columnRow);
    form->addRow(QStringLiteral("&Ready-made order:"), readyOrders_);
    // A row of several controls gets no buddy of its own: the label names the field list.
    auto* sortLabel = new QLabel(QStringLiteral("&Sort field:"));
    sortLabel->setBuddy(sortField_);
    form->addRow(sortLabel, sortRow);
    form->addRow(QStringLiteral("Ord&er:"), order_);
    error_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Their access keys on every platform, Alt+O among them.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    // OK goes through the override, which keeps the dialog open while something is wrong.
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportWizard::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(error_);
    layout->addWidget(buttons);
}

ReportDesign ReportWizard::design() const
{
    // Starting from the given design carries over what the dialog doesn't edit, such as the
    // filter.
    ReportDesign design = given_;
    design.title = title_->text();
    design.order = order_->text().trimmed();
    design.columns.clear();
    // The rows are read from top to bottom, so their order in the list becomes the columns' order
    // from left to right.
    for (int i = 0; i < columns_->count(); ++i)
        if (columns_->item(i)->checkState() == Qt::Checked)
            design.columns << columns_->item(i)->data(Qt::UserRole).toInt();
    return design;
}

void ReportWizard::moveColumn(int by)
{
    const int row = columns_->currentRow();
    const int to = row + by;
    // The current row is -1 when none is selected; a move past either end is ignored as well.
    if (row < 0 || to < 0 || to >= columns_->count())
        return;
    // The item is taken out before it is put back, so `to` counts in the shortened list. Moving A
    // down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    columns_->insertItem(to, columns_->takeItem(row));
    columns_->setCurrentRow(to);
}

void ReportWizard::addSortField()
{
    const QString field = sortField_->currentData().toString();
    // Text fields are wrapped in UPPER so that upper and lower case sort together; other fields go
    // in as they are.
    const bool text =
        std::any_of(sortFields().begin(), sortFields().end(),
                    [&field](const SortField& f) { return f.field == field && f.text; });
    QString term = text ? QStringLiteral("UPPER(%1)").arg(field) : field;
    if (descending_->isChecked())
        term.prepend(QLatin1Char('-'));
    // Terms are appended, so the field added first sorts first. With CODE in the box, adding a
    // text field NAME as descending gives CODE,-UPPER(NAME).
    const QString order = order_->text().trimmed();
    order_->setText(order.isEmpty() ? term : order + QLatin1Char(',') + term);
}

void ReportWizard::accept()
{
    const ReportDesign chosen = design();
    QString problem;
    if (chosen.columns.isEmpty())
        problem = QStringLiteral("Choose at least one column.");
    else if (compileLocationOrder(chosen.order, &problem).empty() && problem.isEmpty())
        problem = QStringLiteral("The order is not valid.");
    if (!problem.isEmpty()) {
        error_->setText(problem);
        return;
    }
    QDialog::accept();
}

void ReportWizard::start(QWidget* parent)
{
    const PreviewTexts texts = loadPreviewTexts();
    ReportDesign design;
    {
        // The inner scope destroys the dialog before the query is asked for, so only its design
        // lives on.
        ReportWizard wizard(savedReportDesign(), parent);
        if (wizard.exec() != QDialog::Accepted)
            return;
        design = wizard.design();
    }
    // The filter for this run and the query to keep are separate values. If the kept query is Q
    // and the user answers No, the run gets an empty filter while Q is saved.
    QString keptQuery = design.filter;
    design.filter = askForQuery(parent, keptQuery);
    ReportDesign kept = design;
    kept.filter = keptQuery;
    // Saved before the run starts, so the design is kept even if the report can't start or is
    // cancelled.
    saveReportDesign(kept);

    QString error;
    std::unique_ptr<ReportRun> run = startDesignedReport(DataStore::current(), design, &error);
    // Without a run there may be no error text either; then the wizard ends silently.
    if (!run) {
        if (!error.isEmpty())
            Prompter::current().show(error, QStringLiteral("Report Wizard"), PromptIcon::Warning);
        return;
    }
    // Set by the Cancel questions, read when the reading has ended.
    auto cancelled = std::make_shared<ReportOutcome>(ReportOutcome::NotCompleted);
    ProgressStyle style;
    style.title = texts.progressTitle;
    style.procedure = QLatin1String(procedure);
    style.firstCounterText = texts.percentText;
    style.recordsText = texts.recordsText;
    style.userText = texts.userText;
    style.recordsPerTick = recordsPerTick;
    // The progress window owns the run and outlives the question asked over it.
    const ReportRun* reading = run.get();
    // The outcome is shared because this question and the final callback both use it after start()
    // has returned. The run is moved away below, so the question looks at it through the plain
    // pointer taken beforehand.
    style.confirmCancel = [texts, reading, cancelled] {
        const std::optional<ReportOutcome> ended = cancelOutcome(texts, reading->hasPages());
        // No value means the cancel was taken back: the outcome stays as it was and the answer is
        // false.
        if (ended)
            *cancelled = *ended;
        return ended.has_value();
    };
    ReportProgress::start(
        std::move(run), parent, style,
        [texts, cancelled, title = design.title](ReportRun& run, bool completed, QWidget* owner) {
            // The cancel answer counts only for a run that didn't complete, so a question answered
            // earlier can't override a finished reading.
            ReportOutcome outcome = completed ? ReportOutcome::Completed : *cancelled;
            // A run that found no record is one that did not complete.
            if (outcome == ReportOutcome::Completed && !run.hasPages())
                outcome = ReportOutcome::NotCompleted;
            ReportPages pages = run.finish();
            // A cancelled run can have pages too, so previewAfter is told both the outcome and
            // whether there are any. It is asked before the pages are moved into the preview.
            if (previewAfter(outcome, !pages.empty(), texts))
                ReportPreview::open(std::move(pages), title, owner);
        });
}

} // namespace corvalle
