// Runs a fuzz target over files, once each: every file below the folders (or the files) named on the command line.
// Fails when there is nothing to run, so that a missing corpus cannot pass.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);

    QStringList inputs;
    for (int i = 1; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        if (QFileInfo(path).isDir()) {
            QStringList found;
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
            found.sort();
            inputs += found;
        } else if (QFileInfo(path).isFile()) {
            inputs << path;
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 2;
        }
    }
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no inputs\n");
        return 2;
    }

    for (const QString &path : qAsConst(inputs)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 2;
        }
        const QByteArray bytes = file.readAll();
        // A buffer of exactly the input's size, so that the address sanitizer sees a read past its end.
        std::unique_ptr<uint8_t[]> data(new uint8_t[size_t(bytes.size()) + (bytes.isEmpty() ? 1 : 0)]);
        std::copy(bytes.constBegin(), bytes.constEnd(), data.get());
        std::fprintf(stderr, "running %s (%d bytes)\n", qPrintable(path), int(bytes.size()));
        LLVMFuzzerTestOneInput(data.get(), size_t(bytes.size()));
    }
    std::fprintf(stderr, "%d inputs ran\n", int(inputs.size()));
    return 0;
}
