#pragma once

#include "core/Calculadora.h"

#include <QWidget>

class QFrame;
class QPushButton;
class TCalculadoraDisplay;
class TCalculadoraTeclado;

// The calculator window: a small fixed dialog over every window that
// works out an amount and hands it on through the clipboard ("Transportar").
// At most one exists; closing it destroys it and leaves its value with the
// main window, where the next one starts from.
class TfrmCalculadora : public QWidget
{
    Q_OBJECT

public:
    // Creates the window over mainWindow, captioned caption and showing
    // *calculadoraValor, or brings the existing one forward as it is. On
    // close *calculadoraValor takes the displayed number; an error shown
    // then leaves it unchanged. calculadoraValor must outlive the window
    // (the main window owns both).
    static TfrmCalculadora* Mostrar(QWidget* mainWindow, const QString& caption, double* calculadoraValor);
    // The open window, or nullptr.
    static TfrmCalculadora* instancia();

    ~TfrmCalculadora() override;

    QString textoDisplay() const;

signals:
    // The display's text is on the clipboard and the drag pointer is set:
    // the next click into a value field takes the amount.
    void transportado();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TfrmCalculadora(QWidget* mainWindow, double* calculadoraValor);

    void pressionar(Calculadora::Tecla tecla);
    void atualizar();
    void Button1Click();

    Calculadora m_calculadora;
    double* m_calculadoraValor;
    QFrame* m_pnlFundo = nullptr;
    TCalculadoraDisplay* m_dxCalcDisplay1 = nullptr;
    TCalculadoraTeclado* m_dxCalculator1 = nullptr;
    QPushButton* m_Button1 = nullptr;
};
