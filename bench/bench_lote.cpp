#include "BenchRatios.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

double agora()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One run of the program: its wall time and its peak resident memory.
struct Execucao
{
    double segundos = -1;
    long picoKb = 0;
    bool ok() const { return segundos >= 0; }
};

// The program started on its own (no shell), its output thrown away; the
// peak memory is the child's own, from wait4.
Execucao executar(const QString& programa, const QStringList& argumentos)
{
    std::vector<std::string> textos { programa.toStdString() };
    for (const QString& a : argumentos)
        textos.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    const double inicio = agora();
    pid_t pid = 0;
    const int erro = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    Execucao e;
    if (erro != 0)
        return e;
    int status = 0;
    rusage uso {};
    if (wait4(pid, &status, 0, &uso) != pid)
        return e;
    const double fim = agora();
    // A batch with a refused line ends with 1; anything else is a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_lote: %s ended with %d\n", qPrintable(argumentos.join(QLatin1Char(' '))),
            WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return e;
    }
    e.segundos = fim - inicio;
    e.picoKb = uso.ru_maxrss;
    return e;
}

double mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

// A batch of `n` slips that all pass: companies of the same code, this
// month (never overdue), each its own amount, every third with other
// entities (no barcode), names that clash now and then.
bool escreverLote(const QString& arquivo, int n)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray periodo = QDate::currentDate().toString(QStringLiteral("MM/yyyy")).toLatin1();
    const char* ids[] = { "27182818000129", "11222333000181" };
    f.write("identificador;codigo;competencia;inss;outras;contribuinte\r\n");
    for (int i = 0; i < n; ++i) {
        QByteArray linha = QByteArray(ids[i % 2]) + ";2100;" + periodo + ";" + QByteArray::number(100 + i)
            + ",00;" + (i % 3 == 0 ? QByteArray("12,50") : QByteArray()) + ";\"EMPRESA "
            + QByteArray::number(i) + " LTDA\r\nRUA DAS FLORES, " + QByteArray::number(i)
            + "\r\nSAO PAULO - SP\"\r\n";
        f.write(linha);
    }
    return f.error() == QFile::NoError;
}

std::string porSegundo(double valor)
{
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.1f slips/s", valor);
    return texto;
}

std::string megabytes(long kb)
{
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.1f MB", double(kb) / 1024.0);
    return texto;
}

} // namespace

// The batch command and one slip by the command line, run as a user runs
// them (the real program, a process each time):
//   - slips per second for a batch of `pequeno` slips on 1 core
//     (--tarefas 1) and on every core, alternating, median of `vezes`;
//   - peak memory of batches of `pequeno` and `grande` slips;
//   - one slip by "emissor-gps guia" against "emissor-gps --version", the bare cost of
//     starting the process, alternating, median of `partidas` runs each.
//   bench_lote [vezes] [pequeno] [grande] [partidas]   (default 3 1000 10000 21)
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int vezes = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int pequeno = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    const int grande = argc > 3 ? std::max(1, atoi(argv[3])) : 10000;
    const int partidas = argc > 4 ? std::max(1, atoi(argv[4])) : 21;
    const int nucleos = std::max(1, QThread::idealThreadCount());
    const QString gps = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(GPS_PROGRAM));

    QTemporaryDir dir;
    const QString lotePequeno = dir.filePath(QStringLiteral("pequeno.csv"));
    const QString loteGrande = dir.filePath(QStringLiteral("grande.csv"));
    if (!dir.isValid() || !escreverLote(lotePequeno, pequeno) || !escreverLote(loteGrande, grande)) {
        std::fprintf(stderr, "bench_lote: the batch files were not written\n");
        return 1;
    }
    const QString saida = dir.filePath(QStringLiteral("guias"));
    const auto lote = [&](const QString& csv, int tarefas) {
        QDir(saida).removeRecursively();
        QDir().mkpath(saida);
        return executar(gps,
            { QStringLiteral("lote"), csv, QStringLiteral("--saida"), saida, QStringLiteral("--tarefas"),
                QString::number(tarefas) });
    };

    // Slips per second, 1 core against all, after one unmeasured round.
    if (!lote(lotePequeno, 1).ok())
        return 1;
    std::vector<double> um;
    std::vector<double> todos;
    for (int i = 0; i < vezes; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool primeiroUm = (i % 2 == 0) == (k == 0);
            const Execucao e = lote(lotePequeno, primeiroUm ? 1 : nucleos);
            if (!e.ok())
                return 1;
            (primeiroUm ? um : todos).push_back(double(pequeno) / e.segundos);
        }
    }
    const double porSegundoUm = mediana(um);
    const double porSegundoTodos = mediana(todos);
    std::printf("batch of %d slips: %s on 1 core, %s on %d cores (median of %d)\n", pequeno,
        porSegundo(porSegundoUm).c_str(), porSegundo(porSegundoTodos).c_str(), nucleos, vezes);

    // Peak memory, every core at work.
    const Execucao memoriaPequeno = lote(lotePequeno, nucleos);
    const Execucao memoriaGrande = lote(loteGrande, nucleos);
    if (!memoriaPequeno.ok() || !memoriaGrande.ok())
        return 1;
    std::printf("peak memory: %s for %d slips, %s for %d slips (%d cores, %s and %s)\n",
        megabytes(memoriaPequeno.picoKb).c_str(), pequeno, megabytes(memoriaGrande.picoKb).c_str(), grande,
        nucleos, formatDuration(memoriaPequeno.segundos).c_str(),
        formatDuration(memoriaGrande.segundos).c_str());

    // One slip against the process's bare start.
    const QString pdf = dir.filePath(QStringLiteral("uma.pdf"));
    const QStringList guia { QStringLiteral("guia"), QStringLiteral("--pdf"), pdf, QStringLiteral("--codigo"),
        QStringLiteral("2100"), QStringLiteral("--competencia"),
        QDate::currentDate().toString(QStringLiteral("MM/yyyy")), QStringLiteral("--identificador"),
        QStringLiteral("27182818000129"), QStringLiteral("--inss"), QStringLiteral("1.234,56"),
        QStringLiteral("--contribuinte"), QStringLiteral("EMPRESA EXEMPLO LTDA\nRUA DAS FLORES, 123") };
    const QStringList versao { QStringLiteral("--version") };
    if (!executar(gps, guia).ok() || !executar(gps, versao).ok())
        return 1;
    std::vector<double> umaGuia;
    std::vector<double> soVersao;
    for (int i = 0; i < partidas; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool guiaPrimeiro = (i % 2 == 0) == (k == 0);
            const Execucao e = executar(gps, guiaPrimeiro ? guia : versao);
            if (!e.ok())
                return 1;
            (guiaPrimeiro ? umaGuia : soVersao).push_back(e.segundos);
        }
    }
    const double tempoGuia = mediana(umaGuia);
    const double tempoVersao = mediana(soVersao);
    std::printf("one slip by the command line %s, emissor-gps --version %s (median of %d each)\n",
        formatDuration(tempoGuia).c_str(), formatDuration(tempoVersao).c_str(), partidas);

    const double aceleracao = porSegundoTodos / porSegundoUm;
    std::printf("RATIO|batch of %d slips: slips/s on %d cores / on 1 core|%s|%s|%.2f|>= 1.7|%s\n", pequeno,
        nucleos, porSegundo(porSegundoTodos).c_str(), porSegundo(porSegundoUm).c_str(), aceleracao,
        nucleos < 2             ? "-"
            : aceleracao >= 1.7 ? "yes"
                                : "NO");
    const double memoria = double(memoriaGrande.picoKb) / double(memoriaPequeno.picoKb);
    std::printf("RATIO|peak memory of a batch: %d / %d slips|%s|%s|%.2f|<= 1.1|%s\n", grande, pequeno,
        megabytes(memoriaGrande.picoKb).c_str(), megabytes(memoriaPequeno.picoKb).c_str(), memoria,
        memoria <= 1.1 ? "yes" : "NO");
    const double partida = tempoGuia / tempoVersao;
    std::printf("RATIO|one slip by the command line / emissor-gps --version|%s|%s|%.2f|<= 3|%s\n",
        formatDuration(tempoGuia).c_str(), formatDuration(tempoVersao).c_str(), partida,
        partida <= 3 ? "yes" : "NO");
    return 0;
}
