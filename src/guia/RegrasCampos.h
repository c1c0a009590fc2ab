#pragma once

#include "core/Money.h"
#include "guia/CodigoBarras.h"

#include <QString>

#include <optional>

// The rules of the slip's typed fields, one place for the entry page's
// fields and for the commands that read the same fields as text.

// Fields 6, 9 and 10: amounts of whole centavos, never negative, written
// the Brazilian way.
namespace Valor {

constexpr int kMaxDecimais = 2;
// Whole digits an amount may have: those of the largest amount a slip can
// carry (kMaiorTotalCodigoBarras), so that a field never holds more.
constexpr int kMaxDigitosInteiros = kDigitosValorCodigoBarras - kMaxDecimais;

// The largest amount a field holds, as shown: 999.999.999,99.
QString maiorValor();

// A zero amount shows as an empty field, and an empty field is not filled.
bool preenchido(Money valor);
// The text while the field is being edited: no thousands separators, two
// decimals; empty for zero.
QString textoEdicao(Money valor);
// The text shown and printed: the money pattern; empty for zero.
QString textoExibicao(Money valor);

// What a field being edited takes, typed or pasted: its edit form as it
// stands (empty, or part of an amount being typed, "12," included) as it
// is, or an amount in the shown form rewritten into the edit form. Nothing
// for anything else, a negative amount, a fraction of a centavo or an
// amount beyond the limit among them.
std::optional<QString> textoEditavel(const QString& texto);
// The amount a field's edit text stands for; zero for an empty field and a
// lone comma.
Money valorEmEdicao(const QString& texto);

// An amount as a user may carry it into a field: the edit form, the shown
// form, or a longer calculator result rounded to whole centavos as the field
// shows it. Nothing for text that is not an amount, a negative amount and an
// amount beyond the limit.
std::optional<Money> lerTransportado(const QString& texto);
// A number in one of those forms (or with an exponent, as the calculator
// writes large results) that is too large for a field: the user is told,
// while other text is dropped unseen.
bool grandeDemais(const QString& texto);

// An amount typed as text for a command: 1.234,56 or 1234,56, at most two
// decimals and kMaxDigitosInteiros whole digits. Empty text is zero. Nothing,
// with the reason in `mensagem`, for anything else; `nome` names the field
// in it.
std::optional<Money> lerDigitado(const QString& texto, const QString& nome, QString* mensagem);

} // namespace Valor

// Field 1: name or company name, address and telephone, in lines. The
// register keeps the lines separated by CR LF; an editor shows them as lines
// separated by LF.
namespace TextoContribuinte {

// Most characters the stored text may have, a line break counting as its
// two characters CR LF.
constexpr int kTamanho = 200;

// The field's own name, as messages give it.
QString nomeCampo();
QString paraArmazenar(const QString& textoEditor);
// CR LF, and a lone CR or LF, become the editor's line break.
QString paraEditor(const QString& textoArmazenado);
// The length of an editor's text once stored.
int tamanhoArmazenado(const QString& textoEditor);
// A character the register can keep in the text.
bool aceita(QChar c);
// The text as typed for a command (lines separated by CR LF, CR or LF) as
// the register stores it; nothing, with the reason in `mensagem`, when it
// holds a character the register cannot keep or is too long.
std::optional<QString> ler(const QString& texto, QString* mensagem);

} // namespace TextoContribuinte

// Field 4 as typed for a command: MM/AAAA, or the digits alone, as the
// period field takes them; the digits the field would hold.
QString DigitosCompetencia(const QString& texto);

// Field 5 as typed for a command: the identifier's digits without the dots,
// slash, hyphen and blanks of its pattern.
QString IdentificadorSemPontuacao(const QString& texto);
// The identifier laid into its kind's pattern: "1" CNPJ, "2" NIT, "3" CEI by
// the first character of TP_MAT; empty for any other kind. Missing digits
// are blanks, digits beyond the pattern are appended; cut to 20, the
// register's display field.
QString FormatarIdEstab(const QString& idEstab, const QString& tpMat);
