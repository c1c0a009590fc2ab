#include "core/Calculadora.h"

#include <QLocale>

#include <cmath>

const QString Calculadora::ErroDivisaoPorZero = QStringLiteral("Não é possível dividir por zero");
const QString Calculadora::ErroResultadoIndefinido = QStringLiteral("Resultado indefinido");
const QString Calculadora::ErroEntradaInvalida = QStringLiteral("Entrada inválida");
const QString Calculadora::ErroEstouro = QStringLiteral("Estouro");

namespace {
int contarDigitos(const QString& texto)
{
    int digitos = 0;
    for (const QChar c : texto) {
        if (c.isDigit())
            ++digitos;
    }
    return digitos;
}
} // namespace

void Calculadora::pressionar(Tecla tecla)
{
    switch (tecla) {
    case Tecla::Zero:
    case Tecla::Um:
    case Tecla::Dois:
    case Tecla::Tres:
    case Tecla::Quatro:
    case Tecla::Cinco:
    case Tecla::Seis:
    case Tecla::Sete:
    case Tecla::Oito:
    case Tecla::Nove:
        digito(static_cast<int>(tecla) - static_cast<int>(Tecla::Zero));
        break;
    case Tecla::Virgula:
        virgula();
        break;
    case Tecla::Somar:
        operador(Operador::Somar);
        break;
    case Tecla::Subtrair:
        operador(Operador::Subtrair);
        break;
    case Tecla::Multiplicar:
        operador(Operador::Multiplicar);
        break;
    case Tecla::Dividir:
        operador(Operador::Dividir);
        break;
    case Tecla::Igual:
        igual();
        break;
    case Tecla::Porcento:
        porcento();
        break;
    case Tecla::Raiz:
        raiz();
        break;
    case Tecla::Inverso:
        inverso();
        break;
    case Tecla::TrocarSinal:
        trocarSinal();
        break;
    case Tecla::Retroceder:
        retroceder();
        break;
    case Tecla::LimparEntrada:
        limparEntrada();
        break;
    case Tecla::Limpar:
        limparTudo();
        break;
    case Tecla::MemoriaLimpar:
        m_memoria = 0.0;
        break;
    case Tecla::MemoriaLer:
        memoriaLer();
        break;
    case Tecla::MemoriaGuardar:
        memoriaGuardar();
        break;
    case Tecla::MemoriaSomar:
        memoriaSomar();
        break;
    }
}

void Calculadora::mostrarValor(double valor)
{
    limparTudo();
    mostrarResultado(valor);
}

QString Calculadora::formatarNumero(double valor)
{
    if (valor == 0.0 || !std::isfinite(valor))
        return QStringLiteral("0");
    QString texto = QString::number(valor, 'g', MaxDigitos);
    // Qt writes at least two exponent digits ("1e-05"); a calculator shows
    // the exponent as it is.
    const int e = texto.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        int primeiro = e + 2;
        while (primeiro < texto.size() - 1 && texto.at(primeiro) == QLatin1Char('0'))
            texto.remove(primeiro, 1);
    }
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

std::optional<double> Calculadora::lerNumero(const QString& texto)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty() || limpo.contains(QLatin1Char('.')))
        return std::nullopt;
    for (const QChar c : limpo) {
        // The C locale would also take "inf" and "nan".
        if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('-') && c != QLatin1Char('+')
            && c != QLatin1Char('e'))
            return std::nullopt;
    }
    QString c = limpo;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor == 0.0 ? 0.0 : valor;
}

std::optional<Calculadora::Tecla> Calculadora::teclaDoCaractere(QChar caractere)
{
    if (caractere >= QLatin1Char('0') && caractere <= QLatin1Char('9'))
        return static_cast<Tecla>(static_cast<int>(Tecla::Zero) + (caractere.unicode() - '0'));
    switch (caractere.unicode()) {
    case ',':
    case '.':
        return Tecla::Virgula;
    case '+':
        return Tecla::Somar;
    case '-':
        return Tecla::Subtrair;
    case '*':
        return Tecla::Multiplicar;
    case '/':
        return Tecla::Dividir;
    case '=':
        return Tecla::Igual;
    case '%':
        return Tecla::Porcento;
    default:
        return std::nullopt;
    }
}

void Calculadora::comecarDigitacao()
{
    if (m_erro)
        limparTudo();
    if (!m_digitando) {
        m_texto = QStringLiteral("0");
        m_valor = 0.0;
        m_digitando = true;
    }
    m_operandoNovo = true;
}

void Calculadora::digito(int digito)
{
    comecarDigitacao();
    const QChar c(QLatin1Char(static_cast<char>('0' + digito)));
    if (m_texto == QLatin1String("0"))
        m_texto = c;
    else if (m_texto == QLatin1String("-0"))
        m_texto = QStringLiteral("-") + c;
    else if (contarDigitos(m_texto) < MaxDigitos)
        m_texto += c;
    m_valor = lerNumero(m_texto).value_or(0.0);
}

void Calculadora::virgula()
{
    comecarDigitacao();
    if (!m_texto.contains(QLatin1Char(',')) && contarDigitos(m_texto) < MaxDigitos)
        m_texto += QLatin1Char(',');
}

void Calculadora::operador(Operador op)
{
    if (m_erro)
        return;
    if (m_operador == Operador::Nenhum) {
        m_acumulador = m_valor;
    } else if (m_operandoNovo) {
        const std::optional<double> resultado = calcular(m_acumulador, m_operador, m_valor);
        if (!resultado)
            return;
        mostrarResultado(*resultado);
        if (m_erro)
            return;
        m_acumulador = m_valor;
    }
    m_operador = op;
    m_operandoNovo = false;
    m_digitando = false;
}

void Calculadora::igual()
{
    if (m_erro)
        return;
    double a = m_acumulador;
    if (m_operador != Operador::Nenhum) {
        // "2 + =" takes the shown 2 as the second operand, as desktop
        // calculators do.
        m_ultimoOperador = m_operador;
        m_ultimoOperando = m_valor;
        m_operador = Operador::Nenhum;
    } else if (m_ultimoOperador != Operador::Nenhum) {
        a = m_valor;
    } else {
        mostrarResultado(m_valor);
        return;
    }
    const std::optional<double> resultado = calcular(a, m_ultimoOperador, m_ultimoOperando);
    if (resultado)
        mostrarResultado(*resultado);
    m_operandoNovo = false;
}

void Calculadora::porcento()
{
    if (m_erro)
        return;
    // A percentage of the first operand when adding or subtracting
    // (200 + 10 % is 200 + 20); a plain fraction otherwise (200 × 10 % is
    // 200 × 0,1).
    if (m_operador == Operador::Somar || m_operador == Operador::Subtrair)
        mostrarResultado(m_acumulador * m_valor / 100.0);
    else
        mostrarResultado(m_valor / 100.0);
    m_operandoNovo = true;
}

void Calculadora::raiz()
{
    if (m_erro)
        return;
    if (m_valor < 0.0) {
        mostrarErro(ErroEntradaInvalida);
        return;
    }
    mostrarResultado(std::sqrt(m_valor));
    m_operandoNovo = true;
}

void Calculadora::inverso()
{
    if (m_erro)
        return;
    if (m_valor == 0.0) {
        mostrarErro(ErroDivisaoPorZero);
        return;
    }
    mostrarResultado(1.0 / m_valor);
    m_operandoNovo = true;
}

void Calculadora::trocarSinal()
{
    if (m_erro)
        return;
    if (m_digitando) {
        // The typed characters stay as they are ("12," stays "-12,").
        if (m_texto.startsWith(QLatin1Char('-')))
            m_texto.remove(0, 1);
        else if (m_texto != QLatin1String("0"))
            m_texto.prepend(QLatin1Char('-'));
        m_valor = lerNumero(m_texto).value_or(0.0);
        return;
    }
    mostrarResultado(-m_valor);
    m_operandoNovo = true;
}

void Calculadora::retroceder()
{
    if (m_erro) {
        limparTudo();
        return;
    }
    // A result is not undone digit by digit.
    if (!m_digitando)
        return;
    m_texto.chop(1);
    if (m_texto.isEmpty() || m_texto == QLatin1String("-") || m_texto == QLatin1String("-0"))
        m_texto = QStringLiteral("0");
    m_valor = lerNumero(m_texto).value_or(0.0);
}

void Calculadora::limparEntrada()
{
    if (m_erro) {
        limparTudo();
        return;
    }
    m_texto = QStringLiteral("0");
    m_valor = 0.0;
    m_digitando = true;
    m_operandoNovo = true;
}

void Calculadora::limparTudo()
{
    m_texto = QStringLiteral("0");
    m_valor = 0.0;
    m_digitando = false;
    m_operandoNovo = false;
    m_operador = Operador::Nenhum;
    m_acumulador = 0.0;
    m_ultimoOperador = Operador::Nenhum;
    m_ultimoOperando = 0.0;
    m_erro = false;
}

void Calculadora::memoriaLer()
{
    if (m_erro)
        limparTudo();
    mostrarResultado(m_memoria);
    m_operandoNovo = true;
}

void Calculadora::memoriaGuardar()
{
    if (m_erro)
        return;
    m_memoria = m_valor;
    m_digitando = false;
}

void Calculadora::memoriaSomar()
{
    if (m_erro)
        return;
    // Kept as the display would show it, so that MR gives back what M+ summed.
    const std::optional<double> soma = lerNumero(formatarNumero(m_memoria + m_valor));
    if (!soma) {
        mostrarErro(ErroEstouro);
        return;
    }
    m_memoria = *soma;
    m_digitando = false;
}

void Calculadora::mostrarResultado(double valor)
{
    if (!std::isfinite(valor)) {
        mostrarErro(ErroEstouro);
        return;
    }
    // What is shown is what counts: 0,1 + 0,2 − 0,3 is 0, not a remainder
    // of binary fractions.
    const QString texto = formatarNumero(valor);
    const std::optional<double> mostrado = lerNumero(texto);
    // Near the largest double the rounded text can lie beyond it.
    if (!mostrado) {
        mostrarErro(ErroEstouro);
        return;
    }
    m_texto = texto;
    m_valor = *mostrado;
    m_digitando = false;
}

void Calculadora::mostrarErro(const QString& mensagem)
{
    limparTudo();
    m_texto = mensagem;
    m_erro = true;
}

std::optional<double> Calculadora::calcular(double a, Operador op, double b)
{
    switch (op) {
    case Operador::Somar:
        return a + b;
    case Operador::Subtrair:
        return a - b;
    case Operador::Multiplicar:
        return a * b;
    case Operador::Dividir:
        if (b == 0.0) {
            mostrarErro(a == 0.0 ? ErroResultadoIndefinido : ErroDivisaoPorZero);
            return std::nullopt;
        }
        return a / b;
    case Operador::Nenhum:
        break;
    }
    return b;
}
