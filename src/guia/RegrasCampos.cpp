#include "guia/RegrasCampos.h"

#include "core/Clipper.h"
#include "core/Formats.h"
#include "core/Windows1252.h"

#include <QLocale>
#include <QRegularExpression>

namespace Valor {

QString maiorValor()
{
    return textoExibicao(kMaiorTotalCodigoBarras);
}

bool preenchido(Money valor)
{
    return !textoExibicao(valor).isEmpty();
}

QString textoEdicao(Money valor)
{
    if (valor.isZero())
        return {};
    return valor.format().remove(Formats::thousandsSeparator());
}

QString textoExibicao(Money valor)
{
    return valor.isZero() ? QString() : valor.format();
}

std::optional<QString> textoEditavel(const QString& texto)
{
    static const QRegularExpression formaEdicao(
        QStringLiteral("^[0-9]{0,%1}(%2[0-9]{0,%3})?$")
            .arg(kMaxDigitosInteiros)
            .arg(QRegularExpression::escape(Formats::decimalSeparator()))
            .arg(kMaxDecimais));
    if (formaEdicao.match(texto).hasMatch())
        return texto;
    const std::optional<Money> valor = Money::parse(texto);
    if (!valor || valor->isNegative() || valor->units() % 100 != 0 || *valor > kMaiorTotalCodigoBarras)
        return std::nullopt;
    return textoEdicao(*valor);
}

Money valorEmEdicao(const QString& texto)
{
    return texto.isEmpty() ? Money() : Money::parse(texto).value_or(Money());
}

std::optional<Money> lerTransportado(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        return std::nullopt;
    // A calculator result may carry many decimals: round it as it would show.
    bool arredondaParaCima = false;
    const qsizetype decimal = t.indexOf(Formats::decimalSeparator());
    if (decimal >= 0 && t.size() - decimal - 1 > kMaxDecimais) {
        const QString resto = t.mid(decimal + 1 + kMaxDecimais);
        for (const QChar c : resto) {
            if (!isAsciiDigit(c))
                return std::nullopt;
        }
        arredondaParaCima = resto.at(0) >= QLatin1Char('5');
        t.truncate(decimal + 1 + kMaxDecimais);
    }
    std::optional<Money> valor = Money::parse(t);
    if (!valor || valor->isNegative())
        return std::nullopt;
    if (arredondaParaCima)
        valor = *valor + Money::fromCents(1);
    if (*valor > kMaiorTotalCodigoBarras)
        return std::nullopt;
    return valor;
}

bool grandeDemais(const QString& texto)
{
    if (lerTransportado(texto))
        return false;
    const QString milhar = QRegularExpression::escape(QString(Formats::thousandsSeparator()));
    const QString decimal = QRegularExpression::escape(QString(Formats::decimalSeparator()));
    const QRegularExpression numero(
        QStringLiteral("^([0-9]+|[0-9]{1,3}(%1[0-9]{3})+)(%2[0-9]+)?(e[+-]?[0-9]+)?$").arg(milhar, decimal));
    const QRegularExpressionMatch m = numero.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    QString inteiro = m.captured(1);
    inteiro.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const QString resto = m.captured(3).mid(1);
    bool ok = false;
    const double valor = QLocale::c().toDouble(
        inteiro + QLatin1Char('.') + (resto.isEmpty() ? QStringLiteral("0") : resto) + m.captured(4), &ok);
    // As the field would round it to whole centavos.
    return ok
        && valor >= double((kMaiorTotalCodigoBarras + Money::fromCents(1)).units()) / Money::kScale - 0.005;
}

std::optional<Money> lerDigitado(const QString& texto, const QString& nome, QString* mensagem)
{
    // Groups of three after the first, or none; at most two decimals.
    static const QRegularExpression forma(
        QStringLiteral("^(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+)(?:,[0-9]{1,%1})?$").arg(kMaxDecimais));
    const QString valor = texto.trimmed();
    if (valor.isEmpty())
        return Money();
    if (!forma.match(valor).hasMatch()) {
        *mensagem = QStringLiteral("O %1 \"%2\" não está na forma 1.234,56 ou 1234,56.").arg(nome, texto);
        return std::nullopt;
    }
    const QString inteiros = valor.section(QLatin1Char(','), 0, 0).remove(QLatin1Char('.'));
    const std::optional<Money> lido = Money::parse(valor);
    if (inteiros.size() > kMaxDigitosInteiros || !lido) {
        *mensagem = QStringLiteral("O %1 \"%2\" tem mais de %3 algarismos antes da vírgula.")
                        .arg(nome, texto)
                        .arg(kMaxDigitosInteiros);
        return std::nullopt;
    }
    return lido;
}

} // namespace Valor

namespace TextoContribuinte {

namespace {
const QString kQuebraEditor = QStringLiteral("\n");
const QString kQuebraArmazenada = QStringLiteral("\r\n");
} // namespace

QString nomeCampo()
{
    return QStringLiteral("NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE");
}

QString paraArmazenar(const QString& textoEditor)
{
    QString armazenado = textoEditor;
    return armazenado.replace(kQuebraEditor, kQuebraArmazenada);
}

QString paraEditor(const QString& textoArmazenado)
{
    QString texto = textoArmazenado;
    texto.replace(kQuebraArmazenada, kQuebraEditor);
    return texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

int tamanhoArmazenado(const QString& textoEditor)
{
    return int(textoEditor.size() + textoEditor.count(QLatin1Char('\n')));
}

bool aceita(QChar c)
{
    return Windows1252::acceptsTextChar(c);
}

std::optional<QString> ler(const QString& texto, QString* mensagem)
{
    const QString editor = paraEditor(texto);
    for (const QChar c : editor) {
        if (!aceita(c)) {
            *mensagem = QStringLiteral("O campo %1 tem um caractere que a GPS não aceita: \"%2\".")
                            .arg(nomeCampo(), QString(c));
            return std::nullopt;
        }
    }
    if (tamanhoArmazenado(editor) > kTamanho) {
        *mensagem = QStringLiteral("O campo %1 passa de %2 caracteres.").arg(nomeCampo()).arg(kTamanho);
        return std::nullopt;
    }
    return paraArmazenar(editor);
}

} // namespace TextoContribuinte

QString DigitosCompetencia(const QString& texto)
{
    QString digitos = texto.trimmed();
    if (digitos.size() > 2 && digitos.at(2) == QLatin1Char('/'))
        digitos.remove(2, 1);
    return digitos;
}

QString IdentificadorSemPontuacao(const QString& texto)
{
    QString resultado = texto.trimmed();
    static const QRegularExpression pontuacao(QStringLiteral("[./\\- ]"));
    return resultado.remove(pontuacao);
}

QString FormatarIdEstab(const QString& idEstab, const QString& tpMat)
{
    if (tpMat.isEmpty())
        return QString();
    QString padrao;
    switch (tpMat.at(0).unicode()) {
    case '1':
        padrao = QStringLiteral("99.999.999/9999-99");
        break;
    case '2':
        padrao = QStringLiteral("9.999.999.999-9");
        break;
    case '3':
        padrao = QStringLiteral("99.999.99999/99");
        break;
    default:
        return QString();
    }

    QString resultado;
    int proximo = 0;
    for (const QChar p : padrao) {
        if (p == QLatin1Char('9'))
            resultado.append(proximo < idEstab.size() ? idEstab.at(proximo++) : QLatin1Char(' '));
        else
            resultado.append(p);
    }
    resultado.append(idEstab.mid(proximo));
    return resultado.left(20);
}
