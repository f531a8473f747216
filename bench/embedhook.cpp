// What Qt's event hook of the embedded widgets costs every event of the application.

#include "gridembedwidgetgraphic.h"
#include "gridgraphicsite.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

// range(0): 1 while an embedded-widget graphic exists (the hook is installed).
static std::unique_ptr<Tavlon::GridGraphicSite> sceneFor(benchmark::State &state)
{
    auto site = std::make_unique<Tavlon::GridGraphicSite>();
    if (state.range(0))
        site->setRootPrimitive(new Tavlon::GridEmbedWidgetGraphic(site.get(), nullptr, QRect(0, 0, 100, 20)));
    return site;
}

// The receiver is a bare QObject, so dispatch is nearly all that gets timed: Arg(1) minus Arg(0)
// is what the hook adds to an event.
static void BM_SendPlainEvent(benchmark::State &state)
{
    auto site = sceneFor(state);
    QObject receiver;
    QEvent event(QEvent::User);
    for (auto _ : state)
        QCoreApplication::sendEvent(&receiver, &event);
    // Done after the timed loop, while the site the graphic was built on still exists.
    site->setRootPrimitive(nullptr);
}
BENCHMARK(BM_SendPlainEvent)->Arg(0)->Arg(1);

static void BM_SendKeyToOtherWidget(benchmark::State &state)
{
    auto site = sceneFor(state);
    QWidget receiver;
    // sendEvent does not take ownership, so one event on the stack serves each iteration.
    QKeyEvent event(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    for (auto _ : state)
        QCoreApplication::sendEvent(&receiver, &event);
    site->setRootPrimitive(nullptr);
}
BENCHMARK(BM_SendKeyToOtherWidget)->Arg(0)->Arg(1);

int main(int argc, char **argv)
{
    // QApplication picks its platform plugin while it is constructed, so the default must be set
    // before; a value from the environment stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
