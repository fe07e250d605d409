#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// Process-wide lists of open windows, shared by every window of the frame. Windows that are
// destroyed drop out by themselves.
namespace corvalle {

// The single-instance windows now open, each under its procedure name.
class BrowseRegistry {
public:
    static constexpr int nameWidth = 64;

    void add(const QString& procedure, QObject* window);
    // Removes the entry of `window` under `procedure`.
    void remove(const QString& procedure, const QObject* window);
    // The open window registered under `procedure`, or null.
    QObject* find(const QString& procedure);

    static BrowseRegistry& current();

private:
    struct Entry {
        QString procedure;
        QPointer<QObject> window;
    };
    void dropDestroyed();

    QList<Entry> entries_;
};

// The location lists that want the refresh notice after bulk changes.
class RefreshThreads {
public:
    void add(QObject* window);
    void remove(const QObject* window);
    // Posts the refresh notice (RefreshEvent) to every window in the list.
    void notifyAll();

    static RefreshThreads& current();

private:
    QList<QPointer<QObject>> windows_;
};

} // namespace corvalle
