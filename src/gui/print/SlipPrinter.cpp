#include "gui/print/SlipPrinter.h"

#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/PrazoImpressao.h"
#include "gui/platform/TituloPrincipal.h"
#include "gui/print/PrintDialog.h"
#include "slip/MedidasBarras.h"
#include "slip/SlipRenderer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPrintEngine>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>

namespace {

const QString kNomeTrabalho = QStringLiteral("Report");
// A healthy scheduler answers in milliseconds: no wait window for that.
constexpr int kMostrarEsperaMs = 400;
constexpr int kVigiaMs = 10;

// False when the print system has not answered within its deadline, silent
// or trickling (PrazoImpressao). The question goes to a thread of its own
// while this one keeps its windows painted and its timers running; a modal
// wait window keeps the user from starting anything else meanwhile. The
// question is bounded, so the thread ends by itself even when nobody waits
// for it any more.
bool sistemaNaoCalado(QWidget* parent)
{
    const auto consulta = PrazoImpressao::Chamada<RespostaImpressao>::iniciar(ConsultarSistemaImpressao);

    QEventLoop espera;
    QTimer vigia;
    vigia.setInterval(kVigiaMs);
    QObject::connect(&vigia, &QTimer::timeout, &espera, [&] {
        if (consulta->terminou())
            espera.quit();
    });
    QProgressDialog janela(QStringLiteral("Consultando o sistema de impressão..."), QString(), 0, 0, parent);
    janela.setWindowTitle(QStringLiteral("Imprimir"));
    janela.setWindowModality(Qt::ApplicationModal);
    janela.setCancelButton(nullptr);
    janela.setMinimumDuration(kMostrarEsperaMs);
    // Closed from outside (the session ending): stop waiting.
    QObject::connect(&janela, &QProgressDialog::canceled, &espera, &QEventLoop::quit);
    vigia.start();
    if (!consulta->terminou())
        espera.exec();
    return consulta->resultado().value_or(RespostaImpressao::Silencio) != RespostaImpressao::Silencio;
}

std::function<void(QProgressDialog&)>& gancho()
{
    static std::function<void(QProgressDialog&)> g;
    return g;
}

SlipPrinter::Resultado falhou(const QString& texto)
{
    return { SlipPrinter::Resultado::Estado::Falhou, texto };
}

// Why the queue cannot take the job; empty when it can.
QString motivoFila(PrintQueue::State estado, const QString& impressora)
{
    switch (estado) {
    case PrintQueue::State::Accepting:
        return QString();
    case PrintQueue::State::NotAccepting:
        return QStringLiteral("A impressora \"%1\" não está aceitando trabalhos de impressão. "
                              "A GPS não foi impressa.")
            .arg(impressora);
    case PrintQueue::State::NotFound:
        return QStringLiteral("A impressora \"%1\" não foi encontrada. A GPS não foi impressa.")
            .arg(impressora);
    case PrintQueue::State::Unreachable:
        break;
    }
    return SlipPrinter::mensagemSemResposta();
}

// Where Qt keeps the driver options chosen in the print dialog (a
// resolution among them), name and value in turn: the key Qt's own dialog and
// CUPS print engine share, not published in its API.
const QPrintEngine::PrintEnginePropertyKey kOpcoesCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QString textoResolucao(const PrintQueue::Resolution& r)
{
    if (r.horizontal == r.vertical)
        return QStringLiteral("%1 dpi").arg(r.horizontal);
    return QStringLiteral("%1 x %2 dpi").arg(r.horizontal).arg(r.vertical);
}

} // namespace

QString SlipPrinter::mensagemSemResposta()
{
    return QStringLiteral("O sistema de impressão não respondeu. A GPS não foi impressa.\r"
                          "Ela pode ser salva em arquivo PDF com o botão Salvar PDF (Ctrl+S).");
}

QString SlipPrinter::perguntaResolucaoBaixa(const QString& impressora, const PrintQueue::Resolution& atual,
    const QList<PrintQueue::Resolution>& oferecidas)
{
    QStringList finos;
    for (const PrintQueue::Resolution& r : oferecidas) {
        if (r.horizontal >= kMenorResolucaoCodigoBarras && !finos.contains(textoResolucao(r)))
            finos << textoResolucao(r);
    }
    QString modos = QStringLiteral("um modo de %1 dpi ou mais").arg(kMenorResolucaoCodigoBarras);
    if (finos.size() == 1)
        modos = QStringLiteral("o modo de %1").arg(finos.first());
    else if (finos.size() > 1)
        modos = QStringLiteral("um modo mais fino (%1 ou %2)")
                    .arg(finos.mid(0, finos.size() - 1).join(QStringLiteral(", ")), finos.last());
    return QStringLiteral("A impressora \"%1\" imprime em %2, resolução baixa demais para o código de "
                          "barras: o banco pode não conseguir lê-lo.\n"
                          "Escolha nas propriedades da impressora %3.\n\n"
                          "Imprimir assim mesmo?")
        .arg(impressora, textoResolucao(atual), modos);
}

SlipPrinter::Resultado SlipPrinter::imprimir(
    const SlipReport& relatorio, QWidget* parent, const std::function<bool(const QString&)>& perguntar)
{
    // Making the QPrinter already asks the print system for its printers.
    if (!sistemaNaoCalado(parent))
        return falhou(mensagemSemResposta());
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(kNomeTrabalho);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageLayout(SlipRenderer::layoutPagina());
    bool calado = false;
    const bool confirmado = PrintDialog::exec(printer, parent, [&] {
        calado = !sistemaNaoCalado(parent);
        return !calado;
    });
    if (calado)
        return falhou(mensagemSemResposta());
    if (!confirmado)
        return { Resultado::Estado::Cancelado, QString() };

    // Qt hands the job to the print system without telling whether it was
    // taken: ask the queue before, and look for the job after.
    const bool naFila = printer.outputFormat() == QPrinter::NativeFormat;
    const QString impressora = printer.printerName();
    const QString fila = PrintQueue::queueName(impressora);
    int ultimoAntes = 0;
    // A file is printed later, where nobody can ask; so is a queue whose
    // resolution the print system does not tell.
    int pontosImpressora = kQualquerImpressora;
    if (!naFila && printer.outputFileName().isEmpty())
        return falhou(QStringLiteral("Nenhuma impressora foi encontrada. A GPS não foi impressa."));
    if (naFila) {
        const QString motivo = motivoFila(PrintQueue::state(fila), impressora);
        if (!motivo.isEmpty())
            return falhou(motivo);
        const PrintQueue::Resolutions resolucoes = PrintQueue::resolutions(
            impressora, printer.printEngine()->property(kOpcoesCups).toStringList());
        if (resolucoes.current.isKnown())
            pontosImpressora = resolucoes.current.horizontal;
        if (!relatorio.barras().isEmpty() && resolucoes.current.isKnown()
            && pontosImpressora < kMenorResolucaoCodigoBarras) {
            const QString pergunta
                = perguntaResolucaoBaixa(impressora, resolucoes.current, resolucoes.supported);
            const bool sim = perguntar
                ? perguntar(pergunta)
                : MessageBox::question(parent, TituloPrincipal(), pergunta) == MessageBox::Answer::Yes;
            if (!sim)
                return { Resultado::Estado::Cancelado, QString() };
        }
        ultimoAntes = qMax(0, PrintQueue::lastJobId(fila));
    }

    QProgressDialog progresso(
        QStringLiteral("Imprimindo a GPS..."), QStringLiteral("Cancelar"), 0, 1, parent);
    progresso.setWindowTitle(QStringLiteral("Imprimir"));
    progresso.setWindowModality(Qt::ApplicationModal);
    progresso.setMinimumDuration(0);
    progresso.setAutoClose(false);
    progresso.setValue(0);
    progresso.show();
    if (gancho())
        gancho()(progresso);
    QCoreApplication::processEvents();
    if (progresso.wasCanceled())
        return { Resultado::Estado::Cancelado, QString() };
    // The job goes out through libcups calls that wait minutes for an answer.
    if (naFila && !sistemaNaoCalado(parent))
        return falhou(mensagemSemResposta());

    const bool terminou = SlipRenderer::imprimir(printer, relatorio, pontosImpressora);
    // Read before any other request replaces it.
    const bool envioRecusado = naFila && PrintQueue::lastRequestFailed();
    progresso.setValue(1);

    if (!naFila) {
        const QFileInfo arquivo(printer.outputFileName());
        if (!terminou || !arquivo.exists() || arquivo.size() == 0)
            return falhou(QStringLiteral("Não foi possível gravar a GPS no arquivo \"%1\".")
                              .arg(printer.outputFileName()));
        return { Resultado::Estado::Impresso, QString() };
    }
    if (!terminou || printer.printerState() == QPrinter::Error)
        return falhou(
            QStringLiteral("Não foi possível imprimir a GPS na impressora \"%1\".").arg(impressora));
    // A job the queue kept is proof enough; without one, the answer to the
    // submission decides (the scheduler may have purged a finished job).
    if (PrintQueue::jobAfter(fila, ultimoAntes, kNomeTrabalho) == 0 && envioRecusado)
        return falhou(QStringLiteral("O sistema de impressão recusou a GPS enviada para a impressora \"%1\". "
                                     "A GPS não foi impressa.")
                          .arg(impressora));
    return { Resultado::Estado::Impresso, QString() };
}

void SlipPrinter::setAoMostrarProgressoForTest(std::function<void(QProgressDialog&)> g)
{
    gancho() = std::move(g);
}
