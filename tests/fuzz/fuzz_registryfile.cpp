// The registry file reader on any bytes, read as both the machine's and the user's file. Besides not crashing,
// what it read must hold together: every listed sub-key exists, in any letter case, with the same values, and no
// key lists two sub-keys that differ only in case.

#include "fileregistry.h"
#include "fuzzsupport.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>

using Tavlon::FileRegistry;
using Tavlon::Registry;

namespace {

void checkKey(const Registry &registry, Registry::Root root, const QString &path, int depth)
{
    TVL_FUZZ_CHECK(registry.hasKey(root, path));
    TVL_FUZZ_CHECK(registry.hasKey(root, path.toCaseFolded()));
    TVL_FUZZ_CHECK(registry.value(root, path, QStringLiteral("Path"))
        == registry.value(root, path.toCaseFolded(), QStringLiteral("PATH")));

    const QStringList names = registry.subKeys(root, path);
    QSet<QString> folded;
    for (const QString &name : names) {
        TVL_FUZZ_CHECK(!name.isEmpty() && !name.contains(QLatin1Char('\\')));
        TVL_FUZZ_CHECK(!folded.contains(name.toCaseFolded()));
        folded.insert(name.toCaseFolded());
        // Deep chains are bounded by the input's size; the limit keeps the walk's own stack small.
        if (depth < 256)
            checkKey(registry, root, path.isEmpty() ? name : path + QLatin1Char('\\') + name, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    {
        QFile file(path);
        TVL_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        TVL_FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const FileRegistry registry(path, path);
    checkKey(registry, Registry::LocalMachine, QString(), 0);
    checkKey(registry, Registry::CurrentUser, QString(), 0);
    return 0;
}
