#include "cli/Lote.h"

#include "cadastro/RegisterFile.h"
#include "cadastro/RegisterLookup.h"
#include "cli/CsvReader.h"
#include "guia/CamposGuia.h"
#include "slip/SlipPdf.h"
#include "slip/SlipReport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

QString Lote::comando()
{
    return QStringLiteral("lote");
}

const QStringList Lote::colunas = { QStringLiteral("identificador"), QStringLiteral("codigo"),
    QStringLiteral("competencia"), QStringLiteral("inss"), QStringLiteral("outras"), QStringLiteral("atm"),
    QStringLiteral("contribuinte") };
const QStringList Lote::colunasObrigatorias = { QStringLiteral("identificador"), QStringLiteral("codigo"),
    QStringLiteral("competencia"), QStringLiteral("inss") };

namespace {

enum Coluna { Identificador, Codigo, Competencia, Inss, Outras, Atm, Contribuinte };

constexpr int kProgressoMs = 200;
// Slips painted or waiting for a thread, per thread: enough to keep every
// thread busy, few enough that memory does not follow the batch.
constexpr int kEsperaPorTarefa = 2;

// A name the user gave, as a message quotes it.
QString nativo(const QString& caminho)
{
    return Console::escaped(QDir::toNativeSeparators(caminho));
}

// A header as people write it: "Código" and " COMPETÊNCIA" name the
// columns codigo and competencia.
QString nomeColuna(const QString& texto)
{
    const QString decomposto = texto.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString nome;
    for (const QChar c : decomposto) {
        if (c.category() != QChar::Mark_NonSpacing)
            nome += c;
    }
    return nome;
}

bool vazio(const QStringList& campos)
{
    for (const QString& campo : campos) {
        if (!campo.trimmed().isEmpty())
            return false;
    }
    return true;
}

QString mensagemDeLinha(int linha, const QString& mensagem)
{
    QString texto = Comandos::paraTerminal(mensagem);
    texto.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    return QStringLiteral("linha %1: %2").arg(linha).arg(texto);
}

// What the batch says on standard error: each message on lines of its own;
// on a terminal, a progress line rewritten in place under them.
class Relato
{
public:
    explicit Relato(const Console& console)
        : m_console(console)
    {
        m_relogio.start();
    }

    void mensagem(const QString& texto)
    {
        limpar();
        Comandos::avisar(m_console, Lote::comando(), texto);
    }

    void progresso(int linha, int geradas, int recusadas)
    {
        if (!m_console.errIsTerminal() || m_relogio.elapsed() < kProgressoMs)
            return;
        m_relogio.restart();
        Lote::Resumo ate;
        ate.geradas = geradas;
        ate.recusadas = recusadas;
        m_console.progress(QStringLiteral("\r\033[Klinha %1: %2").arg(linha).arg(Lote::textoResumo(ate)));
        m_mostrando = true;
    }

    void limpar()
    {
        if (!m_mostrando)
            return;
        m_console.progress(QStringLiteral("\r\033[K"));
        m_mostrando = false;
    }

private:
    const Console& m_console;
    QElapsedTimer m_relogio;
    bool m_mostrando = false;
};

// The files of a folder, written while the reading goes on: on the pool's
// threads, each painting its own file, with a bounded number waiting for a
// thread. With one task the reading thread writes them itself.
class Gravacao
{
public:
    Gravacao(int tarefas, const QString& criador, const QList<SlipPdf::Protegido>& protegidos)
        : m_tarefas(tarefas)
        , m_vagas(tarefas * kEsperaPorTarefa)
        , m_criador(criador)
        , m_protegidos(protegidos)
    {
        m_pool.setMaxThreadCount(tarefas);
    }
    ~Gravacao() { aguardar(); }

    // False once a file could not be written: the batch stops there.
    bool gravar(const QString& arquivo, const SlipReport& relatorio)
    {
        if (m_falhou)
            return false;
        if (m_tarefas == 1) {
            gravarAgora(arquivo, relatorio);
            return !m_falhou;
        }
        m_vagas.acquire();
        m_pool.start([this, arquivo, relatorio] {
            gravarAgora(arquivo, relatorio);
            m_vagas.release();
        });
        return !m_falhou;
    }

    void aguardar() { m_pool.waitForDone(); }
    int gravadas() const { return m_gravadas; }
    QString erro() const
    {
        const QMutexLocker trava(&m_trava);
        return m_erro;
    }

private:
    void gravarAgora(const QString& arquivo, const SlipReport& relatorio)
    {
        if (m_falhou)
            return;
        QString erro;
        if (SlipPdf::gravar(arquivo, relatorio, m_criador, &erro, m_protegidos)) {
            ++m_gravadas;
            return;
        }
        const QMutexLocker trava(&m_trava);
        if (m_erro.isEmpty())
            m_erro = erro;
        m_falhou = true;
    }

    const int m_tarefas;
    QThreadPool m_pool;
    QSemaphore m_vagas;
    const QString m_criador;
    const QList<SlipPdf::Protegido> m_protegidos;
    std::atomic<int> m_gravadas { 0 };
    std::atomic<bool> m_falhou { false };
    mutable QMutex m_trava;
    QString m_erro;
};

// Where each column of the header is; empty with the reason when the header
// does not name the columns of a batch.
QString lerCabecalho(const QStringList& campos, QVector<int>* indices)
{
    indices->fill(-1, Lote::colunas.size());
    for (int i = 0; i < campos.size(); ++i) {
        const QString nome = nomeColuna(campos.at(i));
        if (nome.isEmpty())
            continue;
        const int coluna = int(Lote::colunas.indexOf(nome));
        if (coluna < 0)
            return QStringLiteral(
                "O cabeçalho do arquivo tem a coluna desconhecida \"%1\"; as colunas são %2.")
                .arg(Console::escaped(campos.at(i).trimmed()), Lote::colunas.join(QLatin1Char(';')));
        if ((*indices)[coluna] >= 0)
            return QStringLiteral("O cabeçalho do arquivo repete a coluna \"%1\".").arg(nome);
        (*indices)[coluna] = i;
    }
    for (const QString& nome : Lote::colunasObrigatorias) {
        if (indices->at(int(Lote::colunas.indexOf(nome))) < 0)
            return QStringLiteral("O cabeçalho do arquivo não tem a coluna \"%1\".").arg(nome);
    }
    return QString();
}

// A value in a column the header does not name would be lost.
QString camposSemColuna(const QStringList& campos, const QVector<int>& indices)
{
    for (int i = 0; i < campos.size(); ++i) {
        if (!indices.contains(i) && !campos.at(i).trimmed().isEmpty())
            return QStringLiteral("o campo %1 (\"%2\") não está em nenhuma coluna do cabeçalho.")
                .arg(i + 1)
                .arg(Console::escaped(campos.at(i).trimmed()));
    }
    return QString();
}

CamposGuia camposDaLinha(const QStringList& campos, const QVector<int>& indices)
{
    const auto valor = [&](Coluna coluna) {
        const int i = indices.at(coluna);
        return i >= 0 && i < campos.size() ? campos.at(i) : QString();
    };
    CamposGuia c;
    c.identificador = valor(Identificador);
    c.codigo = valor(Codigo);
    c.competencia = valor(Competencia);
    c.inss = valor(Inss);
    c.outras = valor(Outras);
    c.atm = valor(Atm);
    c.contribuinte = valor(Contribuinte);
    return c;
}

// A folder the batch can write into: tried with a file of its own, which
// goes at once. The reason when it cannot.
QString pastaGravavel(const QString& pasta)
{
    const QFileInfo info(pasta);
    if (!info.exists())
        return QStringLiteral("A pasta \"%1\" não existe.").arg(nativo(pasta));
    if (!info.isDir())
        return QStringLiteral("\"%1\" não é uma pasta.").arg(nativo(pasta));
    QTemporaryFile prova(QDir(pasta).filePath(QStringLiteral(".gps-lote-XXXXXX")));
    if (prova.open())
        return QString();
    return QStringLiteral("Não é possível gravar na pasta \"%1\": %2")
        .arg(nativo(pasta), SlipPdf::motivo(prova.fileTemplate(), prova.errorString()));
}

} // namespace

QString Lote::textoResumo(const Resumo& resumo)
{
    return QStringLiteral("%1 %2, %3 %4")
        .arg(resumo.geradas)
        .arg(resumo.geradas == 1 ? QStringLiteral("guia gerada") : QStringLiteral("guias geradas"))
        .arg(resumo.recusadas)
        .arg(resumo.recusadas == 1 ? QStringLiteral("recusada") : QStringLiteral("recusadas"));
}

QString Lote::nomeNumerado(const QString& nome, int n)
{
    if (n <= 1)
        return nome;
    const QString sufixo = QStringLiteral(".pdf");
    const QString base = nome.endsWith(sufixo) ? nome.chopped(sufixo.size()) : nome;
    return QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(sufixo);
}

Lote::Resumo Lote::executar(const Opcoes& opcoes, const Comandos::Contexto& contexto, const Console& console)
{
    Resumo resumo;
    Relato relato(console);
    const auto interromper = [&](const QString& motivo) {
        resumo.interrupcao = motivo;
        relato.mensagem(motivo);
        return resumo;
    };

    const QFileInfo infoCsv(opcoes.csv);
    if (!infoCsv.exists())
        return interromper(QStringLiteral("O arquivo \"%1\" não existe.").arg(nativo(opcoes.csv)));
    if (infoCsv.isDir())
        return interromper(QStringLiteral("\"%1\" é uma pasta, não um arquivo CSV.").arg(nativo(opcoes.csv)));
    QFile arquivo(opcoes.csv);
    if (!arquivo.open(QIODevice::ReadOnly))
        return interromper(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2.")
                               .arg(nativo(opcoes.csv), arquivo.errorString()));
    CsvReader leitor(&arquivo);
    CsvReader::Record registro;
    if (!leitor.next(&registro)) {
        return interromper(leitor.errorString().isEmpty()
                ? QStringLiteral("O arquivo \"%1\" está vazio.").arg(nativo(opcoes.csv))
                : leitor.errorString());
    }
    QVector<int> indices;
    const QString cabecalho = lerCabecalho(registro.fields, &indices);
    if (!cabecalho.isEmpty())
        return interromper(cabecalho);

    // Neither the register nor the batch's own file may become a slip.
    const QList<SlipPdf::Protegido> protegidos { { contexto.arquivoCadastro, RegisterFile::descricao },
        { opcoes.csv, QStringLiteral("o arquivo CSV do lote") } };
    std::unique_ptr<SlipPdf> documento;
    std::unique_ptr<Gravacao> gravacao;
    QString destino;
    if (!opcoes.umPdf.isEmpty()) {
        destino = QFileInfo(opcoes.umPdf).isRelative() && !opcoes.pasta.isEmpty()
            ? QDir(opcoes.pasta).filePath(opcoes.umPdf)
            : opcoes.umPdf;
        documento = std::make_unique<SlipPdf>(destino,
            QStringLiteral("GPS ") + QFileInfo(opcoes.csv).completeBaseName(), contexto.criador, protegidos);
        if (!documento->erro().isEmpty())
            return interromper(documento->erro());
    } else {
        const QString pasta = pastaGravavel(opcoes.pasta);
        if (!pasta.isEmpty())
            return interromper(pasta);
        const int tarefas = opcoes.tarefas > 0 ? opcoes.tarefas : std::max(1, QThread::idealThreadCount());
        gravacao = std::make_unique<Gravacao>(tarefas, contexto.criador, protegidos);
    }

    RegisterLookup cadastro(contexto.arquivoCadastro);
    const Cadastro consulta = cadastro.cadastro();
    const QDir pasta(opcoes.pasta);
    // The names this batch has taken, by their hash: the same name from two
    // lines gets a number, a file left from an earlier run is replaced.
    QSet<size_t> nomes;
    int geradas = 0;
    while (leitor.next(&registro)) {
        if (vazio(registro.fields))
            continue;
        relato.progresso(registro.line, gravacao ? gravacao->gravadas() : geradas, resumo.recusadas);
        QString mensagem = camposSemColuna(registro.fields, indices);
        GeracaoGuia geracao;
        if (mensagem.isEmpty()) {
            geracao = GerarDeCampos(camposDaLinha(registro.fields, indices), contexto.hoje, consulta,
                contexto.feriados.calendario, opcoes.calculoAtm ? &*opcoes.calculoAtm : nullptr);
            mensagem = geracao.mensagem;
            if (geracao.multaJuros && !geracao.multaJuros->mesesFaltando.isEmpty())
                resumo.faltaramTaxas = true;
        }
        if (!mensagem.isEmpty()) {
            ++resumo.recusadas;
            relato.mensagem(mensagemDeLinha(registro.line, mensagem));
            continue;
        }
        SlipReport relatorio;
        PreencherRelatorio(relatorio, geracao.valores);
        if (documento) {
            if (!documento->adicionar(relatorio))
                break;
            ++geradas;
            continue;
        }
        const QString nome = SlipPdf::nomeArquivo(relatorio);
        int n = 1;
        while (nomes.contains(qHash(nomeNumerado(nome, n))))
            ++n;
        nomes.insert(qHash(nomeNumerado(nome, n)));
        if (!gravacao->gravar(pasta.filePath(nomeNumerado(nome, n)), relatorio))
            break;
    }
    relato.limpar();

    QString motivo = leitor.errorString();
    if (gravacao) {
        gravacao->aguardar();
        resumo.geradas = gravacao->gravadas();
        if (!gravacao->erro().isEmpty())
            motivo = gravacao->erro();
    } else if (!documento->erro().isEmpty()) {
        motivo = documento->erro();
    } else if (motivo.isEmpty() && geradas > 0) {
        if (documento->concluir())
            resumo.geradas = geradas;
        else
            motivo = documento->erro();
    }
    if (!motivo.isEmpty()) {
        if (documento)
            motivo += QStringLiteral("\nO arquivo \"%1\" não foi gravado.").arg(nativo(destino));
        interromper(motivo);
    }
    return resumo;
}
