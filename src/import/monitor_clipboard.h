#pragma once

#include <QTimer>
#include <QWidget>

#include "import/import_clipboard_text.h"

class QLabel;

// "Monitor Clipboard": while it is open, every new text on the clipboard is scanned and its
// addresses become locations.
namespace corvalle {

class MonitorClipboard : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* procedure = "MonitorClipboard";
    static constexpr int pollMs = 250;

    explicit MonitorClipboard(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void poll();

    ClipboardImport import_;
    QLabel* status_;
    QTimer timer_;
    bool asked_ = false;
};

} // namespace corvalle
