#include <QBuffer>

#include "harness_input.h"
#include "import/import_line_reader.h"

// An import file's bytes into lines, with a small line limit so that long lines are cut too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = corvalle::fuzz::bytes(data, size);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    corvalle::ImportLineReader reader(device, 64);
    QString line;
    while (reader.readLine(line))
        if (reader.bytesRead() > qint64(size))
            __builtin_trap(); // more taken up than the file holds
    return 0;
}
