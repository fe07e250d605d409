/*
 * Shows the failures of a link run in a modal two-column list, once the user has said yes to
 * seeing it. offer() asks first and then runs the dialog on its own stack; the constructor copies
 * the texts into tree items, so the vector is read only while the window is being built.
 */
#include "linkcheck/failed_links.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/prompter.h"

namespace corvalle {

FailedLinks::FailedLinks(const std::vector<LinkFailure>& failures, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FailedLinks"));
    setWindowTitle(QStringLiteral("Failed Links"));
    auto* list = new QTreeWidget;
    list->setObjectName(QStringLiteral("failures"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Location"), QStringLiteral("Reason")});
    for (const LinkFailure& failure : failures)
        new QTreeWidgetItem(list, {failure.address, failure.reason});
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // A tree's header stretches its last column by default, and that overrides the resize mode set
    // for it. Turned off, the reasons keep the width of their contents and the addresses take the
    // rest.
    list->header()->setStretchLastSection(false);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(560, 320);
}

void FailedLinks::offer(const std::vector<LinkFailure>& failures, QWidget* parent)
{
    if (failures.empty())
        return;
    const Prompt question{QStringLiteral("Test Links"),
                          QStringLiteral("%1 link(s) failed the test. Would you like to see the "
                                         "list with the reasons?")
                              .arg(failures.size()),
                          PromptIcon::Question, Yes | No, Yes};
    // An answer other than Yes leaves without building the window.
    if (Prompter::current().ask(question) != Yes)
        return;
    FailedLinks window(failures, parent);
    window.exec();
}

} // namespace corvalle
