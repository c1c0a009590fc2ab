#pragma once

#include "core/Calculadora.h"

#include <QFrame>

#include <array>
#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;

// The calculator's keypad: memory keys, Backspace, CE and C, digits and
// operations, laid out like a desktop calculator's, with the memory sign
// above the memory keys. It takes the keyboard focus (its buttons do not),
// so typed keys reach it; Enter here is the "=" key, which is why the
// Enter-as-Tab component leaves this class alone.
class TCalculadoraTeclado : public QFrame
{
    Q_OBJECT

public:
    explicit TCalculadoraTeclado(QWidget* parent = nullptr);

    void setMemoriaOcupada(bool ocupada);
    QPushButton* botao(Calculadora::Tecla tecla) const;

    // The calculator key a typed key stands for: digits, "," or ".",
    // + - * / = %, Enter (=), Backspace, Delete (CE), C (C), F9 (sign),
    // @ (square root), R (reciprocal), Ctrl+L/R/M/P (MC, MR, MS, M+).
    static std::optional<Calculadora::Tecla> teclaDoEvento(const QKeyEvent& evento);
    // Presses the key the event stands for, as a click on its button would;
    // false when it stands for none.
    bool teclar(const QKeyEvent& evento);

signals:
    void teclaPressionada(Calculadora::Tecla tecla);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr int NumeroTeclas = static_cast<int>(Calculadora::Tecla::MemoriaSomar) + 1;

    // What a screen reader says of a key whose face is a sign; empty for a digit.
    static QString nomeAcessivel(Calculadora::Tecla tecla);
    void criarBotao(Calculadora::Tecla tecla, const QString& rotulo, const QRect& posicao, const QColor& cor);

    std::array<QPushButton*, NumeroTeclas> m_botoes {};
    QLabel* m_memoria = nullptr;
};
