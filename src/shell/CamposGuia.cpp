#include "shell/CamposGuia.h"

#include "components/Competencia.h"
#include "components/TDBMemo.h"
#include "components/TMoneyEdit.h"
#include "register/ClientDataSet.h"
#include "rules/CodigosPagamento.h"
#include "shell/TEntryPage.h"

#include <QRegularExpression>

namespace {

const QString kCampoContribuinte = QStringLiteral("NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE");

// An amount as the money fields show or take it: groups of three after the
// first, or none; at most two decimals after the comma.
std::optional<Money> lerValor(const QString& texto, const QString& nome, QString* mensagem)
{
    static const QRegularExpression forma(
        QStringLiteral("^(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+)(?:,[0-9]{1,2})?$"));
    const QString valor = texto.trimmed();
    if (valor.isEmpty())
        return Money();
    if (!forma.match(valor).hasMatch()) {
        *mensagem = QStringLiteral("O %1 \"%2\" não está na forma 1.234,56 ou 1234,56.").arg(nome, texto);
        return std::nullopt;
    }
    const QString inteiros = valor.section(QLatin1Char(','), 0, 0).remove(QLatin1Char('.'));
    const std::optional<Money> lido = Money::parse(valor);
    if (inteiros.size() > TMoneyEdit::kMaxIntegerDigits || !lido) {
        *mensagem = QStringLiteral("O %1 \"%2\" tem mais de %3 algarismos antes da vírgula.")
                        .arg(nome, texto)
                        .arg(TMoneyEdit::kMaxIntegerDigits);
        return std::nullopt;
    }
    return lido;
}

// The period field takes the digits; its slash belongs to the pattern.
TDadosGPS::Competencia lerCompetencia(const QString& texto, const QDate& hoje)
{
    QString digitos = texto.trimmed();
    if (digitos.isEmpty())
        return TDadosGPS::Competencia::deTexto(QString());
    if (digitos.size() > 2 && digitos.at(2) == QLatin1Char('/'))
        digitos.remove(2, 1);
    const Competencia::Verificacao v
        = Competencia::VerificarCompetencia(digitos, Competencia::YearDigits::Four, true, hoje);
    return TDadosGPS::Competencia::deTexto(v.valueText, v.errorMessage);
}

QString semPontuacao(const QString& texto)
{
    QString resultado = texto.trimmed();
    static const QRegularExpression pontuacao(QStringLiteral("[./\\- ]"));
    return resultado.remove(pontuacao);
}

// Field 1 as the page stores it (CR LF between lines), or why it cannot be.
QString lerContribuinte(const QString& texto, QString* mensagem)
{
    QString editor = texto;
    editor.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QChar c : editor) {
        if (!ClientDataSet::acceptsChar(c)) {
            *mensagem = QStringLiteral("O campo %1 tem um caractere que a GPS não aceita: \"%2\".")
                            .arg(kCampoContribuinte, QString(c));
            return QString();
        }
    }
    if (TDBMemo::storedLength(editor) > TEntryPage::kTamanhoDados) {
        *mensagem = QStringLiteral("O campo %1 passa de %2 caracteres.")
                        .arg(kCampoContribuinte)
                        .arg(TEntryPage::kTamanhoDados);
        return QString();
    }
    return TDBMemo::paraArmazenar(editor);
}

} // namespace

LeituraGuia LerCamposGuia(const CamposGuia& campos, const QDate& hoje, const Cadastro& cadastro)
{
    LeituraGuia leitura;
    TDadosGPS& d = leitura.dados;
    QString& mensagem = leitura.mensagem;

    d.codigo = campos.codigo.trimmed();
    // The drop-down offers the catalogue's codes only.
    const std::optional<TTipo> tipo = TipoPeloCodigo(d.codigo, true);
    if (!d.codigo.isEmpty() && !tipo) {
        mensagem = QStringLiteral("O CÓDIGO DE PAGAMENTO \"%1\" não existe.").arg(campos.codigo);
        return leitura;
    }
    d.identificador = { semPontuacao(campos.identificador), tipo.value_or(TTipo::CNPJ) };
    d.competencia = lerCompetencia(campos.competencia, hoje);

    struct Valor
    {
        const QString& texto;
        const char* nome;
        Money& valor;
    };
    for (const Valor& v : { Valor { campos.inss, "VALOR DO INSS", d.inss },
             Valor { campos.outras, "VALOR DE OUTRAS ENTIDADES", d.outras },
             Valor { campos.atm, "ATM / MULTA E JUROS", d.atm } }) {
        const std::optional<Money> lido = lerValor(v.texto, QString::fromUtf8(v.nome), &mensagem);
        if (!lido)
            return leitura;
        v.valor = *lido;
    }
    // A zero amount shows as an empty field, which is not filled.
    d.inssPreenchido = !d.inss.isZero();
    d.outrasPreenchido = !d.outras.isZero();

    if (!campos.contribuinte.trimmed().isEmpty()) {
        d.texto = lerContribuinte(campos.contribuinte, &mensagem);
    } else if (cadastro && !d.identificador.texto.isEmpty()) {
        const ConsultaCadastro consulta = cadastro(d.identificador.texto);
        if (!consulta.erro.isEmpty())
            mensagem = consulta.erro;
        else
            d.texto = consulta.texto.value_or(QString());
    }
    return leitura;
}

GeracaoGuia GerarDeCampos(const CamposGuia& campos, const QDate& hoje, const Cadastro& cadastro)
{
    const LeituraGuia leitura = LerCamposGuia(campos, hoje, cadastro);
    if (leitura.mensagem.isEmpty())
        return GeracaoGuia::gerar(leitura.dados, hoje);
    GeracaoGuia recusada;
    recusada.mensagem = leitura.mensagem;
    return recusada;
}
