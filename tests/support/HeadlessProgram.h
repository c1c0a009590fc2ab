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

// The executables' names come from the build, which names them once.
#if !defined(GPS_PROGRAM) || !defined(GPS_PROGRAM_CLI) || !defined(GPS_BINARY_DIR)
#error "GPS_PROGRAM, GPS_PROGRAM_CLI and GPS_BINARY_DIR must be defined by the build"
#endif

// The program with the window, and the one with the commands alone.
inline QString programName()
{
    return QStringLiteral(GPS_PROGRAM);
}
inline QString commandOnlyProgramName()
{
    return QStringLiteral(GPS_PROGRAM_CLI);
}
// Where the build put one of them (the program by default).
inline QString programPath(const QString& program = programName())
{
    return QStringLiteral(GPS_BINARY_DIR "/") + program;
}

// The built program (or the command-only one) with no display and a print
// server that is not there, as from a terminal or a script: a call that
// touched either would fail or hang. It runs under the C locale unless
// `environment` ("NAME=value" each) says otherwise.
inline ProgramRun runHeadless(const QStringList& arguments, const QString& program = programName(),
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
    process.start(programPath(program), arguments);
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
