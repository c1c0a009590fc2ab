#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

struct ProgramRun
{
    // -1 when the program crashed or did not end in time.
    int status = -1;
    QString out;
    QString err;
};

// The built program (or the command-only one, "gps-cli") with no display
// and a print server that is not there, as from a terminal or a script: a
// call that touched either would fail or hang. It runs under the C locale
// unless `environment` ("NAME=value" each) says otherwise.
inline ProgramRun runHeadless(const QStringList& arguments, const QString& program = QStringLiteral("gps"),
    const QStringList& environmentChanges = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    for (const QString& change : environmentChanges)
        environment.insert(change.section(QLatin1Char('='), 0, 0), change.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(GPS_BINARY_DIR "/") + program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
