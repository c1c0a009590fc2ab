#include "BenchRatios.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// From just before the process is started to the end of its window's first
// paint, as the probe reports it; negative when the run failed.
double startToFirstPaint(const QString& program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = monotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    const QByteArray out = process.readAllStandardOutput();
    const int at = out.indexOf("FIRST_PAINT ");
    if (process.exitCode() != 0 || at < 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return -1;
    }
    const qint64 painted = out.mid(at + 12).trimmed().toLongLong();
    return double(painted - start) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
} // namespace

// Start-up of the program to its main window's first paint against a bare Qt
// window, in alternating order, after one unmeasured round. Needs a display
// and, for the program, a usable default printer.
//   bench_startup [runs]      (default 21)
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString ours = here.filePath(QStringLiteral("startup_gps"));
    const QString bare = here.filePath(QStringLiteral("startup_bare"));

    if (startToFirstPaint(ours) < 0 || startToFirstPaint(bare) < 0) {
        std::fprintf(stderr, "bench_startup: a probe did not reach its first paint\n");
        return 1;
    }
    std::vector<double> oursTimes;
    std::vector<double> bareTimes;
    for (int i = 0; i < runs; ++i) {
        const bool oursFirst = i % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool runOurs = (k == 0) == oursFirst;
            const double t = startToFirstPaint(runOurs ? ours : bare);
            if (t < 0)
                return 1;
            (runOurs ? oursTimes : bareTimes).push_back(t);
        }
    }
    const double oursMedian = median(oursTimes);
    const double bareMedian = median(bareTimes);
    std::printf("start-up to first paint, median of %d runs each: main window %s, bare window %s\n", runs,
                formatDuration(oursMedian).c_str(), formatDuration(bareMedian).c_str());
    std::printf("RATIO|start-up to first paint: main window / bare Qt window|%s|%s|%.2f|none|-\n",
                formatDuration(oursMedian).c_str(), formatDuration(bareMedian).c_str(), oursMedian / bareMedian);
    return 0;
}
