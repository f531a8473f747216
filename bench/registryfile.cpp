// Reading a registry file whose keys are siblings under one parent, each with a value, as a machine with many
// browser plug-ins registered would have: the time per file should grow with the file, not with its square.
//
//   bench_registryfile [benchmark flags]

#include "fileregistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using Tavlon::FileRegistry;
using Tavlon::Registry;

namespace {

// Sections in mixed letter case, and each key written twice, so that lookups by other case are part of the work.
QByteArray siblingKeys(int count)
{
    QByteArray text = "Windows Registry Editor Version 5.00\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray id = QByteArray::number(i);
        text += "[HKEY_LOCAL_MACHINE\\Software\\MozillaPlugins\\@vendor" + id + ".example/Player]\n";
        text += "\"Path\"=\"/opt/vendor" + id + "/npswf32.dll\"\n";
    }
    for (int i = 0; i < count; ++i)
        text
            += "[software\\mozillaplugins\\@VENDOR" + QByteArray::number(i) + ".EXAMPLE/player]\n\"Version\"=dword:1\n";
    return text;
}

void readSiblingKeys(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(siblingKeys(count)) < 0) {
        state.SkipWithError("cannot write the registry file");
        return;
    }
    file.close();

    for (auto _ : state) {
        const FileRegistry registry(path, QString());
        const QStringList keys = registry.subKeys(Registry::LocalMachine, QStringLiteral("Software\\MozillaPlugins"));
        if (keys.size() != count) {
            state.SkipWithError("wrong number of keys read");
            return;
        }
        benchmark::DoNotOptimize(keys);
    }
    state.counters["keys"] = count;
}
// 32k keys must take under a second; four times as many, at most five times as long.
BENCHMARK(readSiblingKeys)->Arg(1 << 10)->Arg(1 << 13)->Arg(1 << 15)->Arg(1 << 17)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
