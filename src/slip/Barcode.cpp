#include "slip/Barcode.h"

#include "components/Clipper.h"
#include "platform/Formats.h"

#include <cstring>

namespace {

constexpr int kDigitosNumero = 44;

bool isDigits(const QString& text, int minLength, int maxLength)
{
    return text.size() >= minLength && text.size() <= maxLength && isAsciiDigits(text);
}

// Narrow (N) and wide (W) widths of each digit's five elements.
constexpr const char* kPadroesDigito[10]
    = { "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW", "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN" };

int largura(char elemento)
{
    return elemento == 'W' ? kModuloLargo : kModuloEstreito;
}

} // namespace

bool GuiaComCodigoBarras(Money inss, Money outrasEntidades, Money atmMultaJuros)
{
    const Money total = inss + outrasEntidades + atmMultaJuros;
    return total > Money() && total == inss;
}

bool CodigoBarrasCabe(Money total)
{
    // The number carries the total as printed, rounded to centavos.
    const qint64 cents = total.roundedCents();
    return cents > 0 && cents <= kMaiorTotalCodigoBarras.roundedCents();
}

QString ValorSemPontuacao(Money amount)
{
    QString text = amount.format();
    text.remove(Formats::thousandsSeparator());
    text.remove(Formats::decimalSeparator());
    return text;
}

QString DigitoModulo11(const QString& digits)
{
    if (!isAsciiDigits(digits))
        return QString();
    int sum = 0;
    int weight = 2;
    for (int i = digits.size() - 1; i >= 0; --i) {
        sum += weight * (digits.at(i).unicode() - '0');
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int d = 11 - sum % 11;
    return QString::number(d >= 10 ? 0 : d);
}

std::optional<QString> MontarCodigoBarras(
    Money total, const QString& codigoPagamento, const QString& identificador, int periodo)
{
    // PadL keeps the rightmost characters of a longer text, so anything that
    // does not fit would be cut silently into a wrong but scannable number.
    if (!CodigoBarrasCabe(total) || !isDigits(codigoPagamento, 1, 4) || !isDigits(identificador, 1, 14)
        || periodo < 100000 || periodo > 999999)
        return std::nullopt;

    const QString resto = PadL(ValorSemPontuacao(total), 11, QLatin1Char('0')) + QStringLiteral("0270")
        + PadL(codigoPagamento, 4, QLatin1Char('0')) + PadL(identificador, 14, QLatin1Char('0'))
        + QString::number(periodo) + QStringLiteral("7");
    const QString numero = QStringLiteral("858") + DigitoModulo11(QStringLiteral("858") + resto) + resto;
    // Only a well-formed number may reach the bars, whatever separators the
    // system's regional settings bring into the value.
    if (!isDigits(numero, kDigitosNumero, kDigitosNumero))
        return std::nullopt;
    return numero;
}

QStringList MontarLinhaDigitavel(const QString& numero)
{
    if (!isDigits(numero, kDigitosNumero, kDigitosNumero))
        return {};
    QStringList blocos;
    for (int k = 0; k < 4; ++k) {
        const QString bloco = numero.mid(11 * k, 11);
        blocos << bloco + QLatin1Char('-') + DigitoModulo11(bloco);
    }
    return blocos;
}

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
    if (numero.size() != kDigitosNumero)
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
