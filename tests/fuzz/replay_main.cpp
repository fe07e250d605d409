/*
 * Runs a fuzz harness over saved inputs as an ordinary program: main expands each argument to a
 * sorted list of files and passes their bytes one by one to LLVMFuzzerTestOneInput, which the
 * linked harness defines. A crash ends the process on the spot, so getting to the final count is
 * what passes.
 */
#include <cstdint>
#include <cstdio>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Runs the harness over every file in the folders (or files) given: the corpus as a test.
int main(int argc, char** argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        QStringList files;
        const QString path = QFile::decodeName(argv[i]);
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        } else {
            files << path;
        }
        // The folder walk promises no order, so sorting makes runs comparable.
        files.sort();
        for (const QString& file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            // Printed before the harness runs, so that after a crash the last name shown is the
            // input at fault.
            std::fprintf(stderr, "%s\n", qPrintable(file));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   size_t(bytes.size()));
            ++inputs;
        }
    }
    std::fprintf(stderr, "%d input(s) read without a fault\n", inputs);
    // A run over no input fails, so an empty corpus folder cannot pass as tested.
    return inputs > 0 ? 0 : 1;
}
