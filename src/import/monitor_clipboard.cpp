/*
 * Looks at the clipboard on a timer and passes each text that ClipboardImport calls new on to be
 * scanned, then shows the resulting status. The constructor only builds the window and sets the
 * timer up. The first show settles what happens to text already there and then starts the polling.
 */
#include "import/monitor_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/prompter.h"
#include "widgets/window_position.h"

namespace corvalle {

MonitorClipboard::MonitorClipboard(QWidget* parent)
    : QWidget(parent)
    , status_(new QLabel)
{
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Monitor Clipboard"));
    new WindowPositionKeeper(this, QLatin1String(procedure));

    auto* layout = new QVBoxLayout(this);
    for (const char* line : {"Any text copied to the clipboard from other applications",
                             "that contains a URL will be imported automatically",
                             "until the Exit button is pressed."})
        layout->addWidget(new QLabel(QLatin1String(line)), 0, Qt::AlignCenter);
    auto* exit = new QPushButton(QStringLiteral("E&xit"));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(exit, 0, Qt::AlignCenter);
    status_->setObjectName(QStringLiteral("status"));
    layout->addWidget(status_);

    timer_.setInterval(pollMs);
    connect(&timer_, &QTimer::timeout, this, &MonitorClipboard::poll);
}

void MonitorClipboard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown again after it was hidden; the flag keeps the question and the timer
    // start to the first time.
    if (asked_)
        return;
    asked_ = true;
    // The text on the clipboard already is offered once; left alone, it is not taken up later.
    const QString text = QGuiApplication::clipboard()->text();
    // isNewText() comes first, so text it does not call new raises no question. Only a "no" to
    // ignoring the text imports it.
    if (import_.isNewText(text) &&
        !Prompter::current().confirm(QStringLiteral("Ignore current clipboard contents?"),
                                     QStringLiteral("Clipboard Contains Data"), No)) {
        import_.storeFinds(text);
        status_->setText(import_.status());
    }
    // Started after the answer, so poll() cannot take the text up while the question is open.
    timer_.start();
}

void MonitorClipboard::poll()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (!import_.isNewText(text))
        return;
    import_.storeFinds(text);
    status_->setText(import_.status());
}

} // namespace corvalle
