#include "shell/help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "widgets/single_instance.h"

namespace corvalle {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent)
    , browser_(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Corvalle Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    setFocusProxy(browser_);
}

void HelpWindow::showPage(const QUrl& page)
{
    browser_->setSource(page);
}

QUrl HelpWindow::page() const
{
    return browser_->source();
}

void showHelp(QMdiArea* area, HelpPage page)
{
    QWidget* window =
        openSingleInstance(area, QStringLiteral("Help"), [] { return new HelpWindow; });
    static_cast<HelpWindow*>(window)->showPage(QUrl(page == HelpPage::Contents
                                                        ? QStringLiteral("qrc:/help/contents.html")
                                                        : QStringLiteral("qrc:/help/index.html")));
}

} // namespace corvalle
