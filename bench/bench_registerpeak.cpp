#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFile.h"
#include "cadastro/RegisterLimits.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The crafted register: rows whose contributor text is 1,300 characters of
// the code page's upper half, written as its own bytes (no references), up
// to `bytes` in all. Not UTF-8, so the reader takes the bytes as the code
// page's.
bool escreverOitoBits(const QString& arquivo, qint64 bytes)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray inicio
        = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
          "<FIELDS><FIELD attrname=\"ID_ESTAB\" fieldtype=\"string\" WIDTH=\"14\"/>"
          "<FIELD attrname=\"CS_CODPAG\" fieldtype=\"string\" WIDTH=\"6\"/>"
          "<FIELD attrname=\"TX_DADOSCONTRIB\" fieldtype=\"string\" WIDTH=\"200\"/>"
          "<FIELD attrname=\"TP_MAT\" fieldtype=\"string\" WIDTH=\"1\"/></FIELDS>"
          "<PARAMS/></METADATA><ROWDATA>";
    const QByteArray fim = "</ROWDATA></DATAPACKET>";
    QByteArray texto(1300, Qt::Uninitialized);
    for (int i = 0; i < texto.size(); ++i)
        texto[i] = char(0xC0 + i % 64);
    qint64 escritos = f.write(inicio);
    for (int linha = 0;; ++linha) {
        const QByteArray row = "<ROW ID_ESTAB=\"" + QByteArray::number(27182818000000LL + linha)
            + "\" CS_CODPAG=\"2100\" TX_DADOSCONTRIB=\"" + texto + "\" TP_MAT=\"1\"/>";
        if (escritos + row.size() + fim.size() > bytes || linha >= RegisterLimits::kMaxEntries)
            break;
        escritos += f.write(row);
    }
    f.write(fim);
    return f.error() == QFile::NoError;
}

// The largest file the program writes: every entry, every field full, every
// character as the longest reference.
bool escreverMaior(const QString& arquivo, int entradas)
{
    RegisterEntry maior;
    maior.idEstab = QString(14, QLatin1Char('"'));
    maior.csCodPag = QString(4, QChar(0xE9));
    maior.txDadosContrib = QString(100, QChar(0x20AC)) + QString(100, QChar(0xE3));
    maior.tpMat = QStringLiteral("\"");
    QString erro;
    const bool ok = RegisterFile::writeEntries(arquivo, QList<RegisterEntry>(entradas, maior), &erro);
    if (!ok)
        std::fprintf(stderr, "bench_registerpeak: %s\n", qPrintable(erro));
    return ok;
}

// The peak resident memory of this process so far, in kB; 0 when unknown.
long picoDesteProcesso()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : status.readAll().split('\n')) {
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// What the window does with the file at start: loaded into the table. Prints
// the process's peak memory in kB.
int carregar(const QString& arquivo)
{
    ClientDataSet tabela;
    RegisterFile registro(arquivo);
    if (registro.load(&tabela) != RegisterFile::LoadResult::Loaded) {
        std::fprintf(stderr, "bench_registerpeak: %s did not load: %s\n", qPrintable(arquivo),
            qPrintable(registro.errorString()));
        return 1;
    }
    std::printf("%ld\n", picoDesteProcesso());
    return 0;
}

// This program once more, loading `arquivo` alone: its peak resident memory
// in kB, as its own (not the memory of whoever started it), 0 when it failed.
long picoAoCarregar(const QString& arquivo)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--carregar"), arquivo });
    if (!processo.waitForFinished(-1) || processo.exitStatus() != QProcess::NormalExit
        || processo.exitCode() != 0)
        return 0;
    return processo.readAllStandardOutput().trimmed().toLong();
}

std::string megabytes(double bytes)
{
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.1f MB", bytes / 1e6);
    return texto;
}

} // namespace

// Peak memory of a register load, each in a process of its own, against the
// size of the file, the least any reader that holds the file must take:
//   - a crafted register of 135 MB, contributor texts of 1,300 characters
//     in the code page's own bytes;
//   - the largest file the program writes (131 MiB of references).
//   bench_registerpeak [mb] [entries]      the figures (default 135 100000)
//   bench_registerpeak --carregar FILE     one load (what is measured)
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--carregar")
        return carregar(QString::fromLocal8Bit(argv[2]));
    const qint64 megabytesOitoBits = argc > 1 ? std::max(1, atoi(argv[1])) : 135;
    const int entradas
        = argc > 2 ? std::clamp(atoi(argv[2]), 1, RegisterLimits::kMaxEntries) : RegisterLimits::kMaxEntries;

    QTemporaryDir dir;
    const QString oitoBits = dir.filePath(QStringLiteral("oito-bits.xml"));
    const QString maior = dir.filePath(QStringLiteral("maior.xml"));
    if (!dir.isValid() || !escreverOitoBits(oitoBits, megabytesOitoBits * 1000000)
        || !escreverMaior(maior, entradas)) {
        std::fprintf(stderr, "bench_registerpeak: the register files were not written\n");
        return 1;
    }
    struct Caso
    {
        const char* figura;
        QString arquivo;
    };
    const std::string figuraOitoBits = "peak memory of a register load: " + std::to_string(megabytesOitoBits)
        + " MB of 1,300-character 8-bit texts / the file's size";
    const std::string figuraMaior = "peak memory of a register load: the largest file of "
        + std::to_string(entradas) + " entries / the file's size";
    const Caso casos[] = { { figuraOitoBits.c_str(), oitoBits }, { figuraMaior.c_str(), maior } };
    for (const Caso& caso : casos) {
        const double tamanho = double(QFileInfo(caso.arquivo).size());
        const long picoKb = picoAoCarregar(caso.arquivo);
        if (picoKb <= 0) {
            std::fprintf(stderr, "bench_registerpeak: loading %s failed\n", qPrintable(caso.arquivo));
            return 1;
        }
        const double pico = double(picoKb) * 1024;
        const double razao = pico / tamanho;
        std::printf("%s: peak %s for a file of %s\n", caso.figura, megabytes(pico).c_str(),
            megabytes(tamanho).c_str());
        std::printf("RATIO|%s|%s|%s|%.2f|<= 2|%s\n", caso.figura, megabytes(pico).c_str(),
            megabytes(tamanho).c_str(), razao, razao <= 2 ? "yes" : "NO");
    }
    return 0;
}
