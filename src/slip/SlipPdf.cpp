#include "slip/SlipPdf.h"

#include "core/OutputFile.h"
#include "core/TQVRFileVersion.h"
#include "slip/MedidasBarras.h"
#include "slip/SlipRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QStorageInfo>

#include <cerrno>
#include <unistd.h>

namespace {

// Below this, a failed write is put down to a full disk.
constexpr qint64 kFolgaDisco = 1024 * 1024;

QString apenasDigitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    }
    return digitos;
}

} // namespace

QString SlipPdf::motivo(const QString& arquivo, const QString& erroSistema)
{
    const QFileInfo info(arquivo);
    const QString caminhoPasta = info.absolutePath();
    const QString pasta = QDir::toNativeSeparators(caminhoPasta);
    const QFileInfo infoPasta(caminhoPasta);
    if (!infoPasta.exists())
        return QStringLiteral("a pasta \"%1\" não existe.").arg(pasta);
    if (!infoPasta.isDir())
        return QStringLiteral("\"%1\" não é uma pasta.").arg(pasta);
    if (::access(QFile::encodeName(caminhoPasta).constData(), W_OK | X_OK) != 0) {
        if (errno == EROFS)
            return QStringLiteral("a pasta \"%1\" está num disco que só permite leitura.").arg(pasta);
        return QStringLiteral("não há permissão para gravar na pasta \"%1\".").arg(pasta);
    }
    if (info.isDir())
        return QStringLiteral("já existe uma pasta com esse nome.");
    const QStorageInfo disco(caminhoPasta);
    if (disco.isValid() && disco.bytesAvailable() < kFolgaDisco)
        return QStringLiteral("não há espaço livre no disco.");
    if (erroSistema.isEmpty())
        return QStringLiteral("erro de gravação.");
    return erroSistema + QLatin1Char('.');
}

struct SlipPdf::Estado
{
    explicit Estado(const QString& nome)
        : arquivo(nome)
        , pdf(arquivo.device())
    {
    }

    OutputFile arquivo;
    QPdfWriter pdf;
    QPainter painter;
};

QString SlipPdf::titulo(const SlipReport& relatorio)
{
    QStringList partes { QStringLiteral("GPS") };
    for (const char* campo : { "ppl3", "ppl4", "ppl5" }) {
        const QString texto = relatorio.texto(QString::fromLatin1(campo)).trimmed();
        if (!texto.isEmpty())
            partes << texto;
    }
    return partes.join(QLatin1Char(' '));
}

QString SlipPdf::nomeArquivo(const SlipReport& relatorio)
{
    QStringList partes { QStringLiteral("GPS") };
    const QString codigo = apenasDigitos(relatorio.texto(QStringLiteral("ppl3")));
    // A file name cannot hold the period's slash.
    const QString competencia
        = relatorio.texto(QStringLiteral("ppl4")).trimmed().replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString identificador = apenasDigitos(relatorio.texto(QStringLiteral("ppl5")));
    for (const QString& parte : { codigo, competencia, identificador }) {
        if (!parte.isEmpty())
            partes << parte;
    }
    return partes.join(QLatin1Char(' ')) + QStringLiteral(".pdf");
}

QString SlipPdf::criador(const QString& executavel)
{
    TQVRFileVersion version;
    version.setFileName(executavel);
    // Both executables carry the same product name: their PDFs are alike.
    const QString programa
        = version.ProductName().isEmpty() ? QFileInfo(executavel).fileName() : version.ProductName();
    return QStringLiteral("%1 %2").arg(programa, version.FileVersion()).trimmed();
}

bool SlipPdf::gravar(const QString& arquivo, const SlipReport& relatorio, const QString& criador,
    QString* erro, const QList<Protegido>& protegidos)
{
    SlipPdf pdf(arquivo, titulo(relatorio), criador, protegidos);
    const bool gravado = pdf.adicionar(relatorio) && pdf.concluir();
    if (erro)
        *erro = pdf.erro();
    return gravado;
}

SlipPdf::SlipPdf(
    const QString& arquivo, const QString& titulo, const QString& criador, const QList<Protegido>& protegidos)
    : m_arquivo(arquivo)
    , m_protegidos(protegidos)
    , m_estado(std::make_unique<Estado>(arquivo))
{
    QStringList manter;
    for (const Protegido& p : protegidos)
        manter << p.arquivo;
    m_estado->arquivo.setKept(manter);
    if (!m_estado->arquivo.open()) {
        falhou();
        return;
    }
    m_estado->pdf.setPageLayout(SlipRenderer::layoutPagina());
    m_estado->pdf.setTitle(titulo);
    m_estado->pdf.setCreator(criador);
}

SlipPdf::~SlipPdf()
{
    if (m_estado && m_estado->painter.isActive())
        m_estado->painter.end();
    // Never committed: the partial file goes with it.
}

QString SlipPdf::motivoDoNome() const
{
    const OutputFile& arquivo = m_estado->arquivo;
    switch (arquivo.problem()) {
    case OutputFile::Problem::Folder:
        return QStringLiteral("já existe uma pasta com esse nome.");
    case OutputFile::Problem::Link:
        return QStringLiteral("já existe um link simbólico com esse nome; um link nunca é seguido nem "
                              "substituído.");
    case OutputFile::Problem::Device:
        return QStringLiteral("já existe um dispositivo com esse nome; só um arquivo comum é substituído.");
    case OutputFile::Problem::Pipe:
        return QStringLiteral("já existe um pipe nomeado com esse nome; só um arquivo comum é substituído.");
    case OutputFile::Problem::Socket:
        return QStringLiteral("já existe um socket com esse nome; só um arquivo comum é substituído.");
    case OutputFile::Problem::Kept:
        return QStringLiteral("esse é %1.").arg(m_protegidos.value(arquivo.keptIndex()).descricao);
    default:
        return motivo(m_arquivo, arquivo.errorString());
    }
}

bool SlipPdf::falhou()
{
    if (m_erro.isEmpty()) {
        m_erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                     .arg(QDir::toNativeSeparators(m_arquivo), motivoDoNome());
    }
    if (m_estado->painter.isActive())
        m_estado->painter.end();
    m_estado->arquivo.cancel();
    return false;
}

bool SlipPdf::adicionar(const SlipReport& relatorio)
{
    if (!m_erro.isEmpty())
        return false;
    QPainter& painter = m_estado->painter;
    if (m_paginas == 0) {
        if (!painter.begin(&m_estado->pdf))
            return falhou();
    } else if (!m_estado->pdf.newPage()) {
        return falhou();
    }
    SlipRenderer::desenhar(painter, relatorio, m_estado->pdf, kQualquerImpressora);
    ++m_paginas;
    // A write that failed on the way (a full disk) shows here already.
    if (m_estado->arquivo.device()->error() != QFileDevice::NoError)
        return falhou();
    return true;
}

bool SlipPdf::concluir()
{
    if (!m_erro.isEmpty())
        return false;
    if (m_paginas == 0) {
        m_erro = QStringLiteral("Nenhuma guia para gravar no arquivo \"%1\".")
                     .arg(QDir::toNativeSeparators(m_arquivo));
        m_estado->arquivo.cancel();
        return false;
    }
    if (!m_estado->painter.end())
        return falhou();
    if (!m_estado->arquivo.commit())
        return falhou();
    return true;
}
