#include "gui/windows/TCalculadoraTeclado.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using Tecla = Calculadora::Tecla;

namespace {
const QColor Azul(0x00, 0x00, 0xA0);
const QColor Vermelho(0xC0, 0x00, 0x00);

// Column and row of the 5 × 4 block of digits and operations.
QRect celula(int coluna, int linha)
{
    constexpr int X0 = 42;
    constexpr int Y0 = 32;
    constexpr int Largura = 30;
    constexpr int Altura = 23;
    constexpr int Passo = 4;
    return QRect(X0 + coluna * (Largura + Passo), Y0 + linha * (Altura + Passo), Largura, Altura);
}

QRect celulaMemoria(int linha)
{
    return QRect(5, 32 + linha * 27, 30, 23);
}
} // namespace

TCalculadoraTeclado::TCalculadoraTeclado(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    QFont fonte;
    fonte.setFamilies({ QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans") });
    fonte.setPixelSize(12);
    setFont(fonte);

    m_memoria = new QLabel(this);
    m_memoria->setObjectName(QStringLiteral("lblMemoria"));
    m_memoria->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_memoria->setAlignment(Qt::AlignCenter);
    m_memoria->setGeometry(5, 5, 30, 23);

    criarBotao(Tecla::Retroceder, QStringLiteral("←"), QRect(42, 5, 52, 23), Vermelho);
    criarBotao(Tecla::LimparEntrada, QStringLiteral("CE"), QRect(98, 5, 53, 23), Vermelho);
    criarBotao(Tecla::Limpar, QStringLiteral("C"), QRect(155, 5, 53, 23), Vermelho);

    criarBotao(Tecla::MemoriaLimpar, QStringLiteral("MC"), celulaMemoria(0), Vermelho);
    criarBotao(Tecla::MemoriaLer, QStringLiteral("MR"), celulaMemoria(1), Vermelho);
    criarBotao(Tecla::MemoriaGuardar, QStringLiteral("MS"), celulaMemoria(2), Vermelho);
    criarBotao(Tecla::MemoriaSomar, QStringLiteral("M+"), celulaMemoria(3), Vermelho);

    for (int d = 1; d <= 9; ++d) {
        const auto tecla = static_cast<Tecla>(static_cast<int>(Tecla::Zero) + d);
        criarBotao(tecla, QString::number(d), celula((d - 1) % 3, 2 - (d - 1) / 3), Azul);
    }
    criarBotao(Tecla::Zero, QStringLiteral("0"), celula(0, 3), Azul);
    criarBotao(Tecla::TrocarSinal, QStringLiteral("±"), celula(1, 3), Azul);
    criarBotao(Tecla::Virgula, QStringLiteral(","), celula(2, 3), Azul);

    criarBotao(Tecla::Dividir, QStringLiteral("÷"), celula(3, 0), Vermelho);
    criarBotao(Tecla::Multiplicar, QStringLiteral("×"), celula(3, 1), Vermelho);
    criarBotao(Tecla::Subtrair, QStringLiteral("−"), celula(3, 2), Vermelho);
    criarBotao(Tecla::Somar, QStringLiteral("+"), celula(3, 3), Vermelho);

    criarBotao(Tecla::Raiz, QStringLiteral("√"), celula(4, 0), Azul);
    criarBotao(Tecla::Porcento, QStringLiteral("%"), celula(4, 1), Azul);
    criarBotao(Tecla::Inverso, QStringLiteral("1/x"), celula(4, 2), Azul);
    criarBotao(Tecla::Igual, QStringLiteral("="), celula(4, 3), Vermelho);
}

void TCalculadoraTeclado::criarBotao(
    Tecla tecla, const QString& rotulo, const QRect& posicao, const QColor& cor)
{
    auto* botao = new QPushButton(rotulo, this);
    // The keypad keeps the focus, so that typing and Enter keep reaching it.
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setAutoDefault(false);
    botao->setGeometry(posicao);
    QPalette paleta = botao->palette();
    paleta.setColor(QPalette::ButtonText, cor);
    botao->setPalette(paleta);
    connect(botao, &QPushButton::clicked, this, [this, tecla] {
        setFocus(Qt::MouseFocusReason);
        emit teclaPressionada(tecla);
    });
    m_botoes[static_cast<std::size_t>(tecla)] = botao;
    const QString nome = nomeAcessivel(tecla);
    if (!nome.isEmpty())
        botao->setAccessibleName(nome);
}

QString TCalculadoraTeclado::nomeAcessivel(Tecla tecla)
{
    // The keys' signs as words; the digits say themselves.
    switch (tecla) {
    case Tecla::Virgula:
        return QStringLiteral("Vírgula");
    case Tecla::Somar:
        return QStringLiteral("Mais");
    case Tecla::Subtrair:
        return QStringLiteral("Menos");
    case Tecla::Multiplicar:
        return QStringLiteral("Vezes");
    case Tecla::Dividir:
        return QStringLiteral("Dividido por");
    case Tecla::Igual:
        return QStringLiteral("Igual");
    case Tecla::Porcento:
        return QStringLiteral("Por cento");
    case Tecla::Raiz:
        return QStringLiteral("Raiz quadrada");
    case Tecla::Inverso:
        return QStringLiteral("Inverso");
    case Tecla::TrocarSinal:
        return QStringLiteral("Trocar o sinal");
    case Tecla::Retroceder:
        return QStringLiteral("Apagar o último dígito");
    case Tecla::LimparEntrada:
        return QStringLiteral("Limpar o número");
    case Tecla::Limpar:
        return QStringLiteral("Limpar tudo");
    case Tecla::MemoriaLimpar:
        return QStringLiteral("Limpar a memória");
    case Tecla::MemoriaLer:
        return QStringLiteral("Ler a memória");
    case Tecla::MemoriaGuardar:
        return QStringLiteral("Guardar na memória");
    case Tecla::MemoriaSomar:
        return QStringLiteral("Somar à memória");
    default:
        return QString();
    }
}

void TCalculadoraTeclado::setMemoriaOcupada(bool ocupada)
{
    m_memoria->setText(ocupada ? QStringLiteral("M") : QString());
}

QPushButton* TCalculadoraTeclado::botao(Tecla tecla) const
{
    return m_botoes[static_cast<std::size_t>(tecla)];
}

std::optional<Tecla> TCalculadoraTeclado::teclaDoEvento(const QKeyEvent& evento)
{
    const Qt::KeyboardModifiers modificadores = evento.modifiers() & ~Qt::KeypadModifier;
    if (modificadores == Qt::ControlModifier) {
        switch (evento.key()) {
        case Qt::Key_L:
            return Tecla::MemoriaLimpar;
        case Qt::Key_R:
            return Tecla::MemoriaLer;
        case Qt::Key_M:
            return Tecla::MemoriaGuardar;
        case Qt::Key_P:
            return Tecla::MemoriaSomar;
        default:
            return std::nullopt;
        }
    }
    if (modificadores & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (evento.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Tecla::Igual;
    case Qt::Key_Backspace:
        return Tecla::Retroceder;
    case Qt::Key_Delete:
        return Tecla::LimparEntrada;
    // The letter on the key's face: Esc closes the window.
    case Qt::Key_C:
        return Tecla::Limpar;
    case Qt::Key_F9:
        return Tecla::TrocarSinal;
    case Qt::Key_At:
        return Tecla::Raiz;
    case Qt::Key_R:
        return Tecla::Inverso;
    default:
        break;
    }
    const QString texto = evento.text();
    if (texto.size() != 1)
        return std::nullopt;
    return Calculadora::teclaDoCaractere(texto.at(0));
}

bool TCalculadoraTeclado::teclar(const QKeyEvent& evento)
{
    const std::optional<Tecla> tecla = teclaDoEvento(evento);
    if (!tecla)
        return false;
    // Shows the key going down, as a click would.
    QPushButton* b = botao(*tecla);
    b->setDown(true);
    QTimer::singleShot(100, b, [b] { b->setDown(false); });
    emit teclaPressionada(*tecla);
    return true;
}

void TCalculadoraTeclado::keyPressEvent(QKeyEvent* event)
{
    if (teclar(*event))
        event->accept();
    else
        QFrame::keyPressEvent(event);
}
