#include "guia/FeriadosLocais.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

const QString FeriadosLocais::nomeArquivo = QStringLiteral("feriados.txt");

namespace {

// Lines listed by number in the notice; the rest are only counted.
constexpr int kLinhasListadas = 10;
constexpr int kTextoListado = 40;

// A leap year, so that 29/02 is a date of every year that has one.
constexpr int kAnoBissexto = 2000;

bool lerLinha(const QString& linha, CalendarioBancario* calendario)
{
    static const QRegularExpression data(QStringLiteral("^(\\d{1,2})/(\\d{1,2})(?:/(\\d{4}))?$"));
    const QRegularExpressionMatch m = data.match(linha);
    if (!m.hasMatch())
        return false;
    const int dia = m.captured(1).toInt();
    const int mes = m.captured(2).toInt();
    if (m.captured(3).isEmpty()) {
        if (!QDate(kAnoBissexto, mes, dia).isValid())
            return false;
        calendario->adicionarFeriadoLocalAnual(dia, mes);
        return true;
    }
    const QDate feriado(m.captured(3).toInt(), mes, dia);
    if (!feriado.isValid())
        return false;
    calendario->adicionarFeriadoLocal(feriado);
    return true;
}

std::optional<QByteArray> lerConteudo(const QFileInfo& info, QString* erro)
{
    // A named pipe or a device in its place is never opened: it could keep
    // the program waiting.
    if (!info.isFile()) {
        *erro = QStringLiteral("não é um arquivo comum");
        return std::nullopt;
    }
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        *erro = file.errorString();
        return std::nullopt;
    }
    const QByteArray conteudo = file.read(FeriadosLocais::kTamanhoMaximo + 1);
    if (file.error() != QFileDevice::NoError) {
        *erro = file.errorString();
        return std::nullopt;
    }
    if (conteudo.size() > FeriadosLocais::kTamanhoMaximo) {
        *erro = QStringLiteral("tem mais de %1 KiB").arg(FeriadosLocais::kTamanhoMaximo / 1024);
        return std::nullopt;
    }
    return conteudo;
}

} // namespace

FeriadosLocais FeriadosLocais::ler(const QString& texto)
{
    FeriadosLocais feriados;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas.at(i);
        if (i == 0 && linha.startsWith(QChar(0xFEFF)))
            linha.remove(0, 1);
        const qsizetype comentario = linha.indexOf(QLatin1Char('#'));
        if (comentario >= 0)
            linha.truncate(comentario);
        linha = linha.trimmed();
        if (!linha.isEmpty() && !lerLinha(linha, &feriados.calendario))
            feriados.recusadas.append({ i + 1, linha });
    }
    return feriados;
}

FeriadosLocais FeriadosLocais::lerArquivo(const QString& arquivo)
{
    FeriadosLocais feriados;
    const QFileInfo info(arquivo);
    if (info.exists()) {
        if (const std::optional<QByteArray> conteudo = lerConteudo(info, &feriados.erro))
            feriados = ler(QString::fromUtf8(*conteudo));
    }
    feriados.arquivo = arquivo;
    return feriados;
}

QString FeriadosLocais::aviso() const
{
    const QString nome = QDir::toNativeSeparators(arquivo);
    if (!erro.isEmpty())
        return QStringLiteral("Não foi possível ler o arquivo de feriados locais \"%1\": %2. Nenhum feriado "
                              "local foi considerado.")
            .arg(nome, erro);
    if (recusadas.isEmpty())
        return QString();
    QStringList linhas;
    linhas << QStringLiteral("O arquivo de feriados locais \"%1\" tem linhas que não são datas; elas foram "
                             "ignoradas:")
                  .arg(nome);
    for (int i = 0; i < recusadas.size() && i < kLinhasListadas; ++i) {
        const LinhaRecusada& r = recusadas.at(i);
        const QString texto
            = r.texto.size() > kTextoListado ? r.texto.left(kTextoListado) + QStringLiteral("...") : r.texto;
        linhas << QStringLiteral("linha %1: \"%2\"").arg(r.numero).arg(texto);
    }
    if (recusadas.size() > kLinhasListadas)
        linhas << QStringLiteral("e mais %1 linhas").arg(recusadas.size() - kLinhasListadas);
    linhas << QStringLiteral(
        "Escreva uma data por linha: DD/MM/AAAA para um só ano ou DD/MM para todos os anos.");
    return linhas.join(QLatin1Char('\n'));
}
