#pragma once

#include <QDate>
#include <QSet>
#include <QString>

// The days the banks open, as the national bank calendar has them: no
// Saturday or Sunday, no national holiday in force on that date, no Carnival
// Monday and Tuesday, Good Friday or Corpus Christi (and, before 2000, no
// Holy Thursday), and none of the user's own local holidays. A plain value:
// it knows no clock.
class CalendarioBancario
{
public:
    // Why the banks are closed on `data`: "sábado", "domingo", "feriado
    // nacional (Natal)", "Carnaval", "feriado local", ...; empty on a
    // business day.
    QString semExpediente(const QDate& data) const;
    bool diaUtil(const QDate& data) const { return semExpediente(data).isEmpty(); }
    // The first business day after `data`, and the last one before it.
    QDate proximoDiaUtil(const QDate& data) const;
    QDate diaUtilAnterior(const QDate& data) const;

    // A local holiday of one year, and one of every year (day and month).
    void adicionarFeriadoLocal(const QDate& data);
    void adicionarFeriadoLocalAnual(int dia, int mes);
    bool temFeriadosLocais() const { return !m_locais.isEmpty() || !m_locaisAnuais.isEmpty(); }

    // Easter Sunday of a year of the Gregorian calendar.
    static QDate pascoa(int ano);

    // The calendar the rules use unless given another: the national one
    // until the program, once at start, sets the one with the user's local
    // holidays. Set it before any thread reads it; tests set their own.
    static const CalendarioBancario& atual();
    static void definirAtual(const CalendarioBancario& calendario);

private:
    QSet<QDate> m_locais;
    // Month * 100 + day.
    QSet<int> m_locaisAnuais;
};
