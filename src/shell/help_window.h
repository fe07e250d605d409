#pragma once

#include <QUrl>
#include <QWidget>

class QMdiArea;
class QTextBrowser;

// The program's help: bundled HTML pages shown in one child window of the frame.
namespace corvalle {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void showPage(const QUrl& page);
    QUrl page() const;
    QSize sizeHint() const override { return {640, 480}; }

private:
    QTextBrowser* browser_;
};

enum class HelpPage { Contents, Index };

// Opens the help window (or brings the open one forward) at `page`.
void showHelp(QMdiArea* area, HelpPage page);

} // namespace corvalle
