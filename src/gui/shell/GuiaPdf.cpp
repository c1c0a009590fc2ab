#include "gui/shell/GuiaPdf.h"

#include "cadastro/RegisterFile.h"
#include "core/HandOffFolder.h"
#include "gui/platform/FileDialog.h"
#include "gui/platform/Notices.h"
#include "slip/SlipPdf.h"
#include "slip/SlipReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kPrograma = QStringLiteral("xdg-email");
// xdg-email's status when it finds no mail program to hand the message to.
constexpr int kSemProgramaEmail = 3;

// The folder of one hand-over, kept as long as its owner.
class PastaEntregue : public QObject
{
public:
    explicit PastaEntregue(QObject* dono)
        : QObject(dono)
    {
    }
    const HandOffFolder pasta;
};

QString& pastaUsada()
{
    static QString pasta;
    return pasta;
}

QString criador()
{
    return SlipPdf::criador(QCoreApplication::applicationFilePath());
}

QString mensagemEmail(int status, const QString& arquivo)
{
    const QString onde = QStringLiteral("\rA GPS está em \"%1\".").arg(QDir::toNativeSeparators(arquivo));
    if (status == kSemProgramaEmail)
        return QStringLiteral("Nenhum programa de e-mail foi encontrado para enviar a GPS.") + onde;
    return QStringLiteral("O programa de e-mail não abriu a mensagem com a GPS.") + onde;
}

} // namespace

namespace GuiaPdf {

QString pastaInicial()
{
    if (!pastaUsada().isEmpty() && QFileInfo(pastaUsada()).isDir())
        return pastaUsada();
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return documentos;
    return QDir::homePath();
}

bool salvar(QWidget* parent, const SlipReport& relatorio, const QString& arquivoCadastro)
{
    const QString proposto = QDir(pastaInicial()).filePath(SlipPdf::nomeArquivo(relatorio));
    const QString arquivo = FileDialog::getSaveFileName(
        parent, QStringLiteral("Salvar PDF"), proposto, QStringLiteral("Arquivos PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return false;
    pastaUsada() = QFileInfo(arquivo).absolutePath();
    QString erro;
    if (!SlipPdf::gravar(
            arquivo, relatorio, criador(), &erro, { { arquivoCadastro, RegisterFile::descricao } })) {
        MostrarAviso(QStringLiteral("A GPS não foi salva.\r") + erro);
        return false;
    }
    return true;
}

bool emailDisponivel()
{
    return !QStandardPaths::findExecutable(kPrograma).isEmpty();
}

bool enviarPorEmail(const SlipReport& relatorio, QObject* dono)
{
    const QString programa = QStandardPaths::findExecutable(kPrograma);
    if (programa.isEmpty()) {
        MostrarAviso(QStringLiteral("Nenhum programa de e-mail foi encontrado para enviar a GPS."));
        return false;
    }
    auto* entrega = new PastaEntregue(dono);
    const HandOffFolder& pasta = entrega->pasta;
    const QString arquivo = QDir(pasta.path()).filePath(SlipPdf::nomeArquivo(relatorio));
    QString erro;
    if (!pasta.isValid() || !SlipPdf::gravar(arquivo, relatorio, criador(), &erro)) {
        if (erro.isEmpty())
            erro = pasta.errorString();
        delete entrega;
        MostrarAviso(QStringLiteral("A GPS não foi enviada.\r") + erro);
        return false;
    }

    // No parent: a mail program that is still open when the window closes
    // must not be ended with it.
    auto* processo = new QProcess;
    processo->setStandardInputFile(QProcess::nullDevice());
    processo->setStandardOutputFile(QProcess::nullDevice());
    processo->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(
        processo, &QProcess::finished, processo, [processo, arquivo](int status, QProcess::ExitStatus saida) {
            if (saida != QProcess::NormalExit || status != 0)
                MostrarAviso(mensagemEmail(status, arquivo));
            processo->deleteLater();
        });
    QObject::connect(
        processo, &QProcess::errorOccurred, processo, [processo, arquivo](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return;
            MostrarAviso(mensagemEmail(-1, arquivo));
            processo->deleteLater();
        });
    processo->start(programa,
        { QStringLiteral("--subject"), SlipPdf::titulo(relatorio), QStringLiteral("--attach"), arquivo });
    return true;
}

} // namespace GuiaPdf
