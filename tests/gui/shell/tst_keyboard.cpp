// The window from the keyboard alone: a slip from the splash to the printer
// and a PDF file, the keys of each page, notices that leave the keyboard
// where it was, and the calculator's transfer of an amount too large.
#include "cadastro/RegisterFile.h"
#include "core/Clock.h"
#include "gui/components/TCompetenciaEdit.h"
#include "gui/components/TDBComboBox.h"
#include "gui/components/TDBMatricula.h"
#include "gui/components/TDBMemo.h"
#include "gui/components/TMoneyEdit.h"
#include "gui/platform/FileDialog.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/Notices.h"
#include "gui/print/PrintDialog.h"
#include "gui/register/GridTreeView.h"
#include "gui/register/RegisterGrid.h"
#include "gui/shell/TEntryPage.h"
#include "gui/shell/TfrmMain.h"
#include "gui/windows/TAboutBox.h"
#include "gui/windows/TfrmCalculadora.h"
#include "guia/CodigoBarras.h"
#include "guia/RegrasCampos.h"
#include "slip/SlipReport.h"
#include "support/FixedClock.h"
#include "support/PdfText.h"
#include "support/PrivateCups.h"
#include "support/RegisterFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts what the mouse did anywhere in the program.
class MouseWatch : public QObject
{
public:
    MouseWatch() { qApp->installEventFilter(this); }
    ~MouseWatch() override { qApp->removeEventFilter(this); }
    int events = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

// The event loop goes idle once, as it does between two keys of a user:
// the window's idle refresh runs.
void idle()
{
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

// What has the keyboard, as the desktop sees it.
QWidget* keyboardTarget()
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

// A key as a user presses it: to whatever has the keyboard now.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    idle();
    QWidget* target = keyboardTarget();
    QVERIFY2(target, "nothing has the keyboard");
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void type(const QString& text)
{
    for (const QChar c : text) {
        idle();
        QWidget* target = keyboardTarget();
        QVERIFY2(target, "nothing has the keyboard");
        QTest::keyClick(target, c.toLatin1());
    }
}

QList<TAboutBox*> notices()
{
    QList<TAboutBox*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<TAboutBox*>(w); box && box->isVisible() && box->isNotice())
            found << box;
    }
    return found;
}

QRect onScreen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

class TestKeyboard : public QObject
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
    static bool showActive(TfrmMain& w)
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    static QWidget* page(TfrmMain& w, const char* name)
    {
        return w.findChild<QWidget*>(QString::fromLatin1(name));
    }

private slots:
    void init()
    {
        MessageBox::setTestMode(true);
        PrintDialog::setTestMode(true);
        FileDialog::setTestMode(true);
        m_dir = new QTemporaryDir;
        TfrmMain::setProgramFolderForTest(m_dir->path());
        Clock::setInstance(new FixedClock(QDateTime(QDate(2024, 6, 10), QTime(9, 0))));
    }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TAboutBox*>(w) || qobject_cast<TfrmCalculadora*>(w))
                w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Notices::setTestMode(false);
        Clock::setInstance(nullptr);
        TfrmMain::setProgramFolderForTest(QString());
        delete m_dir;
        QApplication::clipboard()->clear();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // From the splash to a printed slip, a PDF file and the way out, with
    // keys alone: a new contributor, the code from its list, a refused
    // generation whose notice leaves the keyboard in the field.
    void keysAloneFromTheSplashToAPrintedSlip()
    {
        if (!PrivateCups::available())
            QSKIP("cupsd is not installed");
        PrivateCups cups;
        const QString queue = QStringLiteral("GPS_PDF");
        QVERIFY2(cups.startWithPdfDefault(queue), qPrintable(cups.errorString()));

        MouseWatch mouse;
        TfrmMain w;
        QVERIFY(showActive(w));
        TEntryPage* e = w.entryPage();

        // F4 does nothing on the splash; Enter enters, into a new entry.
        press(Qt::Key_F4);
        QVERIFY(!TfrmCalculadora::instancia());
        press(Qt::Key_Return);
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        QTRY_COMPARE(QApplication::focusWidget(), e->edt1());
        type(QStringLiteral("PADARIA PAO QUENTE"));

        press(Qt::Key_3, Qt::AltModifier);
        QTRY_VERIFY(e->edt3()->view()->isVisible());
        type(QStringLiteral("2100"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!e->edt3()->view()->isVisible());
        QCOMPARE(e->edt3()->value(), QStringLiteral("2100"));

        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e->edt4());
        type(QStringLiteral("052024"));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e->edt5());
        type(QStringLiteral("27182818000129"));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e->edt6());

        // Gerar without the INSS value: refused, and the keyboard stays.
        press(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        QCOMPARE(notices().size(), 1);
        QVERIFY(notices().first()->lblTexto1()->text().endsWith(
            QStringLiteral("É obrigatório o VALOR DO INSS.")));
        type(QStringLiteral("1234,56"));
        QCOMPARE(e->edt6()->value(), Money::fromCents(123456));
        press(Qt::Key_Escape);
        QTRY_VERIFY(notices().isEmpty());

        press(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));

        PrintDialog::setNextAnswer(true);
        press(Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(PrivateCups::completedJobs(queue), 1, 30000);
        QCOMPARE(PdfText::find(PdfText::words(cups.outputPath(queue)), QStringLiteral("27.182.818/0001-29"))
                     .size(),
            2);

        const QString saved = m_dir->filePath(QStringLiteral("guia.pdf"));
        FileDialog::setNextFileName(saved);
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(saved));
        QCOMPARE(PdfText::find(PdfText::words(saved), QStringLiteral("27.182.818/0001-29")).size(), 2);

        press(Qt::Key_V, Qt::AltModifier);
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        QCOMPARE(e->edt6()->value(), Money::fromCents(123456));

        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        press(Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!w.isVisible());
        QList<RegisterEntry> entries;
        QString error;
        QCOMPARE(
            RegisterFile::readEntries(registerPath(), &entries, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().idEstab, QStringLiteral("27182818000129"));
        QCOMPARE(entries.first().csCodPag, QStringLiteral("2100"));

        QCOMPARE(mouse.events, 0);
        cups.stop();
    }

    // A page's keys work on that page only; F4 everywhere but the splash.
    void keysOfEachPage_data()
    {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("dispara");
        const int alt = Qt::AltModifier;
        const int ctrl = Qt::ControlModifier;
        const int nenhum = Qt::NoModifier;
        QTest::newRow("Alt+G on the entry page") << "tshGPS" << int(Qt::Key_G) << alt << "actGerar" << true;
        QTest::newRow("Alt+G on the list") << "tshGrid" << int(Qt::Key_G) << alt << "actGerar" << false;
        QTest::newRow("Alt+S on the entry page")
            << "tshGPS" << int(Qt::Key_S) << alt << "actSelecionar" << true;
        QTest::newRow("Alt+I on the list") << "tshGrid" << int(Qt::Key_I) << alt << "actInserir" << true;
        QTest::newRow("Alt+I on the entry page")
            << "tshGPS" << int(Qt::Key_I) << alt << "actInserir" << false;
        QTest::newRow("Alt+E on the list") << "tshGrid" << int(Qt::Key_E) << alt << "actEditar" << true;
        QTest::newRow("Alt+V on the preview") << "tshPreview" << int(Qt::Key_V) << alt << "actVoltar" << true;
        QTest::newRow("Alt+O on the preview") << "tshPreview" << int(Qt::Key_O) << alt << "actPg100" << true;
        QTest::newRow("F1 on the entry page") << "tshGPS" << int(Qt::Key_F1) << nenhum << "actSobre" << true;
        QTest::newRow("F1 on the splash") << "tshSplash" << int(Qt::Key_F1) << nenhum << "actSobre" << false;
        QTest::newRow("Ctrl+Q on the list") << "tshGrid" << int(Qt::Key_Q) << ctrl << "actSair" << true;
        QTest::newRow("F4 on the list") << "tshGrid" << int(Qt::Key_F4) << nenhum << "actCalculadora" << true;
        QTest::newRow("F4 on the splash")
            << "tshSplash" << int(Qt::Key_F4) << nenhum << "actCalculadora" << false;
    }
    void keysOfEachPage()
    {
        QFETCH(QString, pagina);
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(QString, acao);
        QFETCH(bool, dispara);
        Notices::setTestMode(true);
        MessageBox::setNextAnswer(MessageBox::Answer::No);
        writeRegister(kOneEntry);
        TfrmMain w;
        QVERIFY(showActive(w));
        if (pagina != QLatin1String("tshSplash")) {
            w.imgEntrarClick();
            auto* pages = w.findChild<QStackedWidget*>(QStringLiteral("PageControl1"));
            pages->setCurrentWidget(w.findChild<QWidget*>(pagina));
            w.findChild<QWidget*>(pagina)->setFocus();
        }
        QAction* action = w.findChild<QAction*>(acao);
        QVERIFY(action);
        QSignalSpy disparos(action, &QAction::triggered);
        w.aclMainUpdate();
        press(tecla, Qt::KeyboardModifiers(modificadores));
        QCOMPARE(disparos.count(), dispara ? 1 : 0);
    }

    // A notice about the field just left stands beside it, and the digits
    // typed on in the next field land there.
    void digitsTypedWhileANoticeShowsLandInTheField()
    {
        TfrmMain w;
        QVERIFY(showActive(w));
        w.imgEntrarClick();
        TEntryPage* e = w.entryPage();
        QTRY_COMPARE(QApplication::focusWidget(), e->edt1());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e->edt4());
        type(QStringLiteral("142024"));
        press(Qt::Key_Tab);
        QCOMPARE(notices().size(), 1);
        TAboutBox* aviso = notices().first();
        QCOMPARE(aviso->lblTexto1()->text(), QStringLiteral("Mes inválido."));
        QVERIFY(!aviso->frameGeometry().intersects(onScreen(e->edt4())));
        QVERIFY(!aviso->frameGeometry().intersects(onScreen(e->edt5())));

        type(QStringLiteral("27182818000129"));
        QCOMPARE(e->edt5()->valueText(), QStringLiteral("27182818000129"));
        QCOMPARE(notices().size(), 1);
        QCOMPARE(QApplication::focusWidget(), e->edt5());
    }

    // A refused Gerar leaves the keyboard in the field it was in, or in the
    // one its exit kept it in.
    void refusedGenerationGivesTheKeyboardBack()
    {
        Notices::setTestMode(true);
        TfrmMain w;
        QVERIFY(showActive(w));
        w.imgEntrarClick();
        TEntryPage* e = w.entryPage();
        QTRY_COMPARE(QApplication::focusWidget(), e->edt1());
        type(QStringLiteral("PADARIA"));
        press(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(Notices::shown().size(), 1);
        QCOMPARE(QApplication::focusWidget(), e->edt1());

        // An identifier that fails its check: its exit keeps the keyboard.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e->edt5());
        type(QStringLiteral("27182818000128"));
        press(Qt::Key_G, Qt::AltModifier);
        QVERIFY(Notices::shown().contains(QStringLiteral("IDENTIFICADOR inválido")));
        QCOMPARE(QApplication::focusWidget(), e->edt5());
    }

    // Esc closes the calculator; the keyboard goes back to the field it
    // came from, and the value stays for the next time.
    void escapeClosesTheCalculator()
    {
        TfrmMain w;
        QVERIFY(showActive(w));
        w.imgEntrarClick();
        TEntryPage* e = w.entryPage();
        w.aclMainUpdate();
        e->edt6()->setFocus();
        press(Qt::Key_F4);
        QPointer<TfrmCalculadora> calculadora = TfrmCalculadora::instancia();
        QVERIFY(calculadora);
        QTRY_COMPARE(QApplication::activeWindow(), calculadora.data());
        type(QStringLiteral("12*3="));
        press(Qt::Key_Escape);
        QTRY_VERIFY(calculadora.isNull());
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QCOMPARE(QApplication::focusWidget(), e->edt6());
        QCOMPARE(w.CalculadoraValor(), 36.0);
    }

    // An amount too large for a field, carried from the calculator: the
    // notice stands clear of the calculator (and over every window, as the
    // calculator does), is not told again on the next clicks, and names the
    // very amount that Gerar takes at most.
    void calculatorAmountTooLarge()
    {
        writeRegister(kOneEntry);
        TfrmMain w;
        // In the screen's corner, so that there is room beside field 6 both
        // where the calculator will be and where it will not.
        w.move(0, 0);
        QVERIFY(showActive(w));
        w.imgEntrarClick();
        QTRY_VERIFY(w.grid()->view()->hasFocus());
        press(Qt::Key_Return);
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        TEntryPage* e = w.entryPage();
        e->edt4()->setFocus();
        type(QStringLiteral("052024"));
        press(Qt::Key_Tab);

        press(Qt::Key_F4);
        QPointer<TfrmCalculadora> calculadora = TfrmCalculadora::instancia();
        QVERIFY(calculadora);
        QTRY_COMPARE(QApplication::activeWindow(), calculadora.data());
        // Moved by the user to the field's left, where a notice would
        // otherwise stand.
        const QRect campo = onScreen(e->edt6());
        calculadora->move(campo.left() - 330, campo.top() - 120);
        QTRY_VERIFY(calculadora->frameGeometry().right() < campo.left());
        type(QStringLiteral("1000000000"));
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1000000000"));

        QTest::mouseClick(e->edt6(), Qt::LeftButton);
        QCOMPARE(notices().size(), 1);
        TAboutBox* aviso = notices().first();
        QVERIFY(aviso->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!aviso->frameGeometry().intersects(calculadora->frameGeometry()));
        QVERIFY(!aviso->frameGeometry().intersects(onScreen(e->edt6())));
        const QString maior = Valor::maiorValor();
        QCOMPARE(maior, kMaiorTotalCodigoBarras.format());
        QVERIFY(aviso->lblTexto1()->text().endsWith(maior + QLatin1Char('.')));
        QCOMPARE(e->edt6()->value(), Money());

        // Clicked again, in this field or another: nothing more is said.
        QTest::mouseClick(e->edt6(), Qt::LeftButton);
        QTest::mouseClick(e->edt9(), Qt::LeftButton);
        QCOMPARE(notices().size(), 1);
        aviso->close();
        QTest::mouseClick(e->edt6(), Qt::LeftButton);
        QCOMPARE(notices().size(), 0);

        // The largest amount goes in, and Gerar takes it.
        calculadora->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), calculadora.data());
        // The keys count with Transportar focused, where Enter presses it.
        press(Qt::Key_C);
        type(QStringLiteral("999999999,99"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button1"));
        press(Qt::Key_Return);
        QTest::mouseClick(e->edt6(), Qt::LeftButton);
        QCOMPARE(notices().size(), 0);
        QCOMPARE(e->edt6()->value(), kMaiorTotalCodigoBarras);
        calculadora->close();

        // A centavo more on the slip: Gerar names the same amount.
        e->edt9()->setFocus();
        type(QStringLiteral("0,01"));
        press(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(w.currentPage(), page(w, "tshGPS"));
        QCOMPARE(notices().size(), 1);
        QVERIFY(notices().first()->lblTexto1()->text().endsWith(QStringLiteral("R$ ") + maior));
        notices().first()->close();
        e->edt9()->clear();
        press(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(w.currentPage(), page(w, "tshPreview"));
        QCOMPARE(w.report().texto(QStringLiteral("ppl11")), maior);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
