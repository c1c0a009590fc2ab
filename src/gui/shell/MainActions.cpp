#include "gui/shell/MainActions.h"

#include "gui/shell/GuiaPdf.h"
#include "gui/shell/Pictures.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace {

const QString kHintImprimir = QStringLiteral("Imprimir a GPS");

// The hint as a tooltip shows it, with the action's key, and a screen
// reader says it, on the action and on every toolbar button that carries it.
void setHint(QAction* action, const QString& hint)
{
    action->setProperty("hint", hint);
    QString tip = hint;
    tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!action->shortcut().isEmpty())
        tip = QStringLiteral("%1 (%2)").arg(tip, action->shortcut().toString(QKeySequence::NativeText));
    action->setToolTip(tip);
    const QList<QObject*> carriers = action->associatedObjects();
    for (QObject* carrier : carriers) {
        // The button shows only a picture: a screen reader says its hint.
        if (auto* button = qobject_cast<QToolButton*>(carrier))
            button->setAccessibleName(hint.simplified());
    }
}

QAction* makeAction(QWidget* window, const char* name, const QString& hint, int picture)
{
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    setHint(action, hint);
    if (picture >= 0)
        action->setIcon(Pictures::imlMain(picture));
    return action;
}

// The action's key: the desktop's usual one where there is one, else Alt and
// the letter marked in its text. The buttons show pictures only, so the
// tooltip names the key after the hint, and a screen reader hears it.
void setKey(QAction* action, const QString& text, const QKeySequence& key = QKeySequence())
{
    action->setText(text);
    action->setShortcut(key.isEmpty() ? QKeySequence::mnemonic(text) : key);
    setHint(action, action->property("hint").toString());
}

// nullptr marks an empty gap, a separator action a drawn divider.
QToolBar* makeToolbar(QWidget* window, const char* name, const QList<QAction*>& actions)
{
    auto* bar = new QToolBar(window);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setStyleSheet(QStringLiteral(
        "QToolBar { border: none; spacing: 0px; padding: 0px; background: rgb(10, 90, 161); }"
        "QToolBar::separator { background: rgba(255, 255, 255, 110); width: 1px; margin: 6px 3px; }"
        "QToolButton { border: 1px solid transparent; border-radius: 3px; background: transparent; }"
        "QToolButton:hover { border-color: rgba(255, 255, 255, 150); background: rgba(255, 255, 255, 40); }"
        "QToolButton:pressed { background: rgba(0, 0, 0, 60); }"));
    for (QAction* action : actions) {
        if (!action) {
            auto* gap = new QWidget(bar);
            gap->setFixedWidth(8);
            bar->addWidget(gap);
        } else if (action->isSeparator()) {
            bar->addSeparator();
        } else {
            bar->addAction(action);
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                button->setFixedSize(31, 33);
                button->setObjectName(QStringLiteral("btn_") + action->objectName());
                // The button shows only a picture: a screen reader says its hint,
                // and its key.
                button->setAccessibleName(action->property("hint").toString().simplified());
                if (!action->shortcut().isEmpty())
                    button->setAccessibleDescription(
                        QStringLiteral("Tecla de atalho: %1")
                            .arg(action->shortcut().toString(QKeySequence::NativeText)));
            }
        }
    }
    return bar;
}

} // namespace

void MainActions::create(QWidget* window)
{
    actInserir = makeAction(window, "actInserir", QStringLiteral("Inserir um\r\nnovo Item"), 0);
    actExcluir = makeAction(window, "actExcluir", QStringLiteral("Excluir o item \r\nselecionado"), 1);
    actImprimir = makeAction(window, "actImprimir", kHintImprimir, 2);
    actSalvarPdf = makeAction(window, "actSalvarPdf", QStringLiteral("Salvar a GPS em arquivo PDF"), 17);
    actEnviarEmail
        = makeAction(window, "actEnviarEmail", QStringLiteral("Enviar a GPS em PDF por e-mail"), 18);
    actEnviarEmail->setVisible(GuiaPdf::emailDisponivel());
    actSair = makeAction(window, "actSair", QStringLiteral("Sair do Programa"), 4);
    actEditar = makeAction(window, "actEditar", QStringLiteral("Completar os dados\r\npara a Impressão"), 3);
    actSelecionar = makeAction(window, "actSelecionar", QStringLiteral("Selecionar \r\noutro Item"), 5);
    actPost = makeAction(window, "actPost", QStringLiteral("Confirma as alterações"), -1);
    actCancel = makeAction(window, "actCancel", QStringLiteral("Desfaz as alterações"), -1);
    actSobre = makeAction(window, "actSobre", QStringLiteral("Sobre o GPS..."), 9);
    actLgPagina = makeAction(window, "actLgPagina", QStringLiteral("Exibir na largura \r\nda Página"), 12);
    actPg100 = makeAction(window, "actPg100", QStringLiteral("Exibir em tamanho \r\nOriginal"), 11);
    actGerar = makeAction(window, "actGerar", QStringLiteral("Gerar a GPS"), 10);
    actVoltar = makeAction(window, "actVoltar", QStringLiteral("Voltar ao Preenchimento"), 3);
    actRetrair = makeAction(window, "actRetrair", QStringLiteral("Retrair Grupo"), 14);
    actExpandir = makeAction(window, "actExpandir", QStringLiteral("Expandir Grupo"), 15);
    actCalculadora = makeAction(window, "actCalculadora", QStringLiteral("Calculadora"), 16);

    // A key works while its button is on the page shown; the calculator's
    // anywhere in the window.
    setKey(actInserir, QStringLiteral("&Inserir"));
    setKey(actExcluir, QStringLiteral("E&xcluir"));
    setKey(actEditar, QStringLiteral("&Editar"));
    setKey(actRetrair, QStringLiteral("&Retrair"));
    setKey(actExpandir, QStringLiteral("Ex&pandir"));
    setKey(actGerar, QStringLiteral("&Gerar"));
    setKey(actSelecionar, QStringLiteral("&Selecionar"));
    setKey(actVoltar, QStringLiteral("&Voltar"));
    setKey(actLgPagina, QStringLiteral("&Largura da página"));
    setKey(actPg100, QStringLiteral("Tamanho &original"));
    setKey(actImprimir, QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P));
    setKey(actSalvarPdf, QStringLiteral("Salvar PDF"), QKeySequence(Qt::CTRL | Qt::Key_S));
    setKey(actEnviarEmail, QStringLiteral("Enviar por e-&mail"));
    setKey(actSobre, QStringLiteral("Sobre"), QKeySequence(Qt::Key_F1));
    setKey(actSair, QStringLiteral("Sair"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    setKey(actCalculadora, QStringLiteral("Calculadora"), QKeySequence(Qt::Key_F4));
    actCalculadora->setShortcutContext(Qt::WindowShortcut);
    window->addAction(actCalculadora);

    const auto divider = [window] {
        auto* separator = new QAction(window);
        separator->setSeparator(true);
        return separator;
    };
    QAction* const gap = nullptr;
    tbrGPS = makeToolbar(window, "tbrGPS",
        { actCalculadora, gap, actGerar, divider(), actSelecionar, gap, actSobre, divider(), actSair });
    tbrGrid = makeToolbar(window, "tbrGrid",
        { actRetrair, actExpandir, gap, actInserir, actExcluir, gap, actEditar, divider(), actSobre,
            divider(), actSair });
    toolBar1 = makeToolbar(window, "ToolBar1",
        { actLgPagina, actPg100, divider(), actVoltar, gap, actImprimir, actSalvarPdf, actEnviarEmail, gap,
            actSobre, divider(), actSair });
}

QString MainActions::hintImprimirSemImpressora()
{
    return QStringLiteral("Sem impressora padrão, a GPS não pode ser impressa.\r\n"
                          "Use Salvar PDF (Ctrl+S) para gravá-la em arquivo.");
}

void MainActions::setPrinterAvailable(bool available)
{
    actImprimir->setEnabled(available);
    setHint(actImprimir, available ? kHintImprimir : hintImprimirSemImpressora());
}

void MainActions::applyAvailability(const RegisterOperations::Disponibilidade& d)
{
    actPost->setEnabled(d.actPost);
    actCancel->setEnabled(d.actCancel);
    actEditar->setEnabled(d.actEditar);
    actInserir->setEnabled(d.actInserir);
    actExcluir->setEnabled(d.actExcluir);
    actExpandir->setEnabled(d.actExpandir);
    actRetrair->setEnabled(d.actRetrair);
}
