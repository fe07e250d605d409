#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Tools > Synchronize: where the shared bookmark file is (a WebDAV folder's address with its
// user name and password, or a folder), its name, how often the program syncs, and
// "Synchronize Now" with the last result.
namespace corvalle {

class SyncScheduler;
struct SyncSettings;

class Synchronize : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* procedure = "Synchronize";
    static QWidget* start();

    explicit Synchronize(QWidget* parent = nullptr);

private:
    SyncSettings shown() const;
    // Keeps the shown settings when they name a usable place; false, having said why, else.
    bool save();
    void syncNow();
    void showResult(const QString& summary);

    QLineEdit* address_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* fileName_;
    QSpinBox* interval_;
    QCheckBox* unencrypted_;
    QPushButton* syncNow_;
    QLabel* result_;
    SyncScheduler* scheduler_;
};

} // namespace corvalle
