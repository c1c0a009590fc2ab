#include "BenchRatios.h"

#include "slip/Barcode.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <zint.h>

namespace {
const Money kTotal = Money::fromCents(123456);
const QString kCodigo = QStringLiteral("2100");
const QString kIdentificador = QStringLiteral("27182818000129");
const int kPeriodo = 202405;

// Everything a slip's barcode takes: the number, the digitable line, the bars.
void BM_BarcodeOurs(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<QString> numero = MontarCodigoBarras(kTotal, kCodigo, kIdentificador, kPeriodo);
        const QStringList linha = MontarLinhaDigitavel(*numero);
        const QImage barras = DesenharCodigoBarras(*numero);
        benchmark::DoNotOptimize(linha.size());
        benchmark::DoNotOptimize(barras.constBits());
    }
    const QImage barras
        = DesenharCodigoBarras(*MontarCodigoBarras(kTotal, kCodigo, kIdentificador, kPeriodo));
    state.counters["width"] = barras.width();
    state.counters["height"] = barras.height();
}

// zint encoding the same 44 digits as Interleaved 2 of 5 and rasterising
// them at a similar size (2-pixel modules, 70 pixels high, no text).
void BM_BarcodeZint(benchmark::State& state)
{
    const QByteArray digits = MontarCodigoBarras(kTotal, kCodigo, kIdentificador, kPeriodo)->toLatin1();
    int width = 0;
    int height = 0;
    for (auto _ : state) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_C25INTER;
        symbol->height = 35;
        symbol->scale = 1;
        symbol->show_hrt = 0;
        symbol->whitespace_width = 0;
        symbol->border_width = 0;
        if (ZBarcode_Encode_and_Buffer(
                symbol, reinterpret_cast<const unsigned char*>(digits.constData()), int(digits.size()), 0)
            >= ZINT_ERROR)
            state.SkipWithError(symbol->errtxt);
        benchmark::DoNotOptimize(symbol->bitmap);
        width = symbol->bitmap_width;
        height = symbol->bitmap_height;
        ZBarcode_Delete(symbol);
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
}
} // namespace

BENCHMARK(BM_BarcodeOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarcodeZint)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv,
        {
            { "barcode: number + digitable line + 632x70 bars / zint ITF encode + raster", "BM_BarcodeOurs",
                "BM_BarcodeZint", 1 },
        });
}
