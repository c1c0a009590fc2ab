// The preview's Salvar PDF and Enviar por e-mail, driven as a user drives
// them: the slip generated from the register, the action clicked or Ctrl+S
// pressed, the file dialog answered through its seam. And the preview of a
// program started without a printer: Imprimir off until one answers.
#include "core/Clock.h"
#include "core/HandOffFolder.h"
#include "gui/components/TCompetenciaEdit.h"
#include "gui/components/TMoneyEdit.h"
#include "gui/platform/FileDialog.h"
#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/Notices.h"
#include "gui/platform/PrinterCheck.h"
#include "gui/print/PrintDialog.h"
#include "gui/shell/Application.h"
#include "gui/shell/GuiaPdf.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/TEntryPage.h"
#include "gui/shell/TfrmMain.h"
#include "slip/SlipPdf.h"
#include "slip/SlipReport.h"

#include "support/BarcodeReader.h"
#include "support/FileTimes.h"
#include "support/FixedClock.h"
#include "support/PdfText.h"
#include "support/PrivateCups.h"
#include "support/RegisterFixture.h"
#include "support/SlipFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kNomeGuia = QStringLiteral("GPS 2100 05-2024 27182818000129.pdf");

bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return false;
    f.close();
    return permissions == QFile::Permissions() || f.setPermissions(permissions);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folders of ours for the mail program in `folder`.
QStringList handOffFolders(const QString& folder)
{
    return QDir(folder).entryList({ HandOffFolder::prefix() + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden);
}

} // namespace

class TestGuiaPdf : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;
    QByteArray m_path;
    QByteArray m_home;
    QByteArray m_runtime;

    QString pathIn(const QString& name) const { return m_dir->filePath(name); }

    static QAction* action(TfrmMain& w, const char* name)
    {
        return w.findChild<QAction*>(QString::fromLatin1(name));
    }
    static QWidget* page(TfrmMain& w, const char* name)
    {
        return w.findChild<QWidget*>(QString::fromLatin1(name));
    }
    static bool trigger(TfrmMain& w, const char* name)
    {
        w.aclMainUpdate();
        QAction* a = action(w, name);
        if (!a || !a->isEnabled() || !a->isVisible())
            return false;
        a->trigger();
        return true;
    }

    // As from the keyboard, into the active window.
    static void pressCtrlS(TfrmMain& w)
    {
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    }

    // The worked example, generated from the register's one entry; the
    // window is left on the preview.
    void generate(TfrmMain& w, const QString& period = QStringLiteral("052024"))
    {
        QVERIFY(writeFile(pathIn(QStringLiteral("GPSData.xml")), kOneEntry));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        w.imgEntrarClick();
        QVERIFY(trigger(w, "actEditar"));
        TEntryPage* e = w.entryPage();
        e->edt4()->setFocus();
        QTest::keyClicks(e->edt4(), period);
        e->edt6()->setFocus();
        QTest::keyClicks(e->edt6(), QStringLiteral("1234,56"));
        QVERIFY(trigger(w, "actGerar"));
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
    }

    // An xdg-email of the test's own on the PATH: it writes its arguments,
    // one a line, to `log` and ends with `status`.
    void fakeMailer(const QString& log, int status)
    {
        const QString bin = pathIn(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
            + log.toUtf8() + "'\nexit " + QByteArray::number(status) + "\n";
        QVERIFY(writeFile(bin + QStringLiteral("/xdg-email"), script,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", bin.toUtf8() + ':' + m_path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(PdfText::available(), "poppler-utils are needed");
        m_path = qgetenv("PATH");
        m_home = qgetenv("HOME");
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
    }

    void init()
    {
        MessageBox::setTestMode(true);
        Notices::setTestMode(true);
        PrintDialog::setTestMode(true);
        FileDialog::setTestMode(true);
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        TfrmMain::setProgramFolderForTest(m_dir->path());
        Clock::setInstance(new FixedClock(QDateTime(QDate(2024, 6, 10), QTime(9, 0))));
        // A home of the test's own, with its documents folder.
        QVERIFY(QDir().mkpath(pathIn(QStringLiteral("home/Documents"))));
        qputenv("HOME", pathIn(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", pathIn(QStringLiteral("home/.config")).toUtf8());
        // The session's runtime folder, the user's alone.
        QVERIFY(QDir().mkpath(pathIn(QStringLiteral("run"))));
        QVERIFY(QFile::setPermissions(
            pathIn(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", pathIn(QStringLiteral("run")).toUtf8());
    }

    void cleanup()
    {
        qputenv("PATH", m_path);
        qputenv("HOME", m_home);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        qunsetenv("XDG_CONFIG_HOME");
        setImpressoraPadraoValidaForTest({});
        Notices::setTestMode(false);
        FileDialog::setTestMode(false);
        Clock::setInstance(nullptr);
        TfrmMain::setProgramFolderForTest(QString());
        delete m_dir;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // The saved file is the page the print spooler receives: every word at
    // its place, both barcodes readable, no picture. The dialog offers the
    // slip's name in the documents folder, then in the folder used last.
    void salvarPdfGravaAPaginaImpressa()
    {
        if (!PrivateCups::available())
            QSKIP("cupsd is not installed");
        PrivateCups cups;
        const QString queue = QStringLiteral("GPS_PDF");
        QVERIFY2(cups.startWithPdfDefault(queue), qPrintable(cups.errorString()));

        TfrmMain w;
        generate(w);
        PrintDialog::setNextAnswer(true);
        QVERIFY(trigger(w, "actImprimir"));
        QTRY_COMPARE_WITH_TIMEOUT(PrivateCups::completedJobs(queue), 1, 30000);
        const QString printed = cups.outputPath(queue);

        QVERIFY(QDir().mkpath(pathIn(QStringLiteral("guias"))));
        const QString saved = pathIn(QStringLiteral("guias/guia.pdf"));
        FileDialog::setNextFileName(saved);
        QVERIFY(trigger(w, "actSalvarPdf"));
        QCOMPARE(Notices::shown(), QStringList());
        QCOMPARE(FileDialog::shown().size(), 1);
        QCOMPARE(FileDialog::shown().first().caption, QStringLiteral("Salvar PDF"));
        QCOMPARE(
            FileDialog::shown().first().proposedPath, pathIn(QStringLiteral("home/Documents/")) + kNomeGuia);
        QCOMPARE(FileDialog::shown().first().filter, QStringLiteral("Arquivos PDF (*.pdf)"));

        const QList<PdfWord> words = PdfText::words(saved);
        QVERIFY(words.size() > 60);
        const QString differences = PdfText::differences(PdfText::words(printed), words, 0.05);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        QCOMPARE(PdfText::pageCount(saved), 1);
        QCOMPARE(PdfText::imageEncodings(saved), QStringList());
        QCOMPARE(PdfText::info(saved, QStringLiteral("Title")),
            QStringLiteral("GPS 2100 05/2024 27.182.818/0001-29"));
        // This executable's own: the test program's name, as it has no version data.
        QCOMPARE(PdfText::info(saved, QStringLiteral("Creator")),
            SlipPdf::criador(QCoreApplication::applicationFilePath()));
        const QImage rendered = PdfText::render(saved, 300);
        QCOMPARE(decodeItf(SlipFixture::areaCodigoBarras(rendered, 1, 300)), SlipFixture::kNumero);
        QCOMPARE(decodeItf(SlipFixture::areaCodigoBarras(rendered, 2, 300)), SlipFixture::kNumero);

        // Ctrl+S on the preview: the folder just used comes first.
        FileDialog::setNextFileName(QString());
        pressCtrlS(w);
        QCOMPARE(FileDialog::shown().size(), 2);
        QCOMPARE(FileDialog::shown().last().proposedPath, pathIn(QStringLiteral("guias/")) + kNomeGuia);
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
        cups.stop();
    }

    // Ctrl+S saves only what the preview shows: on the entry page it does nothing.
    void ctrlSSoNaVisualizacao()
    {
        TfrmMain w;
        generate(w);
        QVERIFY(trigger(w, "actVoltar"));
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        FileDialog::setNextFileName(pathIn(QStringLiteral("nao.pdf")));
        pressCtrlS(w);
        QVERIFY(FileDialog::shown().isEmpty());
        QVERIFY(!QFile::exists(pathIn(QStringLiteral("nao.pdf"))));
    }

    void cancelarNaoGravaNada()
    {
        TfrmMain w;
        generate(w);
        const QStringList before
            = QDir(pathIn(QStringLiteral("home/Documents"))).entryList(QDir::NoDotAndDotDot);
        FileDialog::setNextFileName(QString());
        QVERIFY(trigger(w, "actSalvarPdf"));
        QCOMPARE(FileDialog::shown().size(), 1);
        QCOMPARE(QDir(pathIn(QStringLiteral("home/Documents"))).entryList(QDir::NoDotAndDotDot), before);
        QCOMPARE(Notices::shown(), QStringList());
    }

    // A folder that takes nothing: the user is told, in Portuguese, and the
    // slip is still on the preview as it was.
    void pastaQueNaoGravaAvisa()
    {
        TfrmMain w;
        generate(w);
        const SlipReport before = w.report();
        QVERIFY(writeFile(pathIn(QStringLiteral("bloqueio")), "a file"));
        const QString target = pathIn(QStringLiteral("bloqueio/guia.pdf"));
        FileDialog::setNextFileName(target);
        QVERIFY(trigger(w, "actSalvarPdf"));
        QCOMPARE(Notices::shown(),
            QStringList(
                QStringLiteral("A GPS não foi salva.\rNão foi possível gravar o arquivo \"%1\": \"%2\" "
                               "não é uma pasta.")
                    .arg(target, pathIn(QStringLiteral("bloqueio")))));
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
        QVERIFY(w.report() == before);
        QCOMPARE(readAll(pathIn(QStringLiteral("bloqueio"))), QByteArray("a file"));
    }

    // A name chosen in the dialog that is the register, or a link: refused
    // with a notice, and the register (every contributor) or what the link
    // leads to is as it was.
    void salvarNuncaSobreOCadastroNemUmLink_data()
    {
        QTest::addColumn<QString>("alvo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("the register") << "GPSData.xml"
                                      << "esse é o cadastro de contribuintes.";
        QTest::newRow("a link") << "link.pdf"
                                << "já existe um link simbólico com esse nome; um link nunca é seguido nem "
                                   "substituído.";
    }
    void salvarNuncaSobreOCadastroNemUmLink()
    {
        QFETCH(QString, alvo);
        QFETCH(QString, motivo);
        TfrmMain w;
        generate(w);
        const QByteArray cadastro = readAll(pathIn(QStringLiteral("GPSData.xml")));
        QVERIFY(QFile::link(pathIn(QStringLiteral("GPSData.xml")), pathIn(QStringLiteral("link.pdf"))));
        const QString target = pathIn(alvo);
        FileDialog::setNextFileName(target);
        QVERIFY(trigger(w, "actSalvarPdf"));
        QCOMPARE(Notices::shown(),
            QStringList(
                QStringLiteral("A GPS não foi salva.\rNão foi possível gravar o arquivo \"%1\": ").arg(target)
                + motivo));
        QCOMPARE(readAll(pathIn(QStringLiteral("GPSData.xml"))), cadastro);
        QVERIFY(QFileInfo(pathIn(QStringLiteral("link.pdf"))).isSymLink());
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
    }

    // The mail program gets the PDF as an attachment and the slip in the
    // subject, as separate arguments whatever they hold. The PDF waits in a
    // folder of the user's alone in the session's runtime folder, and goes
    // with the window.
    void enviarPorEmailAnexaOPdf()
    {
        const QString log = pathIn(QStringLiteral("xdg-email.log"));
        fakeMailer(log, 0);
        QString attached;
        {
            TfrmMain w;
            generate(w);
            QVERIFY(action(w, "actEnviarEmail")->isVisible());
            QVERIFY(trigger(w, "actEnviarEmail"));
            QTRY_VERIFY(QFile::exists(log) && readAll(log).endsWith(".pdf\n"));
            const QStringList arguments
                = QString::fromUtf8(readAll(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(arguments.size(), 4);
            QCOMPARE(arguments.at(0), QStringLiteral("--subject"));
            QCOMPARE(arguments.at(1), QStringLiteral("GPS 2100 05/2024 27.182.818/0001-29"));
            QCOMPARE(arguments.at(2), QStringLiteral("--attach"));
            attached = arguments.at(3);
            QCOMPARE(QFileInfo(attached).fileName(), kNomeGuia);
            QVERIFY(QFileInfo(attached).isAbsolute());
            const QString folder = QFileInfo(attached).path();
            QCOMPARE(QFileInfo(folder).path(), pathIn(QStringLiteral("run")));
            QCOMPARE(modeOf(folder), 0700);
            QCOMPARE(PdfText::find(PdfText::words(attached), QStringLiteral("01292024057-0")).size(), 2);
            QTest::qWait(50);
            QCOMPARE(Notices::shown(), QStringList());
            // A second slip, a second folder: the first may still be read.
            QVERIFY(trigger(w, "actEnviarEmail"));
            QTRY_COMPARE(handOffFolders(pathIn(QStringLiteral("run"))).size(), 2);
            QVERIFY(QFile::exists(attached));
        }
        QVERIFY(!QFileInfo::exists(QFileInfo(attached).path()));
        QCOMPARE(handOffFolders(pathIn(QStringLiteral("run"))), QStringList());
    }

    void emailQueFalhaAvisa()
    {
        const QString log = pathIn(QStringLiteral("xdg-email.log"));
        fakeMailer(log, 3);
        TfrmMain w;
        generate(w);
        QVERIFY(trigger(w, "actEnviarEmail"));
        QTRY_COMPARE(Notices::shown().size(), 1);
        const QString attached = QString::fromUtf8(readAll(log)).split(QLatin1Char('\n')).value(3);
        QCOMPARE(Notices::shown().first(),
            QStringLiteral(
                "Nenhum programa de e-mail foi encontrado para enviar a GPS.\rA GPS está em \"%1\".")
                .arg(attached));
        QVERIFY(QFile::exists(attached));
    }

    // Without a runtime folder the PDF waits in the temporary folder, in a
    // folder of the user's alone.
    void semPastaDaSessaoUsaATemporaria()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        const QString log = pathIn(QStringLiteral("xdg-email.log"));
        fakeMailer(log, 0);
        QString folder;
        {
            TfrmMain w;
            generate(w);
            QVERIFY(trigger(w, "actEnviarEmail"));
            QTRY_VERIFY(QFile::exists(log) && readAll(log).endsWith(".pdf\n"));
            folder = QFileInfo(QString::fromUtf8(readAll(log)).split(QLatin1Char('\n')).value(3)).path();
            QCOMPARE(QFileInfo(folder).path(), QDir::tempPath());
            QVERIFY(QFileInfo(folder).fileName().startsWith(HandOffFolder::prefix()));
            QCOMPARE(modeOf(folder), 0700);
        }
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The whole program, from its start to its window closed: no folder of
    // the mail hand-over is left behind.
    void nenhumaPastaDeEmailSobraDoPrograma()
    {
        const QString log = pathIn(QStringLiteral("xdg-email.log"));
        fakeMailer(log, 0);
        setImpressoraPadraoValidaForTest([] { return true; });
        // The window loads its register as it first shows.
        QVERIFY(writeFile(pathIn(QStringLiteral("GPSData.xml")), kOneEntry));
        QStringList during;
        bool sent = false;
        QTimer::singleShot(0, this, [&] {
            TfrmMain* w = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* main = qobject_cast<TfrmMain*>(top))
                    w = main;
            }
            if (!w) {
                QCoreApplication::exit(1);
                return;
            }
            w->completeCreate();
            generate(*w);
            sent = trigger(*w, "actEnviarEmail")
                && QTest::qWaitFor([&] { return QFile::exists(log) && readAll(log).endsWith(".pdf\n"); });
            during = handOffFolders(pathIn(QStringLiteral("run")));
            w->close();
        });
        QCOMPARE(Application::start(), 0);
        QVERIFY(sent);
        QCOMPARE(during.size(), 1);
        QCOMPARE(handOffFolders(pathIn(QStringLiteral("run"))), QStringList());
    }

    // Started without a printer: Imprimir is off and its hint says why and
    // what to do; Salvar PDF works. When a default printer answers (looked
    // for when the preview shows, and when the window comes back to the
    // front), Imprimir prints.
    void semImpressoraImprimirEsperaPorUma_data()
    {
        QTest::addColumn<bool>("backToTheFront");
        QTest::newRow("the window back to the front") << true;
        QTest::newRow("the preview shown again") << false;
    }
    void semImpressoraImprimirEsperaPorUma()
    {
        QFETCH(bool, backToTheFront);
        if (!PrivateCups::available())
            QSKIP("cupsd is not installed");
        // A print system without any printer.
        PrivateCups cups;
        QVERIFY2(cups.start(), qPrintable(cups.errorString()));

        TfrmMain w;
        w.startWithoutPrinter();
        generate(w);
        auto* check = w.findChild<PrinterCheck*>();
        QVERIFY(check);
        // The preview's own look finds none.
        QTRY_VERIFY(!check->isRunning());
        QVERIFY(w.printerMissing());
        QAction* imprimir = action(w, "actImprimir");
        QVERIFY(!trigger(w, "actImprimir"));
        const QString why = MainActions::hintImprimirSemImpressora();
        QVERIFY(why.contains(QLatin1String("Salvar PDF")));
        // The key stays named after the hint, as on every button.
        QCOMPARE(imprimir->toolTip(),
            QString(why).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QStringLiteral(" (Ctrl+P)"));
        auto* button = w.findChild<QToolButton*>(QStringLiteral("btn_actImprimir"));
        QVERIFY(button);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->accessibleName(), why.simplified());
        QCOMPARE(button->toolTip(), imprimir->toolTip());

        const QString saved = pathIn(QStringLiteral("sem-impressora.pdf"));
        FileDialog::setNextFileName(saved);
        QVERIFY(trigger(w, "actSalvarPdf"));
        QCOMPARE(PdfText::pageCount(saved), 1);

        // The user sets a printer up meanwhile, elsewhere.
        const QString queue = QStringLiteral("GPS_PDF");
        QVERIFY2(cups.addPdfQueue(queue), qPrintable(cups.errorString()));
        QVERIFY2(cups.setDefault(queue), qPrintable(cups.errorString()));
        QTest::qWait(100);
        QVERIFY(!imprimir->isEnabled());
        if (backToTheFront) {
            QWidget other;
            other.show();
            other.activateWindow();
            QTRY_VERIFY(other.isActiveWindow());
            w.activateWindow();
            QTRY_VERIFY(w.isActiveWindow());
        } else {
            QVERIFY(trigger(w, "actVoltar"));
            QVERIFY(trigger(w, "actGerar"));
            QCOMPARE(w.currentPage(), page(w, "tshPreview"));
        }
        QTRY_VERIFY(imprimir->isEnabled());
        QVERIFY(!w.printerMissing());
        QCOMPARE(imprimir->toolTip(), QStringLiteral("Imprimir a GPS (Ctrl+P)"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Imprimir a GPS"));

        PrintDialog::setNextAnswer(true);
        QVERIFY(trigger(w, "actImprimir"));
        QTRY_COMPARE_WITH_TIMEOUT(PrivateCups::completedJobs(queue), 1, 30000);
        QCOMPARE(Notices::shown(), QStringList());
        cups.stop();
    }

    // The command line writes, for the same slip, the page the window saves.
    void aLinhaDeComandoGravaAMesmaPagina()
    {
        // Both work the due date out from today; this month is never overdue.
        Clock::setInstance(nullptr);
        const QDate today = QDate::currentDate();
        TfrmMain w;
        generate(w, today.toString(QStringLiteral("MMyyyy")));
        const QString saved = pathIn(QStringLiteral("janela.pdf"));
        FileDialog::setNextFileName(saved);
        QVERIFY(trigger(w, "actSalvarPdf"));
        QVERIFY(QFile::exists(saved));

        const QString written = pathIn(QStringLiteral("comando.pdf"));
        QProcess gps;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        gps.setProcessEnvironment(environment);
        gps.start(QStringLiteral(GPS_BINARY_DIR "/" GPS_PROGRAM),
            { QStringLiteral("guia"), QStringLiteral("--pdf"), written, QStringLiteral("--codigo"),
                QStringLiteral("2100"), QStringLiteral("--competencia"),
                today.toString(QStringLiteral("MM/yyyy")), QStringLiteral("--identificador"),
                QStringLiteral("27182818000129"), QStringLiteral("--inss"), QStringLiteral("1.234,56"),
                QStringLiteral("--contribuinte"),
                QStringLiteral("Padaria Pão Quente\nRua das Flores, 100") });
        QVERIFY(gps.waitForFinished(30000));
        QCOMPARE(gps.readAllStandardError(), QByteArray());
        QCOMPARE(gps.exitCode(), 0);

        const QList<PdfWord> words = PdfText::words(saved);
        QVERIFY(words.size() > 60);
        const QString differences = PdfText::differences(words, PdfText::words(written), 0.01);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        QCOMPARE(
            PdfText::info(written, QStringLiteral("Title")), PdfText::info(saved, QStringLiteral("Title")));
        const QImage fromWindow = PdfText::render(saved, 300);
        const QImage fromCommand = PdfText::render(written, 300);
        const QString number = decodeItf(SlipFixture::areaCodigoBarras(fromWindow, 1, 300));
        QCOMPARE(number.size(), 44);
        QCOMPARE(decodeItf(SlipFixture::areaCodigoBarras(fromCommand, 1, 300)), number);
        QCOMPARE(decodeItf(SlipFixture::areaCodigoBarras(fromCommand, 2, 300)), number);
    }

    void semXdgEmailOBotaoNaoAparece()
    {
        qputenv("PATH", pathIn(QStringLiteral("nada")).toUtf8());
        TfrmMain w;
        w.completeCreate();
        QVERIFY(!GuiaPdf::emailDisponivel());
        QVERIFY(!action(w, "actEnviarEmail")->isVisible());
        QVERIFY(action(w, "actSalvarPdf")->isVisible());
    }
};

QTEST_MAIN(TestGuiaPdf)
#include "tst_guiapdf.moc"
