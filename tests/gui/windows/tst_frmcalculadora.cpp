#include "gui/components/TEnterAsTab.h"
#include "gui/windows/TCalculadoraDisplay.h"
#include "gui/windows/TCalculadoraTeclado.h"
#include "gui/windows/TfrmCalculadora.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using Tecla = Calculadora::Tecla;

namespace {
TCalculadoraTeclado* tecladoDe(TfrmCalculadora* janela)
{
    return janela->findChild<TCalculadoraTeclado*>(QStringLiteral("dxCalculator1"));
}

QPushButton* transportar(TfrmCalculadora* janela)
{
    return janela->findChild<QPushButton*>(QStringLiteral("Button1"));
}

int janelasAbertas()
{
    int n = 0;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (QWidget* w : janelas) {
        if (qobject_cast<TfrmCalculadora*>(w))
            ++n;
    }
    return n;
}

// Closes the window as its title bar button would and lets the deferred
// deletion happen.
void fechar(TfrmCalculadora* janela)
{
    QPointer<TfrmCalculadora> guarda(janela);
    QVERIFY(janela->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guarda.isNull());
}

QTestEventList digitado(const QString& teclas)
{
    QTestEventList eventos;
    eventos.addKeyClicks(teclas);
    return eventos;
}
} // namespace

class TestFrmCalculadora : public QObject
{
    Q_OBJECT

private:
    QMainWindow* m_principal = nullptr;
    double m_valor = 0.0;

    TfrmCalculadora* abrir()
    {
        return TfrmCalculadora::Mostrar(m_principal, QStringLiteral("Título do programa"), &m_valor);
    }

private slots:
    void init()
    {
        m_valor = 0.0;
        m_principal = new QMainWindow;
        m_principal->show();
    }
    void cleanup()
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        delete m_principal;
        m_principal = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(TfrmCalculadora::instancia(), nullptr);
    }

    void abreUmaSo()
    {
        TfrmCalculadora* primeira = abrir();
        QCOMPARE(primeira->windowTitle(), QStringLiteral("Título do programa"));
        QVERIFY(primeira->isVisible());
        QCOMPARE(primeira->parentWidget(), m_principal);
        QTest::keyClicks(tecladoDe(primeira), QStringLiteral("12+"));

        TfrmCalculadora* segunda = abrir();
        QCOMPARE(segunda, primeira);
        QCOMPARE(janelasAbertas(), 1);
        // Brought forward as it is, halfway through a sum.
        QCOMPARE(segunda->textoDisplay(), QStringLiteral("12"));
        QTest::keyClicks(tecladoDe(segunda), QStringLiteral("3="));
        QCOMPARE(segunda->textoDisplay(), QStringLiteral("15"));
    }

    void valorEntreAberturas_data()
    {
        QTest::addColumn<double>("anterior");
        QTest::addColumn<QString>("aoAbrir");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<double>("guardado");
        QTest::addColumn<QString>("aoReabrir");

        QTest::newRow("typed amount") << 0.0 << "0"
                                      << "250,75" << 250.75 << "250,75";
        QTest::newRow("result") << 1234.5 << "1234,5"
                                << "+0,5=" << 1235.0 << "1235";
        QTest::newRow("opened value kept") << 1234.5 << "1234,5"
                                           << "" << 1234.5 << "1234,5";
        QTest::newRow("number being typed") << 0.0 << "0"
                                            << "12," << 12.0 << "12";
        QTest::newRow("negative") << 7.0 << "7"
                                  << "-10=" << -3.0 << "-3";
        QTest::newRow("error keeps last value") << 42.0 << "42"
                                                << "5/0=" << 42.0 << "42";
    }
    void valorEntreAberturas()
    {
        QFETCH(double, anterior);
        QFETCH(QString, aoAbrir);
        QFETCH(QString, teclas);
        QFETCH(double, guardado);
        QFETCH(QString, aoReabrir);

        m_valor = anterior;
        TfrmCalculadora* janela = abrir();
        QCOMPARE(janela->textoDisplay(), aoAbrir);
        QTest::keyClicks(tecladoDe(janela), teclas);
        fechar(janela);
        QCOMPARE(TfrmCalculadora::instancia(), nullptr);
        QCOMPARE(m_valor, guardado);

        janela = abrir();
        QCOMPARE(janela->textoDisplay(), aoReabrir);
    }

    void reabrirAntesDeApagar()
    {
        // A new window, not the one waiting for deletion.
        TfrmCalculadora* primeira = abrir();
        QPointer<TfrmCalculadora> guarda(primeira);
        QTest::keyClicks(tecladoDe(primeira), QStringLiteral("9"));
        primeira->close();
        TfrmCalculadora* segunda = abrir();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guarda.isNull());
        QCOMPARE(TfrmCalculadora::instancia(), segunda);
        QVERIFY(segunda->isVisible());
        QCOMPARE(segunda->textoDisplay(), QStringLiteral("9"));
    }

    void teclado_data()
    {
        QTest::addColumn<QTestEventList>("eventos");
        QTest::addColumn<QString>("display");

        QTest::newRow("digits and operators") << digitado(QStringLiteral("12,5*2=")) << "25";
        QTest::newRow("point as comma") << digitado(QStringLiteral("1.5+1=")) << "2,5";
        QTest::newRow("division") << digitado(QStringLiteral("7/2=")) << "3,5";
        QTest::newRow("percent") << digitado(QStringLiteral("200+10%=")) << "220";

        QTestEventList enter = digitado(QStringLiteral("2+3"));
        enter.addKeyClick(Qt::Key_Return);
        QTest::newRow("Enter is =") << enter << "5";

        QTestEventList keypad;
        keypad.addKeyClick(Qt::Key_4, Qt::KeypadModifier, '4');
        keypad.addKeyClick(Qt::Key_Asterisk, Qt::KeypadModifier, '*');
        keypad.addKeyClick(Qt::Key_5, Qt::KeypadModifier, '5');
        keypad.addKeyClick(Qt::Key_Enter, Qt::KeypadModifier);
        QTest::newRow("numeric keypad") << keypad << "20";

        QTestEventList backspace = digitado(QStringLiteral("123"));
        backspace.addKeyClick(Qt::Key_Backspace);
        QTest::newRow("Backspace") << backspace << "12";

        QTestEventList limpar = digitado(QStringLiteral("2+3"));
        limpar.addKeyClick(Qt::Key_C);
        limpar.addKeyClicks(QStringLiteral("4="));
        QTest::newRow("C is C") << limpar << "4";

        QTestEventList del = digitado(QStringLiteral("2+3"));
        del.addKeyClick(Qt::Key_Delete);
        del.addKeyClicks(QStringLiteral("4="));
        QTest::newRow("Delete is CE") << del << "6";

        QTestEventList sinal = digitado(QStringLiteral("5"));
        sinal.addKeyClick(Qt::Key_F9);
        QTest::newRow("F9 is sign") << sinal << "-5";

        QTest::newRow("@ is square root") << digitado(QStringLiteral("16@")) << "4";
        QTest::newRow("r is reciprocal") << digitado(QStringLiteral("4r")) << "0,25";

        QTestEventList memoria = digitado(QStringLiteral("7"));
        memoria.addKeyClick(Qt::Key_M, Qt::ControlModifier);
        memoria.addKeyClick(Qt::Key_C);
        memoria.addKeyClicks(QStringLiteral("1+"));
        memoria.addKeyClick(Qt::Key_R, Qt::ControlModifier);
        memoria.addKeyClicks(QStringLiteral("="));
        QTest::newRow("Ctrl+M and Ctrl+R") << memoria << "8";

        QTest::newRow("letters ignored") << digitado(QStringLiteral("1a2b")) << "12";
    }
    void teclado()
    {
        QFETCH(QTestEventList, eventos);
        QFETCH(QString, display);

        TfrmCalculadora* janela = abrir();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QCOMPARE(QApplication::focusWidget(), tecladoDe(janela));
        eventos.simulate(tecladoDe(janela));
        QCOMPARE(janela->textoDisplay(), display);
        QCOMPARE(janela->findChild<TCalculadoraDisplay*>()->text(), display);
    }

    // Esc closes the window from the keypad or from Transportar, as its
    // close button does: the value is kept, the keyboard goes back to the
    // main window.
    void escFecha_data()
    {
        QTest::addColumn<bool>("noBotao");
        QTest::newRow("keypad") << false;
        QTest::newRow("Transportar") << true;
    }
    void escFecha()
    {
        QFETCH(bool, noBotao);
        TfrmCalculadora* janela = abrir();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QTRY_COMPARE(QApplication::focusWidget(), tecladoDe(janela));
        QTest::keyClicks(tecladoDe(janela), QStringLiteral("250,75"));
        if (noBotao)
            transportar(janela)->setFocus(Qt::TabFocusReason);
        QPointer<TfrmCalculadora> guarda(janela);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guarda.isNull());
        QCOMPARE(m_valor, 250.75);
        QTRY_COMPARE(QApplication::activeWindow(), m_principal);
    }

    void cliquesNoTeclado()
    {
        TfrmCalculadora* janela = abrir();
        TCalculadoraTeclado* t = tecladoDe(janela);
        auto* memoria = t->findChild<QLabel*>(QStringLiteral("lblMemoria"));
        QVERIFY(memoria);
        QCOMPARE(memoria->text(), QString());

        const QList<Tecla> teclas = { Tecla::Sete, Tecla::Somar, Tecla::Oito, Tecla::Igual,
            Tecla::TrocarSinal, Tecla::MemoriaGuardar, Tecla::Limpar };
        for (const Tecla tecla : teclas) {
            QPushButton* botao = t->botao(tecla);
            QVERIFY(botao);
            QVERIFY(botao->isVisible());
            QTest::mouseClick(botao, Qt::LeftButton);
        }
        QCOMPARE(janela->textoDisplay(), QStringLiteral("0"));
        QCOMPARE(memoria->text(), QStringLiteral("M"));
        QTest::mouseClick(t->botao(Tecla::MemoriaLer), Qt::LeftButton);
        QCOMPARE(janela->textoDisplay(), QStringLiteral("-15"));
        QTest::mouseClick(t->botao(Tecla::MemoriaLimpar), Qt::LeftButton);
        QCOMPARE(memoria->text(), QString());
    }

    void todasAsTeclasTemBotao()
    {
        TfrmCalculadora* janela = abrir();
        for (int i = 0; i <= static_cast<int>(Tecla::MemoriaSomar); ++i) {
            QPushButton* botao = tecladoDe(janela)->botao(static_cast<Tecla>(i));
            QVERIFY2(botao && botao->isVisible() && !botao->text().isEmpty(), qPrintable(QString::number(i)));
            QCOMPARE(botao->focusPolicy(), Qt::NoFocus);
        }
    }

    void ordemDeTab()
    {
        // The display is never reached by Tab; keypad and button take turns.
        TfrmCalculadora* janela = abrir();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QCOMPARE(QApplication::focusWidget(), tecladoDe(janela));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), transportar(janela));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tecladoDe(janela));
    }

    void tecladoDigitadoNoBotao()
    {
        // With Transportar focused the keys still count; Enter presses it.
        TfrmCalculadora* janela = abrir();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QSignalSpy transportado(janela, &TfrmCalculadora::transportado);
        transportar(janela)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(transportar(janela), QStringLiteral("6*7="));
        QCOMPARE(janela->textoDisplay(), QStringLiteral("42"));
        QCOMPARE(transportado.count(), 0);
        QTest::keyClick(transportar(janela), Qt::Key_Return);
        QCOMPARE(transportado.count(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
    }

    void enterComoTabDeixaOTeclado()
    {
        // Enter in the keypad is "=", not a move to the next control.
        TEnterAsTab enterAsTab;
        enterAsTab.setExcludeComponents(
            TEnterAsTab::defaultExcludeComponents() << QStringLiteral("TCalculadoraTeclado"));
        enterAsTab.Activate();

        TfrmCalculadora* janela = abrir();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QTest::keyClicks(tecladoDe(janela), QStringLiteral("2*3"));
        QTest::keyClick(tecladoDe(janela), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(janela->textoDisplay(), QStringLiteral("6"));
        QCOMPARE(QApplication::focusWidget(), tecladoDe(janela));
    }

    void transportarCopiaEMudaOPonteiro_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");

        QTest::newRow("amount") << "1234,5"
                                << "1234,5";
        QTest::newRow("result") << "1000/8="
                                << "125";
        QTest::newRow("negative") << "3-5="
                                  << "-2";
    }
    void transportarCopiaEMudaOPonteiro()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, texto);

        QGuiApplication::clipboard()->setText(QStringLiteral("outra coisa"));
        TfrmCalculadora* janela = abrir();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QSignalSpy transportado(janela, &TfrmCalculadora::transportado);
        QTest::keyClicks(tecladoDe(janela), teclas);
        QTest::mouseClick(transportar(janela), Qt::LeftButton);

        QCOMPARE(QGuiApplication::clipboard()->text(), texto);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::DragCopyCursor);
        QCOMPARE(transportado.count(), 1);
        QVERIFY(janela->isVisible());
        // The click leaves the keypad focused: Enter there is still "=".
        QCOMPARE(QApplication::focusWidget(), tecladoDe(janela));
    }

    void displayCabeTextoLongo_data()
    {
        QTest::addColumn<QTestEventList>("eventos");
        QTest::addColumn<QString>("texto");

        QTest::newRow("short") << digitado(QStringLiteral("5")) << "5";
        QTestEventList longo = digitado(QStringLiteral("123456789012345"));
        longo.addKeyClick(Qt::Key_F9);
        QTest::newRow("15 digits and sign") << longo << "-123456789012345";
        QTest::newRow("error message") << digitado(QStringLiteral("5/0=")) << Calculadora::ErroDivisaoPorZero;
    }
    void displayCabeTextoLongo()
    {
        // A long text is drawn smaller, not cut.
        QFETCH(QTestEventList, eventos);
        QFETCH(QString, texto);

        TfrmCalculadora* janela = abrir();
        eventos.simulate(tecladoDe(janela));
        auto* display = janela->findChild<TCalculadoraDisplay*>(QStringLiteral("dxCalcDisplay1"));
        QCOMPARE(display->text(), texto);
        QCOMPARE(display->focusPolicy(), Qt::NoFocus);
        QFont fonte = display->font();
        QCOMPARE(fonte.pixelSize(), 21);
        fonte.setPixelSize(display->tamanhoFonteMostrado());
        QVERIFY(QFontMetrics(fonte).horizontalAdvance(texto) <= display->contentsRect().width() - 7);
        if (texto.size() < 5)
            QCOMPARE(display->tamanhoFonteMostrado(), 21);
    }

    void tamanhoFixo()
    {
        TfrmCalculadora* janela = abrir();
        QCOMPARE(janela->size(), QSize(220, 223));
        QCOMPARE(janela->minimumSize(), janela->maximumSize());
    }

    // Over every window, not only over the main window (under a window
    // manager: tests/shell/tst_desktop).
    void acimaDeTodasAsJanelas()
    {
        TfrmCalculadora* janela = abrir();
        QVERIFY(janela->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(janela->windowType(), Qt::Dialog);
    }
};

QTEST_MAIN(TestFrmCalculadora)
#include "tst_frmcalculadora.moc"
