/*
 * Builds the About window and registers the command that opens it. A framed panel stacks the logo
 * and the build facts between two rules, with Close and Help below it. The small helpers make the
 * repeated widgets. Help looks for the MDI subwindow around this widget to find the area where the
 * help should open.
 */
#include "shell/about.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/program_build.h"
#include "shell/help_window.h"
#include "shell/logo.h"
#include "widgets/command_table.h"

namespace corvalle {
namespace {

QFrame* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The object name lets findChild reach a label whatever its text says.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// `icon` is the bare file name in the resources: "help" becomes ":/icons/help.svg".
QPushButton* button(const char* icon, const QString& text, QWidget* parent)
{
    return new QPushButton(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))), text,
                           parent);
}

} // namespace

About::About(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/bell.svg")));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(panel);
    inside->addWidget(makeLogo(panel));
    inside->addWidget(rule(panel));
    auto* facts = new QGridLayout;
    // The version line spans the three columns that the word, number and date share in the row
    // below.
    facts->addWidget(namedLabel(QStringLiteral("version"), versionLine(), panel), 0, 0, 1, 3);
    facts->addWidget(namedLabel(QStringLiteral("buildWord"), QStringLiteral("Build"), panel), 1, 0);
    facts->addWidget(namedLabel(QStringLiteral("build"), QString::number(programBuild), panel), 1,
                     1);
    facts->addWidget(
        namedLabel(QStringLiteral("buildDate"), formatShortDate(programBuildDate), panel), 1, 2,
        Qt::AlignRight);
    inside->addLayout(facts);
    inside->addWidget(rule(panel));

    QPushButton* close = button("browse-exit", QStringLiteral("Cl&ose"), this);
    QPushButton* help = button("help", QStringLiteral("&Help"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, &About::showHelpIndex);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    // Holds the window at the size its contents ask for, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // Focus given to the window goes to Close, so the keyboard can dismiss it at once.
    setFocusProxy(close);
}

// Does nothing when the widget isn't directly inside an MDI subwindow, since there is then no area
// to show the help in.
void About::showHelpIndex()
{
    // The help opens beside it in the frame.
    if (const auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        showHelp(sub->mdiArea(), HelpPage::Index);
}

void registerAboutWindow()
{
    // The factory makes a new window without a parent on each call, so whoever calls it has to
    // take ownership.
    registerChildWindow(
        QStringLiteral("About"), [] { return new About; }, false);
}

} // namespace corvalle
