#pragma once

#include <QByteArrayView>
#include <QString>

namespace corvalle {

// `bytes` read as Windows-1252; the five bytes it leaves undefined keep their code.
QString fromWindows1252(QByteArrayView bytes);

} // namespace corvalle
