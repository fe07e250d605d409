#pragma once

#include "sync/sync_transport.h"

// The bookmark file in a folder of the file system, with its lock file beside it.
namespace corvalle {

class FolderTransport : public SyncTransport {
public:
    FolderTransport(const QString& folder, const QString& fileName);

    QString target() const override { return path_; }
    LockResult lock(QString* problem) override;
    std::optional<RemoteFile> read(QString* problem) override;
    WriteResult write(const QByteArray& body, const RemoteFile& over, QString* problem) override;
    void unlock() override;

private:
    QString path_;
    QString lockPath_;
    bool locked_ = false;
};

} // namespace corvalle
