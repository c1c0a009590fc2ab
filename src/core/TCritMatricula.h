#pragma once

#include <QObject>
#include <QString>

// Identifier kinds. The identifier field stores the ordinal: keep the order.
enum class TTipo { CNPJ, CEI, CPF, NIT, DEBCAD, MOD11, COMPROT };

// Checks an identifier number by its kind. Each check returns whether the
// number is acceptable and leaves the reason in Mensagem() when it is not;
// Mensagem() is empty exactly when the last check passed. Nothing is shown
// and nothing is thrown.
class TCritMatricula : public QObject
{
    Q_OBJECT

public:
    explicit TCritMatricula(QObject* owner = nullptr);

    bool ValidaCNPJ(const QString& text);
    bool ValidaCPF(const QString& text);
    bool ValidaCEI(const QString& text);
    bool ValidaNIT(const QString& text);
    bool ValidaDEBCAD(const QString& text);
    bool ValidaModulo11(const QString& text);
    bool ValidaCOMPROT(const QString& text);
    // The check that belongs to the kind.
    bool Valida(TTipo tipo, const QString& text);

    QString Mensagem() const { return m_mensagem; }

    // Check digits of a base of decimal digits. An empty result means the base
    // could not be read (a character that is not a decimal digit, or a length
    // the weights do not cover).
    static QString CalculaDVCNPJ(const QString& base); // 12 digits -> 2
    static QString CalculaDVCPF(const QString& base); // 9 digits -> 2
    static QString CalculaDVCEI(const QString& base); // 11 digits -> 1
    static QString CalculaDVNIT(const QString& base); // 10 digits (trimmed) -> 1
    static QString CalculaDVModulo11(const QString& base); // any digits, also none -> 1
    static QString CalculaDVCOMPROT(const QString& base); // 15 digits -> 2
    static QString DigitoCOMPROT(const QString& digits); // any digits -> 1

private:
    bool finish(const QString& mensagem);

    QString m_mensagem;
};
