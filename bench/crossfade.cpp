// One cross-fade frame: copy of the new picture, the 256-step blend and the draw.

#include "effects.h"
#include "grideffect.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

static void BM_CrossFadeFrame(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    QImage start(size, QImage::Format_ARGB32_Premultiplied);
    start.fill(Qt::black);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);

    QTime now(10, 0);
    Tavlon::Effects::setClock([&now] { return now; });
    Tavlon::GridEffect effect;
    effect.setStartImage(start);
    effect.start(200);
    now = now.addMSecs(100);

    QPainter painter(&target);
    for (auto _ : state) {
        effect.paint(&painter, image);
        benchmark::ClobberMemory();
    }
    painter.end();
    Tavlon::Effects::setClock(Tavlon::Effects::Clock());
    state.SetItemsProcessed(state.iterations() * size.width() * size.height());
}
// A cell, a header section, a large panel.
BENCHMARK(BM_CrossFadeFrame)->Args({100, 20})->Args({65, 40})->Args({400, 300});

BENCHMARK_MAIN();
