#include "cadastro/ArquivoSelic.h"

#include "cadastro/RegisterLocation.h"
#include "core/Formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QString ArquivoSelic::kNomeArquivo = QStringLiteral("selic.csv");

namespace {

// Far above any table of monthly rates; a larger file is not one.
constexpr qint64 kTamanhoMaximo = 1024 * 1024;
// The sources the file names, the newest last.
constexpr int kMaximoFontes = 12;
const QString kMarcaFonte = QStringLiteral("- ");

using TaxasSelic::formatarMes;

QString nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

struct Lido
{
    bool existe = false;
    LeituraSelic leitura;
    QStringList fontes;
};

Lido lerUsuario(const QString& caminho)
{
    Lido lido;
    const QFileInfo info(caminho);
    if (!info.exists())
        return lido;
    lido.existe = true;
    QFile arquivo(caminho);
    if (!info.isFile())
        lido.leitura.erro = QStringLiteral("não é um arquivo.");
    else if (info.size() > kTamanhoMaximo)
        lido.leitura.erro = QStringLiteral("é grande demais para uma tabela de taxas.");
    else if (!arquivo.open(QIODevice::ReadOnly))
        lido.leitura.erro = arquivo.errorString();
    if (!lido.leitura.erro.isEmpty())
        return lido;
    const QString texto = QString::fromUtf8(arquivo.readAll());
    lido.leitura = TaxasSelic::lerArquivo(texto, TabelaSelic::Origem::Usuario);
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        const QString comentario = linha.trimmed().mid(1).trimmed();
        if (linha.trimmed().startsWith(QLatin1Char('#')) && comentario.startsWith(kMarcaFonte))
            lido.fontes << comentario.mid(kMarcaFonte.size());
    }
    return lido;
}

QString origem(TabelaSelic::Origem origem)
{
    return origem == TabelaSelic::Origem::Programa ? QStringLiteral("tabela do programa")
                                                   : QStringLiteral("tabela do usuário");
}

} // namespace

ArquivoSelic::ArquivoSelic(const QString& arquivoCadastro)
    : m_pasta(QFileInfo(arquivoCadastro).path())
    , m_caminho(QDir(m_pasta).filePath(kNomeArquivo))
{
}

ArquivoSelic::Carga ArquivoSelic::carregar() const
{
    Carga carga;
    carga.tabela = TabelaSelic::doPrograma();
    const Lido lido = lerUsuario(m_caminho);
    if (!lido.leitura.lida()) {
        carga.aviso = QStringLiteral("A tabela de taxas do usuário, \"%1\", não foi usada: %2")
                          .arg(nativo(m_caminho), lido.leitura.erro);
        return carga;
    }
    carga.usuario = lido.leitura.tabela;
    carga.tabela.sobrepor(carga.usuario);
    return carga;
}

bool ArquivoSelic::acrescentar(
    const TabelaSelic& novos, const QString& fonte, const QDate& hoje, QString* erro) const
{
    const Lido antes = lerUsuario(m_caminho);
    // A file the user wrote wrongly is theirs to mend: never lost silently.
    if (!antes.leitura.lida()) {
        *erro = QStringLiteral("A tabela de taxas do usuário, \"%1\", tem um erro e não foi alterada: %2 "
                               "Corrija-a ou apague-a.")
                    .arg(nativo(m_caminho), antes.leitura.erro);
        return false;
    }
    TabelaSelic tabela = antes.leitura.tabela;
    tabela.sobrepor(novos);
    QStringList fontes = antes.fontes;
    fontes << QStringLiteral("%1 (%2)").arg(fonte, Formats::formatDate(hoje));
    while (fontes.size() > kMaximoFontes)
        fontes.removeFirst();

    QStringList cabecalho {
        QStringLiteral("Taxa de juros SELIC acumulada no mês (Banco Central do Brasil, série 4390), em %:"),
        QStringLiteral("os meses acrescentados pelo usuário, que valem sobre os da tabela do programa."),
        QStringLiteral("Fontes:"),
    };
    for (const QString& f : fontes)
        cabecalho << kMarcaFonte + f;
    const QByteArray conteudo = tabela.escrever(cabecalho).toUtf8();

    // The register's folder may not be there before the register is first
    // saved; made as the register would make it, the user's alone.
    RegisterLocation pasta;
    pasta.kind = RegisterLocation::Kind::UserData;
    pasta.folder = m_pasta;
    if (!pasta.makeFolder()) {
        *erro = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(nativo(m_pasta));
        return false;
    }
    // Written beside the old file and then put in its place: never half a table.
    QSaveFile arquivo(m_caminho);
    arquivo.setDirectWriteFallback(false);
    QString motivo;
    if (!arquivo.open(QIODevice::WriteOnly))
        motivo = arquivo.errorString();
    // Flushed by hand: a short write out of the buffer (a full disk, a
    // quota) would otherwise pass through commit() unseen.
    else if (arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        motivo = qt_error_string();
    else if (!arquivo.commit())
        motivo = arquivo.errorString();
    if (!motivo.isEmpty()) {
        *erro = QStringLiteral("Não foi possível gravar a tabela de taxas \"%1\": %2")
                    .arg(nativo(m_caminho), motivo);
        arquivo.cancelWriting();
        return false;
    }
    return true;
}

QString ArquivoSelic::descrever(const Carga& carga, const QString& caminho)
{
    const TabelaSelic& tabela = carga.tabela;
    QString texto;
    if (tabela.isEmpty()) {
        texto = QStringLiteral("A tabela de taxas SELIC está vazia.\n");
    } else {
        const int ultimo = tabela.ultimoMes();
        texto = QStringLiteral("Taxas SELIC de %1 a %2; a última, de %2, é %3 %.\n")
                    .arg(formatarMes(tabela.primeiroMes()), formatarMes(ultimo),
                        TaxasSelic::formatarPercentual(*tabela.taxa(ultimo)));
        // Runs of consecutive months from one origin.
        const auto& meses = tabela.meses();
        for (auto it = meses.constBegin(); it != meses.constEnd();) {
            auto fim = it;
            auto proximo = std::next(fim);
            while (proximo != meses.constEnd() && proximo.key() == TaxasSelic::mesSeguinte(fim.key())
                && proximo->origem == it->origem) {
                fim = proximo;
                ++proximo;
            }
            const QString periodo = fim == it
                ? formatarMes(it.key())
                : QStringLiteral("%1 a %2").arg(formatarMes(it.key()), formatarMes(fim.key()));
            texto += QStringLiteral("  %1: %2\n").arg(periodo, origem(it->origem));
            it = proximo;
        }
        const QList<int> faltando = tabela.faltando(tabela.primeiroMes(), ultimo);
        if (!faltando.isEmpty())
            texto += QStringLiteral("Faltam: %1.\n").arg(TaxasSelic::descreverMeses(faltando));
    }
    texto += QStringLiteral("Tabela do usuário: %1%2\n")
                 .arg(nativo(caminho),
                     QFileInfo::exists(caminho) ? QString() : QStringLiteral(" (ainda não existe)"));
    if (!carga.aviso.isEmpty())
        texto += carga.aviso + QLatin1Char('\n');
    return texto;
}
