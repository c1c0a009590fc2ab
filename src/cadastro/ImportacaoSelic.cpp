#include "cadastro/ImportacaoSelic.h"

#include "core/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// A table of monthly rates copied from a page is a few kilobytes.
constexpr qint64 kTamanhoMaximo = 1024 * 1024;

QString nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

int mesDe(const QDate& dia)
{
    return dia.year() * 100 + dia.month();
}

// Spreadsheets and the Banco Central's export save in Windows-1252 as often
// as in UTF-8.
QString decodificar(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        return Windows1252::decode(bytes);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    return texto;
}

QString periodo(const TabelaSelic& tabela)
{
    const int meses = tabela.quantidade();
    const QString primeiro = TaxasSelic::formatarMes(tabela.primeiroMes());
    if (meses == 1)
        return QStringLiteral("1 mês, %1").arg(primeiro);
    return QStringLiteral("%1 meses, de %2 a %3")
        .arg(meses)
        .arg(primeiro, TaxasSelic::formatarMes(tabela.ultimoMes()));
}

} // namespace

ImportacaoSelic ImportacaoSelic::doBanco(const AtualizacaoSelic::Resultado& resultado)
{
    ImportacaoSelic i;
    i.m_erro = resultado.erro;
    i.m_tabela = resultado.tabela;
    i.m_naoEncerrados = resultado.naoEncerrados;
    i.m_fonte = AtualizacaoSelic::fonte();
    if (i.m_erro.isEmpty())
        i.m_resumo
            = QStringLiteral("Tabela de taxas atualizada pelo Banco Central: %1.").arg(periodo(i.m_tabela));
    return i;
}

ImportacaoSelic ImportacaoSelic::doArquivo(const QString& caminho, const QDate& hoje)
{
    ImportacaoSelic i;
    const QString nome = nativo(caminho);
    const QFileInfo info(caminho);
    QFile arquivo(caminho);
    if (!info.exists())
        i.m_erro = QStringLiteral("O arquivo \"%1\" não existe.").arg(nome);
    else if (!info.isFile())
        i.m_erro = QStringLiteral("\"%1\" não é um arquivo.").arg(nome);
    else if (info.size() > kTamanhoMaximo)
        i.m_erro = QStringLiteral("O arquivo \"%1\" é grande demais para uma tabela de taxas.").arg(nome);
    else if (!arquivo.open(QIODevice::ReadOnly))
        i.m_erro
            = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.").arg(nome, arquivo.errorString());
    if (!i.m_erro.isEmpty())
        return i;
    const LeituraSelic leitura = TaxasSelic::importar(decodificar(arquivo.readAll()), mesDe(hoje));
    if (!leitura.lida()) {
        i.m_erro = QStringLiteral("O arquivo \"%1\" não foi importado: %2 Nada foi alterado.")
                       .arg(nome, leitura.erro);
        return i;
    }
    i.m_tabela = leitura.tabela;
    i.m_naoEncerrados = leitura.naoEncerrados;
    i.m_fonte = QStringLiteral("importadas de \"%1\"").arg(info.fileName());
    i.m_resumo = QStringLiteral("Taxas importadas de \"%1\": %2.").arg(nome, periodo(i.m_tabela));
    return i;
}

ImportacaoSelic ImportacaoSelic::digitada(int anoMes, const QString& taxa, const QDate& hoje)
{
    ImportacaoSelic i;
    const QString mes = TaxasSelic::formatarMes(anoMes);
    const std::optional<int> centesimos = TaxasSelic::lerTaxa(taxa);
    if (anoMes >= mesDe(hoje))
        i.m_erro = QStringLiteral("O mês %1 ainda não terminou: a sua taxa ainda não é a final.").arg(mes);
    else if (!centesimos)
        i.m_erro = QStringLiteral("A taxa \"%1\" não é um percentual acima de 0 e até 5, com até duas casas "
                                  "decimais (por exemplo 1,07).")
                       .arg(taxa.trimmed());
    if (!i.m_erro.isEmpty())
        return i;
    i.m_tabela.definir(anoMes, *centesimos, TabelaSelic::Origem::Usuario);
    i.m_fonte = QStringLiteral("digitada pelo usuário para %1").arg(mes);
    i.m_resumo
        = QStringLiteral("Taxa de %1 gravada: %2 %.").arg(mes, TaxasSelic::formatarPercentual(*centesimos));
    return i;
}

bool ImportacaoSelic::guardar(const ArquivoSelic& arquivo, const QDate& hoje, QString* erro) const
{
    if (!m_erro.isEmpty()) {
        *erro = m_erro;
        return false;
    }
    return arquivo.acrescentar(m_tabela, m_fonte, hoje, erro);
}

QString ImportacaoSelic::mensagem() const
{
    if (m_naoEncerrados.isEmpty())
        return m_resumo;
    return m_resumo
        + (m_naoEncerrados.size() == 1 ? QStringLiteral(" %1 ainda não terminou e ficou de fora.")
                                       : QStringLiteral(" %1 ainda não terminaram e ficaram de fora."))
              .arg(TaxasSelic::descreverMeses(m_naoEncerrados));
}
