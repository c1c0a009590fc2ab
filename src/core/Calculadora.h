#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The arithmetic of the calculator window, without widgets: a desktop
// calculator that evaluates left to right (2 + 3 × 4 = gives 20), repeats the
// last operation on a repeated "=", and shows a failed operation as a text in
// its display instead of a number. That text stays until a digit, the decimal
// comma, a clearing key or MR; the other keys leave it alone.
class Calculadora
{
public:
    enum class Tecla {
        Zero,
        Um,
        Dois,
        Tres,
        Quatro,
        Cinco,
        Seis,
        Sete,
        Oito,
        Nove,
        Virgula,
        Somar,
        Subtrair,
        Multiplicar,
        Dividir,
        Igual,
        Porcento,
        Raiz,
        Inverso,
        TrocarSinal,
        Retroceder,
        LimparEntrada,
        Limpar,
        MemoriaLimpar,
        MemoriaLer,
        MemoriaGuardar,
        MemoriaSomar
    };

    // More typed digits than this, or a longer result, would show digits a
    // double does not hold.
    static constexpr int MaxDigitos = 15;

    static const QString ErroDivisaoPorZero;
    static const QString ErroResultadoIndefinido;
    static const QString ErroEntradaInvalida;
    static const QString ErroEstouro;

    void pressionar(Tecla tecla);
    // Shows a value as a finished result (the window opens with the last
    // value): the next digit starts a new number. Clears any pending
    // operation and error.
    void mostrarValor(double valor);

    QString display() const { return m_texto; }
    bool emErro() const { return m_erro; }
    // The number on the display; 0 while an error is shown.
    double valor() const { return m_valor; }
    double memoria() const { return m_memoria; }
    bool memoriaOcupada() const { return m_memoria != 0.0; }

    // Shortest text of at most MaxDigitos significant digits, "," as the
    // decimal separator, no thousands separator: 1234.5 gives "1234,5".
    static QString formatarNumero(double valor);
    // Reads what formatarNumero writes (and a number being typed, "12,");
    // nothing for any other text, such as an error message.
    static std::optional<double> lerNumero(const QString& texto);
    // The key a typed character stands for: digits, "," or ".", + - * / =
    // and %.
    static std::optional<Tecla> teclaDoCaractere(QChar caractere);

private:
    enum class Operador { Nenhum, Somar, Subtrair, Multiplicar, Dividir };

    void digito(int digito);
    void virgula();
    void operador(Operador op);
    void igual();
    void porcento();
    void raiz();
    void inverso();
    void trocarSinal();
    void retroceder();
    void limparEntrada();
    void limparTudo();
    void memoriaLer();
    void memoriaGuardar();
    void memoriaSomar();

    // A value the user did not type (a result, the memory, a unary key):
    // shown rounded, kept whole.
    void mostrarResultado(double valor);
    void mostrarErro(const QString& mensagem);
    // Starts typing a new number unless one is being typed.
    void comecarDigitacao();
    std::optional<double> calcular(double a, Operador op, double b);

    QString m_texto = QStringLiteral("0");
    double m_valor = 0.0;
    // The display holds characters typed so far, not a finished value.
    bool m_digitando = false;
    // Since the last binary operator a second operand was given (typed,
    // recalled or made by a unary key). Without it a second operator only
    // replaces the first.
    bool m_operandoNovo = false;
    Operador m_operador = Operador::Nenhum;
    double m_acumulador = 0.0;
    Operador m_ultimoOperador = Operador::Nenhum;
    double m_ultimoOperando = 0.0;
    bool m_erro = false;
    double m_memoria = 0.0;
};
