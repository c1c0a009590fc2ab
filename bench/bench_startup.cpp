#include "BenchRatios.h"
#include "SampleRegister.h"

#include "cadastro/RegisterFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace {
qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One start of a probe: the end of each of its steps and of the first paint,
// in seconds from just before the process was started. Empty when it failed.
struct Run
{
    std::vector<std::pair<std::string, double>> phases; // the last one is "paint"
    double total() const { return phases.empty() ? -1 : phases.back().second; }
};

Run startOnce(const QString& program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = monotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Run run;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "PHASE")
            run.phases.emplace_back(words[1].toStdString(), double(words[2].toLongLong() - start) / 1e9);
        else if (words.size() == 2 && words[0] == "FIRST_PAINT")
            run.phases.emplace_back("paint", double(words[1].toLongLong() - start) / 1e9);
    }
    if (process.exitCode() != 0 || run.phases.empty() || run.phases.back().first != "paint") {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Median time of each step (from the end of the one before) over the runs.
void printSteps(const char* title, const std::vector<Run>& runs)
{
    std::printf("%s, median per step:\n", title);
    const auto& names = runs.front().phases;
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<double> steps;
        for (const Run& run : runs) {
            const double before = i == 0 ? 0 : run.phases[i - 1].second;
            steps.push_back(run.phases[i].second - before);
        }
        std::printf("  %-13s %s\n", names[i].first.c_str(), formatDuration(median(steps)).c_str());
    }
}

double medianTotal(const std::vector<Run>& runs)
{
    std::vector<double> totals;
    for (const Run& run : runs)
        totals.push_back(run.total());
    return median(totals);
}
} // namespace

// Start-up of the program to its main window's first paint against a bare Qt
// window, in alternating order, after one unmeasured round. The program finds
// a register of 300 entries in its folder, as a busy office's would be. Needs
// a display and, for the program, a usable default printer.
//   bench_startup [runs]      (default 21)
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString ours = here.filePath(QStringLiteral("startup_gps"));
    const QString bare = here.filePath(QStringLiteral("startup_bare"));

    const QString registerFile = RegisterFile::fullName(here.path());
    if (QFile::exists(registerFile)) {
        std::fprintf(stderr, "bench_startup: %s is in the way\n", qPrintable(registerFile));
        return 1;
    }
    QString error;
    if (!RegisterFile::writeEntries(registerFile, sampleEntries(300), &error)) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(error));
        return 1;
    }
    struct RemoveAtEnd
    {
        QString name;
        ~RemoveAtEnd() { QFile::remove(name); }
    } removeAtEnd { registerFile };

    if (startOnce(ours).total() < 0 || startOnce(bare).total() < 0) {
        std::fprintf(stderr, "bench_startup: a probe did not reach its first paint\n");
        return 1;
    }
    std::vector<Run> oursRuns;
    std::vector<Run> bareRuns;
    for (int i = 0; i < runs; ++i) {
        const bool oursFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool runOurs = (k == 0) == oursFirst;
            Run run = startOnce(runOurs ? ours : bare);
            if (run.total() < 0)
                return 1;
            (runOurs ? oursRuns : bareRuns).push_back(std::move(run));
        }
    }
    const double oursMedian = medianTotal(oursRuns);
    const double bareMedian = medianTotal(bareRuns);
    std::printf("start-up to first paint, median of %d runs each: main window %s, bare window %s\n", runs,
        formatDuration(oursMedian).c_str(), formatDuration(bareMedian).c_str());
    printSteps("main window", oursRuns);
    printSteps("bare window", bareRuns);
    std::printf("RATIO|start-up to first paint: main window / bare Qt window|%s|%s|%.2f|<= 1.3|%s\n",
        formatDuration(oursMedian).c_str(), formatDuration(bareMedian).c_str(), oursMedian / bareMedian,
        oursMedian / bareMedian <= 1.3 ? "yes" : "NO");
    return 0;
}
