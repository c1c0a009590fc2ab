// The main window as a user drives it: register file in and out, the page
// step over a real register, generating and printing a slip.
#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFields.h"
#include "cadastro/RegisterFile.h"
#include "cadastro/RegisterLimits.h"
#include "core/Clock.h"
#include "gui/components/DataSource.h"
#include "gui/components/TCompetenciaEdit.h"
#include "gui/components/TDBComboBox.h"
#include "gui/components/TDBMatricula.h"
#include "gui/components/TDBMemo.h"
#include "gui/components/TMoneyEdit.h"
#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/Notices.h"
#include "gui/print/PrintDialog.h"
#include "gui/print/SlipPrinter.h"
#include "gui/register/GridTreeView.h"
#include "gui/register/RegisterGrid.h"
#include "gui/shell/TEntryPage.h"
#include "gui/shell/TfrmMain.h"
#include "gui/windows/TfrmCalculadora.h"
#include "guia/CalendarioBancario.h"
#include "slip/SlipReport.h"
#include "support/FixedClock.h"

#include "support/BarcodeReader.h"
#include "support/PdfText.h"
#include "support/PrivateCups.h"
#include "support/RegisterFixture.h"
#include "support/SlipFixture.h"
#include "support/TickWatch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestWorkflow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;

    QString registerPath() const { return m_dir->filePath(QStringLiteral("GPSData.xml")); }
    void writeRegister(const QByteArray& content) const
    {
        QFile f(registerPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    static void enter(TfrmMain& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        w.imgEntrarClick();
    }
    static QWidget* page(TfrmMain& w, const char* name)
    {
        return w.findChild<QWidget*>(QString::fromLatin1(name));
    }
    static QAction* action(TfrmMain& w, const char* name)
    {
        return w.findChild<QAction*>(QString::fromLatin1(name));
    }
    // As a user does: the idle refresh has run, and only an available
    // action can be clicked. False when it was not available.
    static bool trigger(TfrmMain& w, const char* name)
    {
        w.aclMainUpdate();
        QAction* a = action(w, name);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }

    // Completes the slip of the current entry as a user would type it.
    static void fillSlip(
        TfrmMain& w, const QString& period, const QString& inss, const QString& outras = QString())
    {
        TEntryPage* e = w.entryPage();
        e->edt4()->setFocus();
        QTest::keyClicks(e->edt4(), period);
        e->edt6()->setFocus();
        QTest::keyClicks(e->edt6(), inss);
        if (!outras.isEmpty()) {
            e->edt9()->setFocus();
            QTest::keyClicks(e->edt9(), outras);
        }
    }

private slots:
    void init()
    {
        MessageBox::setTestMode(true);
        Notices::setTestMode(true);
        PrintDialog::setTestMode(true);
        m_dir = new QTemporaryDir;
        TfrmMain::setProgramFolderForTest(m_dir->path());
        Clock::setInstance(new FixedClock(QDateTime(QDate(2024, 6, 10), QTime(9, 0))));
    }
    void cleanup()
    {
        Notices::setTestMode(false);
        Clock::setInstance(nullptr);
        CalendarioBancario::definirAtual(CalendarioBancario());
        TfrmMain::setProgramFolderForTest(QString());
        delete m_dir;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void emptyRegisterEntersANewEntry()
    {
        TfrmMain w;
        enter(w);
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        QCOMPARE(w.table()->state(), DataSet::State::Insert);
        QVERIFY(
            w.entryPage()->edt5()->isEnabled() || (w.aclMainUpdate(), w.entryPage()->edt5()->isEnabled()));
    }

    void filledRegisterShowsTheFocusedList()
    {
        writeRegister(kOneEntry);
        TfrmMain w;
        enter(w);
        QCOMPARE(w.currentPage(), page(w, "tshGrid"));
        QCOMPARE(w.table()->rowCount(), 1);
        QTRY_VERIFY(w.grid()->view()->hasFocus());
        QCOMPARE(w.table()->displayText(RegisterFields::ID_ESTAB_FMT), QStringLiteral("27.182.818/0001-29"));

        // Open it: the entry shows the contributor, the kind follows TP_MAT.
        QVERIFY(trigger(w, "actEditar"));
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        QCOMPARE(w.entryPage()->edt5()->TpMatricula(), TTipo::CNPJ);
        QCOMPARE(w.entryPage()->edt3()->value(), QStringLiteral("2100"));
    }

    // Enter in the list never moves the focus out of it: on a group row it
    // closes or opens the group, on a contributor's row it opens the entry.
    void enterInTheList()
    {
        writeRegister(kOneEntry);
        TfrmMain w;
        enter(w);
        GridTreeView* view = w.grid()->view();
        QTRY_VERIFY(view->hasFocus());
        w.grid()->groupBy(2);
        const QModelIndex group = view->model()->index(0, 0);
        QVERIFY(view->isExpanded(group));
        view->setCurrentIndex(group);

        for (const bool expanded : { false, true }) {
            QTest::keyClick(view, Qt::Key_Return);
            QCOMPARE(view->isExpanded(group), expanded);
            // The Enter's Tab would come through the event queue.
            QTest::qWait(50);
            QCOMPARE(QApplication::focusWidget(), view);
            QCOMPARE(w.currentPage(), page(w, "tshGrid"));
        }

        QTest::keyClick(view, Qt::Key_Down);
        QVERIFY(view->currentIndex().parent() == group);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), w.entryPage()->edt1());
    }

    // The local holidays beside the register: a bad line is said once, at
    // start, and the holidays move field 2.
    void localHolidaysBesideTheRegister()
    {
        writeRegister(kOneEntry);
        QFile feriados(m_dir->filePath(QStringLiteral("feriados.txt")));
        QVERIFY(feriados.open(QIODevice::WriteOnly));
        feriados.write("# Curitiba\n20/03/2026\n31/02\n");
        feriados.close();
        Clock::setInstance(new FixedClock(QDateTime(QDate(2026, 3, 10), QTime(9, 0))));
        TfrmMain w;
        enter(w);
        QCOMPARE(MessageBox::shown().size(), 1);
        const MessageBox::Shown box = MessageBox::shown().first();
        QCOMPARE(box.icon, MessageBox::Icon::Warning);
        QCOMPARE(box.text,
            QStringLiteral(
                "O arquivo de feriados locais \"%1\" tem linhas que não são datas; elas foram "
                "ignoradas:\nlinha 3: \"31/02\"\nEscreva uma data por linha: DD/MM/AAAA para um só "
                "ano ou DD/MM para todos os anos.")
                .arg(feriados.fileName()));

        QVERIFY(trigger(w, "actEditar"));
        TEntryPage* e = w.entryPage();
        e->edt4()->setFocus();
        QTest::keyClicks(e->edt4(), QStringLiteral("022026"));
        QTest::keyClick(e->edt4(), Qt::Key_Tab);
        QCOMPARE(e->edt2()->text(), QStringLiteral("19/03/2026"));
        QCOMPARE(e->edt2()->toolTip(),
            QStringLiteral("20/03/2026 é feriado local: vencimento antecipado para 19/03/2026"));

        // Shown again, the window says nothing more.
        w.hide();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(MessageBox::shown().size(), 1);
    }

    void damagedFileEndsTheProgramAndStaysAsItWas()
    {
        const QByteArray damaged = "<DATAPACKET Version=\"2.0\"><ROWDATA><ROW ID_ESTAB=";
        writeRegister(damaged);
        {
            TfrmMain w;
            w.show();
            QTRY_VERIFY(!w.isVisible());
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::shown().first().text, RegisterFile::mensagemDanificado);
        }
        QCOMPARE(readAll(registerPath()), damaged);
    }

    void registerThatCannotBeWrittenKeepsTheWindow()
    {
        // A program folder below a plain file: nothing can be created there.
        QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TfrmMain::setProgramFolderForTest(blocker.fileName());
        TfrmMain w;
        enter(w);
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(
            MessageBox::shown().first().text.startsWith(QStringLiteral("Não é possível criar o arquivo ")));
        QVERIFY(MessageBox::shown().first().text.contains(QStringLiteral("GPSData.xml")));
        TfrmMain::setProgramFolderForTest(m_dir->path());
    }

    // A full register: Inserir says so and stays on the list; nothing is added.
    void insertIntoAFullRegisterIsRefused()
    {
        QList<RegisterEntry> full(RegisterLimits::kMaxEntries);
        for (int i = 0; i < full.size(); ++i)
            full[i] = { QString::number(10000000000 + i), QStringLiteral("1007"), QStringLiteral("Nome"),
                QStringLiteral("2") };
        QString error;
        QVERIFY2(RegisterFile::writeEntries(registerPath(), full, &error), qPrintable(error));
        TfrmMain w;
        enter(w);
        QCOMPARE(w.currentPage(), page(w, "tshGrid"));
        QCOMPARE(w.table()->rowCount(), RegisterLimits::kMaxEntries);

        QVERIFY(trigger(w, "actInserir"));
        QCOMPARE(w.currentPage(), page(w, "tshGrid"));
        QCOMPARE(w.table()->state(), DataSet::State::Browse);
        QCOMPARE(w.table()->rowCount(), RegisterLimits::kMaxEntries);
        QCOMPARE(Notices::shown(),
            QStringList(QStringLiteral("O cadastro já tem 100.000 contribuintes, o máximo que o programa "
                                       "guarda. Exclua um contribuinte antes de incluir outro.")));
    }

    void selecionarDropsANewEntryAndKeepsAnEdit()
    {
        TfrmMain w;
        enter(w);
        w.entryPage()->edt1()->setFocus();
        QTest::keyClicks(w.entryPage()->edt1(), QStringLiteral("Novo"));
        QVERIFY(trigger(w, "actSelecionar"));
        QCOMPARE(w.currentPage(), page(w, "tshGrid"));
        QCOMPARE(w.table()->rowCount(), 0);
    }

    void generateFillsBothCopiesAndReturnKeepsTheSlip()
    {
        writeRegister(kOneEntry);
        TfrmMain w;
        enter(w);
        QVERIFY(trigger(w, "actEditar"));
        fillSlip(w, QStringLiteral("052024"), QStringLiteral("1234,56"));
        QVERIFY(trigger(w, "actGerar"));
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
        const SlipReport& r = w.report();
        QCOMPARE(r.texto(QStringLiteral("ppl2")), QStringLiteral("20/06/2024"));
        QCOMPARE(r.texto(QStringLiteral("ppl4a")), QStringLiteral("05/2024"));
        QCOMPARE(r.texto(QStringLiteral("ppl5")), QStringLiteral("27.182.818/0001-29"));
        QCOMPARE(r.texto(QStringLiteral("ppl11")), r.texto(QStringLiteral("ppl11a")));
        QCOMPARE(r.texto(QStringLiteral("ppBC1")), QStringLiteral("85800000012-7"));
        QCOMPARE(r.texto(QStringLiteral("ppBC4a")), QStringLiteral("01292024057-0"));
        QVERIFY(!r.barras().isEmpty());

        // Back to the entry page: the slip is still there.
        QVERIFY(trigger(w, "actVoltar"));
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        QCOMPARE(w.entryPage()->edt4()->FormattedText(), QStringLiteral("05/2024"));
        QCOMPARE(w.entryPage()->edt6()->value(), Money::fromCents(123456));

        // A refused generation leaves the report as it was.
        const SlipReport before = r;
        w.entryPage()->edt6()->clear();
        QVERIFY(trigger(w, "actGerar"));
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        QVERIFY(w.report() == before);
    }

    void slipWithOtherEntitiesHasNoBarcode()
    {
        writeRegister(kOneEntry);
        TfrmMain w;
        enter(w);
        QVERIFY(trigger(w, "actEditar"));
        fillSlip(w, QStringLiteral("052024"), QStringLiteral("1000"), QStringLiteral("234,56"));
        QVERIFY(trigger(w, "actGerar"));
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
        QCOMPARE(w.report().texto(QStringLiteral("ppl11")), QStringLiteral("1.234,56"));
        QCOMPARE(w.report().texto(QStringLiteral("ppBC1")), QString());
        QVERIFY(w.report().barras().isEmpty());
    }

    void calculatorAmountGoesIntoFieldSix()
    {
        TfrmMain w;
        enter(w);
        QVERIFY(trigger(w, "actCalculadora"));
        TfrmCalculadora* calc = TfrmCalculadora::instancia();
        QVERIFY(calc);
        QTest::keyClicks(calc, QStringLiteral("1234,5"));
        auto* transportar = calc->findChild<QPushButton*>(QStringLiteral("Button1"));
        QVERIFY(transportar);
        transportar->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1234,5"));
        QVERIFY(QApplication::overrideCursor());
        calc->close();
        QTest::mouseClick(w.entryPage()->edt6(), Qt::LeftButton);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(w.entryPage()->edt6()->value(), Money::fromCents(123450));
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        // Shown with the money pattern once the caret leaves the field.
        w.entryPage()->edt9()->setFocus();
        QCOMPARE(w.entryPage()->edt6()->text(), Money::fromCents(123450).format());
    }

    // The whole road through a real print system: the slip the program
    // prints arrives as a PDF with both copies and both barcodes readable.
    void printsThroughARealSpooler()
    {
        if (!PrivateCups::available())
            QSKIP("cupsd is not installed");
        PrivateCups cups;
        const QString queue = QStringLiteral("GPS_PDF");
        QVERIFY2(cups.startWithPdfDefault(queue), qPrintable(cups.errorString()));
        QVERIFY(ImpressoraPadraoValida());

        writeRegister(kOneEntry);
        TfrmMain w;
        enter(w);
        QVERIFY(trigger(w, "actEditar"));
        fillSlip(w, QStringLiteral("052024"), QStringLiteral("1234,56"));
        QVERIFY(trigger(w, "actGerar"));
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
        PrintDialog::setNextAnswer(true);
        action(w, "actImprimir")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(PrivateCups::completedJobs(queue), 1, 30000);

        const QString pdf = cups.outputPath(queue);
        QCOMPARE(PdfText::pageCount(pdf), 1);
        const QList<PdfWord> words = PdfText::words(pdf);
        QCOMPARE(PdfText::find(words, QStringLiteral("27.182.818/0001-29")).size(), 2);
        QCOMPARE(PdfText::find(words, QStringLiteral("20/06/2024")).size(), 2);
        QCOMPARE(PdfText::find(words, QStringLiteral("01292024057-0")).size(), 2);
        const QImage rendered = PdfText::render(pdf, 300);
        QCOMPARE(decodeItf(SlipFixture::areaCodigoBarras(rendered, 1, 300)), SlipFixture::kNumero);
        QCOMPARE(decodeItf(SlipFixture::areaCodigoBarras(rendered, 2, 300)), SlipFixture::kNumero);
        cups.stop();
    }

    // The print server went silent after the slip was made. Imprimir keeps
    // the window answering (its timers fire all along), tells the user within
    // seconds, and the slip stays on the preview.
    void printWithASilentSpoolerKeepsTheWindowAnswering()
    {
        if (!PrivateCups::available())
            QSKIP("cupsd is not installed");
        PrivateCups cups;
        const QString queue = QStringLiteral("GPS_PDF");
        QVERIFY2(cups.startWithPdfDefault(queue), qPrintable(cups.errorString()));

        writeRegister(kOneEntry);
        TfrmMain w;
        enter(w);
        QVERIFY(trigger(w, "actEditar"));
        fillSlip(w, QStringLiteral("052024"), QStringLiteral("1234,56"));
        QVERIFY(trigger(w, "actGerar"));
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
        const SlipReport before = w.report();

        QVERIFY(cups.freeze());
        cups.thawAfter(30000);
        PrintDialog::setNextAnswer(true);
        TickWatch ticks;
        ticks.start();
        action(w, "actImprimir")->trigger();
        ticks.stop();
        QVERIFY(cups.thaw());

        QVERIFY2(ticks.longestGapMs() < 1000,
            qPrintable(QStringLiteral("the window did not answer for %1 ms").arg(ticks.longestGapMs())));
        QCOMPARE(Notices::shown(), QStringList(SlipPrinter::mensagemSemResposta()));
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
        QVERIFY(w.report() == before);
        QCOMPARE(PrivateCups::completedJobs(queue), 0);
        cups.stop();
    }
};

QTEST_MAIN(TestWorkflow)
#include "tst_workflow.moc"
