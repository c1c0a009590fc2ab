#include "BenchRatios.h"
#include "SampleRegister.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

namespace {
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The register file of that many entries, written once by the program.
QString fileOf(int count)
{
    static QMap<int, QString> files;
    if (!files.contains(count)) {
        const QString name = folder().filePath(QStringLiteral("register-%1.xml").arg(count));
        QString error;
        if (!RegisterFile::writeEntries(name, sampleEntries(count), &error))
            qFatal("cannot write %s: %s", qPrintable(name), qPrintable(error));
        files.insert(count, name);
    }
    return files.value(count);
}

void BM_RegisterLoad(benchmark::State& state)
{
    const QString name = fileOf(int(state.range(0)));
    RegisterFile file(name);
    for (auto _ : state) {
        ClientDataSet table;
        if (file.load(&table) != RegisterFile::LoadResult::Loaded)
            state.SkipWithError("the register did not load");
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RegisterSave(benchmark::State& state)
{
    ClientDataSet table;
    table.setEntries(sampleEntries(int(state.range(0))));
    RegisterFile file(folder().filePath(QStringLiteral("saved-%1.xml").arg(state.range(0))));
    for (auto _ : state) {
        if (file.save(&table) != RegisterFile::SaveResult::Saved)
            state.SkipWithError("the register was not saved");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor of any load: the file read and every token of it visited. The
// parser streams from the file: handed the whole file at once it decodes it
// in one piece, which costs more than the pass itself on large files.
void BM_XmlTokenPass(benchmark::State& state)
{
    const QString name = fileOf(int(state.range(0)));
    for (auto _ : state) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("the file did not open");
        QXmlStreamReader xml(&f);
        qint64 tokens = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
        if (xml.hasError())
            state.SkipWithError("the file is not well-formed");
        benchmark::DoNotOptimize(tokens);
    }
}
} // namespace

BENCHMARK(BM_RegisterLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlTokenPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv,
        {
            { "register load, 100,000 / 10,000 entries", "BM_RegisterLoad/100000", "BM_RegisterLoad/10000",
                12 },
            { "register save, 100,000 / 10,000 entries", "BM_RegisterSave/100000", "BM_RegisterSave/10000",
                12 },
            { "register load of 10,000 entries / bare XML token pass", "BM_RegisterLoad/10000",
                "BM_XmlTokenPass/10000", 2 },
            // How the parse floor itself grows on this machine, beside the load's growth.
            { "bare XML token pass, 100,000 / 10,000 entries", "BM_XmlTokenPass/100000",
                "BM_XmlTokenPass/10000", 0 },
        });
}
