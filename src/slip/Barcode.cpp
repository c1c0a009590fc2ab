#include "slip/Barcode.h"

#include "core/Clipper.h"

#include <cstring>

namespace {

// Narrow (N) and wide (W) widths of each digit's five elements.
constexpr const char* kPadroesDigito[10]
    = { "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW", "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN" };

int largura(char elemento)
{
    return elemento == 'W' ? kModuloLargo : kModuloEstreito;
}

} // namespace

QVector<int> ElementosCodigoBarras(const QString& numero)
{
    if (numero.isEmpty() || numero.size() % 2 != 0 || !isAsciiDigits(numero))
        return {};
    QVector<int> elementos = { kModuloEstreito, kModuloEstreito, kModuloEstreito, kModuloEstreito };
    elementos.reserve(4 + numero.size() * 5 + 3);
    for (int i = 0; i < numero.size(); i += 2) {
        // The first digit of a pair gives the bars, the second the spaces.
        const char* barras = kPadroesDigito[numero.at(i).unicode() - '0'];
        const char* espacos = kPadroesDigito[numero.at(i + 1).unicode() - '0'];
        for (int j = 0; j < 5; ++j)
            elementos << largura(barras[j]) << largura(espacos[j]);
    }
    elementos << kModuloLargo << kModuloEstreito << kModuloEstreito;
    return elementos;
}

QImage DesenharCodigoBarras(const QString& numero)
{
    if (numero.size() != kDigitosCodigoBarras)
        return QImage();
    const QVector<int> elementos = ElementosCodigoBarras(numero);
    if (elementos.isEmpty())
        return QImage();

    QImage image(kLarguraCodigoBarras, kAlturaCodigoBarras, QImage::Format_Mono);
    image.setColorTable({ 0xff000000, 0xffffffff });
    image.fill(1);
    int x = 0;
    for (int i = 0; i < elementos.size(); ++i) {
        if (i % 2 == 0) {
            for (int dx = 0; dx < elementos.at(i); ++dx)
                image.setPixel(x + dx, 0, 0);
        }
        x += elementos.at(i);
    }
    // Every bar is full height: the other rows repeat the first.
    const int rowBytes = (kLarguraCodigoBarras + 7) / 8;
    for (int y = 1; y < kAlturaCodigoBarras; ++y)
        std::memcpy(image.scanLine(y), image.constScanLine(0), rowBytes);
    return image;
}
