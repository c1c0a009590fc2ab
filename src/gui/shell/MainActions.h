#pragma once

#include "cadastro/RegisterOperations.h"

#include <QString>

class QAction;
class QToolBar;
class QWidget;

// The window's commands, each with its hint and picture, and the three
// toolbars that carry them in their fixed order. The window connects them;
// the page headers take the toolbars.
struct MainActions
{
    QAction* actInserir = nullptr;
    QAction* actExcluir = nullptr;
    QAction* actImprimir = nullptr;
    // The preview's slip as a PDF: saved, or handed to the mail program,
    // which shows only where the desktop offers one.
    QAction* actSalvarPdf = nullptr;
    QAction* actEnviarEmail = nullptr;
    QAction* actSair = nullptr;
    QAction* actEditar = nullptr;
    QAction* actSelecionar = nullptr;
    QAction* actPost = nullptr;
    QAction* actCancel = nullptr;
    QAction* actSobre = nullptr;
    QAction* actLgPagina = nullptr;
    QAction* actPg100 = nullptr;
    QAction* actGerar = nullptr;
    QAction* actVoltar = nullptr;
    QAction* actRetrair = nullptr;
    QAction* actExpandir = nullptr;
    QAction* actCalculadora = nullptr;

    QToolBar* tbrGPS = nullptr;
    QToolBar* tbrGrid = nullptr;
    QToolBar* toolBar1 = nullptr;

    // Makes them all as children of the window, each with its key (Ctrl+P,
    // Ctrl+S, Ctrl+Q, F1, Alt and a letter of its text; F4 the calculator),
    // which works while its button is on the page shown; F4 anywhere in it.
    void create(QWidget* window);
    // Enables the register's actions as the register allows them now.
    void applyAvailability(const RegisterOperations::Disponibilidade& d);
    // Imprimir as a printer allows it: without one it is off, and its hint
    // says why and what to do instead.
    void setPrinterAvailable(bool available);
    static QString hintImprimirSemImpressora();
};
