#include "capture/own_processes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

namespace corvalle {

bool isOwnProcess(qint64 processId)
{
    if (processId <= 0)
        return false;
    if (processId == QCoreApplication::applicationPid())
        return true;
    // The program the process runs, as the kernel knows it: its title says nothing.
    const QString program =
        QFileInfo(QStringLiteral("/proc/%1/exe").arg(processId)).symLinkTarget();
    const QString name = QFileInfo(program).fileName();
    return name == QLatin1String("corvalle") || name == QLatin1String("corvalle-cli");
}

} // namespace corvalle
