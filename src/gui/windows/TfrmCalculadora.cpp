#include "gui/windows/TfrmCalculadora.h"

#include "gui/windows/TCalculadoraDisplay.h"
#include "gui/windows/TCalculadoraTeclado.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {
QPointer<TfrmCalculadora> g_instancia;

QFont fonteVerdana(int pixels)
{
    QFont fonte;
    fonte.setFamilies({ QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans") });
    fonte.setPixelSize(pixels);
    return fonte;
}
} // namespace

TfrmCalculadora* TfrmCalculadora::Mostrar(
    QWidget* mainWindow, const QString& caption, double* calculadoraValor)
{
    if (!g_instancia) {
        g_instancia = new TfrmCalculadora(mainWindow, calculadoraValor);
        g_instancia->setWindowTitle(caption);
        g_instancia->m_calculadora.mostrarValor(calculadoraValor ? *calculadoraValor : 0.0);
        g_instancia->atualizar();
    }
    TfrmCalculadora* janela = g_instancia;
    if (janela->isVisible())
        janela->raise();
    janela->show();
    janela->activateWindow();
    return janela;
}

TfrmCalculadora* TfrmCalculadora::instancia()
{
    return g_instancia;
}

TfrmCalculadora::TfrmCalculadora(QWidget* mainWindow, double* calculadoraValor)
    // A dialog of the main window, and above the other programs' windows
    // too; a plain QWidget rather than a QDialog, so that Enter stays the
    // calculator's "=" key. Esc closes it, keeping its value, as a close by
    // its title bar does.
    : QWidget(mainWindow,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
    , m_calculadoraValor(calculadoraValor)
{
    setObjectName(QStringLiteral("frmCalculadora"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(220, 223);
    setFont(fonteVerdana(13));

    m_pnlFundo = new QFrame(this);
    m_pnlFundo->setObjectName(QStringLiteral("pnlFundo"));
    m_pnlFundo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_pnlFundo->setLineWidth(2);
    m_pnlFundo->setGeometry(rect());

    m_dxCalcDisplay1 = new TCalculadoraDisplay(m_pnlFundo);
    m_dxCalcDisplay1->setObjectName(QStringLiteral("dxCalcDisplay1"));
    m_dxCalcDisplay1->setGeometry(4, 6, 211, 33);
    m_dxCalcDisplay1->setAccessibleName(QStringLiteral("Visor"));

    m_dxCalculator1 = new TCalculadoraTeclado(m_pnlFundo);
    m_dxCalculator1->setObjectName(QStringLiteral("dxCalculator1"));
    m_dxCalculator1->setGeometry(4, 50, 212, 141);
    m_dxCalculator1->setAccessibleName(QStringLiteral("Teclado da calculadora"));
    m_dxCalculator1->setAccessibleDescription(
        QStringLiteral("Digite os números e as operações; Enter dá o resultado, C limpa tudo, Esc fecha"));
    connect(m_dxCalculator1, &TCalculadoraTeclado::teclaPressionada, this, &TfrmCalculadora::pressionar);

    m_Button1 = new QPushButton(QStringLiteral("Transportar"), m_pnlFundo);
    m_Button1->setObjectName(QStringLiteral("Button1"));
    m_Button1->setGeometry(5, 194, 211, 23);
    m_Button1->setFont(fonteVerdana(13));
    QPalette paleta = m_Button1->palette();
    paleta.setColor(QPalette::ButtonText, Qt::red);
    m_Button1->setPalette(paleta);
    // Reached by Tab, where Enter presses it; a click leaves the focus on the
    // keypad, so that Enter there stays "=".
    m_Button1->setFocusPolicy(Qt::TabFocus);
    m_Button1->setAutoDefault(true);
    m_Button1->setAccessibleDescription(
        QStringLiteral("Copia o resultado; clique depois no campo de valor que deve recebê-lo"));
    connect(m_Button1, &QPushButton::clicked, this, &TfrmCalculadora::Button1Click);

    m_dxCalculator1->setFocus();

    const QScreen* tela = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (tela)
        move(tela->availableGeometry().center() - rect().center());
}

TfrmCalculadora::~TfrmCalculadora()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

QString TfrmCalculadora::textoDisplay() const
{
    return m_dxCalcDisplay1->text();
}

void TfrmCalculadora::pressionar(Calculadora::Tecla tecla)
{
    m_calculadora.pressionar(tecla);
    atualizar();
}

void TfrmCalculadora::atualizar()
{
    m_dxCalcDisplay1->setText(m_calculadora.display());
    m_dxCalculator1->setMemoriaOcupada(m_calculadora.memoriaOcupada());
}

void TfrmCalculadora::Button1Click()
{
    QGuiApplication::clipboard()->setText(m_dxCalcDisplay1->text());
    QApplication::setOverrideCursor(Qt::DragCopyCursor);
    emit transportado();
}

void TfrmCalculadora::keyPressEvent(QKeyEvent* event)
{
    // Keys typed while the Transportar button has the focus.
    if (m_dxCalculator1->teclar(*event)) {
        event->accept();
    } else if (event->key() == Qt::Key_Escape
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        close();
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TfrmCalculadora::closeEvent(QCloseEvent* event)
{
    // The display read as a number; an error message is none, and the last
    // value stays.
    const std::optional<double> valor = Calculadora::lerNumero(m_dxCalcDisplay1->text());
    if (valor && m_calculadoraValor)
        *m_calculadoraValor = *valor;
    // Deletion waits for the event loop; a Mostrar before then makes a new
    // window.
    if (g_instancia == this)
        g_instancia = nullptr;
    // The keyboard goes back to the main window, to the field it was in.
    if (isActiveWindow() && parentWidget() && parentWidget()->isVisible())
        parentWidget()->window()->activateWindow();
    event->accept();
}
