#include "BenchRatios.h"

#include "slip/SlipRenderer.h"
#include "support/SlipFixture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {
// One A4 page printed to an in-memory PDF per iteration, the page's content
// painted by `paint`.
template <typename Paint> void printPages(benchmark::State& state, Paint paint)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(SlipRenderer::layoutPagina());
        if (!paint(pdf))
            state.SkipWithError("the page was not printed");
        bytes = buffer.size();
    }
    state.counters["pdf_bytes"] = double(bytes);
}

// A slip with its barcode: every element of both copies is drawn.
void BM_SlipPdf(benchmark::State& state)
{
    const SlipReport relatorio = SlipFixture::relatorio(SlipFixture::valoresComCodigo());
    printPages(state, [&](QPdfWriter& pdf) { return SlipRenderer::imprimir(pdf, relatorio); });
}

// The floor: the same device opened and closed on an empty page.
void BM_EmptyPagePdf(benchmark::State& state)
{
    printPages(state, [](QPdfWriter& pdf) {
        QPainter painter;
        return painter.begin(&pdf) && painter.end();
    });
}
} // namespace

BENCHMARK(BM_SlipPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyPagePdf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runWithRatios(argc, argv,
        {
            { "slip page to PDF / empty A4 page to the same device", "BM_SlipPdf", "BM_EmptyPagePdf", 0 },
        });
}
