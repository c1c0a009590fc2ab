// What a screen reader says of the main window's controls, the calculator
// and the notice window.
#include "gui/components/DataSource.h"
#include "gui/components/TDBComboBox.h"
#include "gui/components/TDBMatricula.h"
#include "gui/components/TMoneyEdit.h"
#include "gui/components/ValueLabel.h"
#include "gui/platform/Notices.h"
#include "gui/shell/TEntryPage.h"
#include "gui/shell/TfrmMain.h"
#include "gui/windows/TAboutBox.h"
#include "gui/windows/TfrmCalculadora.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "support/FakeDataSet.h"

namespace {

// The shown parts of a window's accessible tree, depth first.
QList<QAccessibleInterface*> shownTree(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> found;
    if (!root || root->state().invisible)
        return found;
    found << root;
    for (int i = 0; i < root->childCount(); ++i)
        found << shownTree(root->child(i));
    return found;
}

QString nome(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QString();
}

QString descricao(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Description) : QString();
}

// The focusable controls of a window without a name a screen reader can say.
QStringList semNome(QWidget* window)
{
    QStringList falta;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || widget->window() != window)
            continue;
        if (nome(widget).trimmed().isEmpty())
            falta << QStringLiteral("%1 (%2)").arg(
                widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
    }
    return falta;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TfrmMain::setProgramFolderForTest(m_dir.path());
    }

    // Every page's controls, the list and the preview included.
    void everyFocusableControlHasAName()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList falta = semNome(&w);
        QVERIFY2(falta.isEmpty(), qPrintable(falta.join(QStringLiteral(", "))));
    }

    // The fields say their labels' words (not spelled out in capitals), the
    // computed boxes too.
    void entryFieldsAreNamedByTheirLabels()
    {
        TfrmMain w;
        TEntryPage* page = w.entryPage();
        int campos = 0;
        for (QLabel* rotulo : page->findChildren<QLabel*>()) {
            QWidget* campo = rotulo->buddy();
            if (!campo)
                continue;
            ++campos;
            QVERIFY2(nome(campo).compare(rotulo->text(), Qt::CaseInsensitive) == 0,
                qPrintable(campo->objectName() + QStringLiteral(": ") + nome(campo)));
            QVERIFY2(nome(campo) != rotulo->text(), qPrintable(nome(campo)));
        }
        QCOMPARE(campos, 7);
        QCOMPARE(nome(page->findChild<QWidget*>(QStringLiteral("edt4"))), QStringLiteral("Competência"));
        QCOMPARE(nome(page->edt6()), QStringLiteral("Valor INSS"));
        QCOMPARE(nome(page->findChild<QLabel*>(QStringLiteral("edt2"))), QStringLiteral("Vencimento"));
        QCOMPARE(nome(page->findChild<QLabel*>(QStringLiteral("edt11"))), QStringLiteral("Total"));
        QVERIFY(!descricao(page->findChild<QLabel*>(QStringLiteral("edt2"))).isEmpty());
    }

    // The identifier's description is the kind of number the field asks for.
    void identifierDescribesItsKind()
    {
        TDBMatricula campo;
        campo.setTpMatricula(TTipo::CNPJ);
        QCOMPARE(descricao(&campo), QStringLiteral("CNPJ, 14 dígitos"));
        campo.setTpMatricula(TTipo::NIT);
        QCOMPARE(descricao(&campo), QStringLiteral("NIT, PIS ou PASEP, 11 dígitos"));
    }

    // A picture-only button says its hint, on one line.
    void toolbarButtonsSayTheirHints()
    {
        TfrmMain w;
        int botoes = 0;
        for (QToolBar* barra : w.findChildren<QToolBar*>()) {
            for (QToolButton* botao : barra->findChildren<QToolButton*>()) {
                if (!botao->defaultAction())
                    continue;
                ++botoes;
                QCOMPARE(nome(botao), botao->defaultAction()->property("hint").toString().simplified());
            }
        }
        QCOMPARE(botoes, 20);
        auto* inserir = w.findChild<QToolButton*>(QStringLiteral("btn_actInserir"));
        QVERIFY(inserir);
        QCOMPARE(nome(inserir), QStringLiteral("Inserir um novo Item"));
    }

    // The keys with a sign on their face say it in words.
    void calculatorControlsHaveNames()
    {
        TfrmMain w;
        TfrmCalculadora* calculadora = TfrmCalculadora::Mostrar(&w, QStringLiteral("Calculadora"), nullptr);
        QVERIFY(calculadora);
        const QStringList falta = semNome(calculadora);
        QVERIFY2(falta.isEmpty(), qPrintable(falta.join(QStringLiteral(", "))));
        const QRegularExpression palavra(QStringLiteral("^[0-9]$|[a-z]{3}"));
        for (QPushButton* botao : calculadora->findChildren<QPushButton*>())
            QVERIFY2(palavra.match(nome(botao)).hasMatch(), qPrintable(nome(botao)));
        auto* visor = calculadora->findChild<QWidget*>(QStringLiteral("dxCalcDisplay1"));
        QCOMPARE(nome(visor), QStringLiteral("Visor"));
        QTest::keyClicks(
            calculadora->findChild<QWidget*>(QStringLiteral("dxCalculator1")), QStringLiteral("12"));
        QCOMPARE(descricao(visor), QStringLiteral("12"));
        calculadora->close();
    }

    // The notice window is an alert, read out as it appears: its title,
    // and its message as description; its picture has a name.
    void noticeWindowSaysItsMessage()
    {
        installNoticeWindow();
        Notices::setTestMode(false);
        MostrarAviso(QStringLiteral("IDENTIFICADOR inválido"));
        TAboutBox* aviso = nullptr;
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<TAboutBox*>(janela); box && box->isVisible())
                aviso = box;
        }
        QVERIFY(aviso);
        QCOMPARE(nome(aviso), QStringLiteral("Atenção"));
        QCOMPARE(descricao(aviso), QStringLiteral("IDENTIFICADOR inválido"));
        QCOMPARE(QAccessible::queryAccessibleInterface(aviso)->role(), QAccessible::AlertMessage);
        QCOMPARE(nome(aviso->Image1()), QStringLiteral("Sinal de erro"));
        aviso->close();

        // The about window is a dialog, not an alert.
        MostrarSobre();
        TAboutBox* sobre = nullptr;
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<TAboutBox*>(janela); box && box->isVisible())
                sobre = box;
        }
        QVERIFY(sobre);
        QCOMPARE(QAccessible::queryAccessibleInterface(sobre)->role(), QAccessible::Dialog);
        QCOMPARE(nome(sobre), QStringLiteral("Sobre o GPS"));
        QVERIFY(descricao(sobre).startsWith(QStringLiteral("Este aplicativo")));
        QVERIFY(!nome(sobre->Image1()).isEmpty());
        sobre->close();
        Notices::setPresenter({});
    }

    // The due date and the total: named by their labels, their values read
    // back as they change.
    void dueDateAndTotalSayTheirValues()
    {
        TEntryPage page;
        ValueLabel* vencimento = page.edt2();
        page.edt2()->setText(QStringLiteral("20/06/2024"));
        page.edt6()->setValue(Money::fromCents(123456));

        const struct
        {
            ValueLabel* campo;
            QString nome;
            QString valor;
        } casos[] = { { vencimento, QStringLiteral("Vencimento"), QStringLiteral("20/06/2024") },
            { page.edt11(), QStringLiteral("Total"), QStringLiteral("1.234,56") } };
        for (const auto& caso : casos) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(caso.campo);
            QVERIFY(i);
            QCOMPARE(i->text(QAccessible::Name), caso.nome);
            QCOMPARE(i->text(QAccessible::Value), caso.valor);
            QVERIFY(i->state().readOnly);
            QVERIFY(i->textInterface());
            QCOMPARE(i->textInterface()->text(0, i->textInterface()->characterCount()), caso.valor);
        }

        vencimento->setText(QStringLiteral("22/07/2024"));
        QCOMPARE(QAccessible::queryAccessibleInterface(vencimento)->text(QAccessible::Value),
            QStringLiteral("22/07/2024"));
        page.edt6()->setValue(Money::fromCents(50));
        QCOMPARE(QAccessible::queryAccessibleInterface(page.edt11())->text(QAccessible::Value),
            QStringLiteral("0,50"));
        page.LimparGuia();
        QCOMPARE(QAccessible::queryAccessibleInterface(vencimento)->text(QAccessible::Value), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(page.edt11())->text(QAccessible::Value), QString());
    }

    // The payment code box: named as the field, its chosen item the value,
    // its description the way to it from the keyboard.
    void codeBoxSaysFieldItemAndKeys()
    {
        FakeDataSet dataSet({ "ID_ESTAB", "CS_CODPAG", "TX_DADOSCONTRIB", "TP_MAT" });
        DataSource source;
        source.setDataSet(&dataSet);
        TEntryPage page;
        page.setDataSource(&source);
        dataSet.setState(DataSet::State::Browse);
        dataSet.store("ID_ESTAB", QStringLiteral("27182818000129"));
        dataSet.store("CS_CODPAG", QStringLiteral("2100"));
        dataSet.store("TP_MAT", QStringLiteral("1"));
        page.CarregarCodigosPagamento();

        TDBComboBox* edt3 = page.edt3();
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(edt3);
        QCOMPARE(i->role(), QAccessible::ComboBox);
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Código de pagamento"));
        QVERIFY2(i->text(QAccessible::Value).startsWith(QStringLiteral("2100")),
            qPrintable(i->text(QAccessible::Value)));
        QCOMPARE(i->text(QAccessible::Value), edt3->itemText(edt3->findData(QStringLiteral("2100"))));
        QVERIFY(i->text(QAccessible::Description).contains(QStringLiteral("Alt+3")));
        QVERIFY(edt3->toolTip().contains(QStringLiteral("Alt+3")));
        QVERIFY(!i->text(QAccessible::Description).contains(QStringLiteral("mouse")));
        QCOMPARE(i->childCount(), 1);
        QCOMPARE(i->child(0)->object(), static_cast<QObject*>(edt3->view()));
        QVERIFY(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }

    // The toolbar's buttons of the page shown are in the window's tree, say
    // their keys, and press their actions.
    void toolbarActionsThroughTheTree_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::newRow("entry: Gerar") << "tshGPS"
                                      << "Gerar a GPS"
                                      << "Alt+G";
        QTest::newRow("entry: Calculadora") << "tshGPS"
                                            << "Calculadora"
                                            << "F4";
        QTest::newRow("list: Inserir") << "tshGrid"
                                       << "Inserir um novo Item"
                                       << "Alt+I";
        QTest::newRow("preview: Imprimir") << "tshPreview"
                                           << "Imprimir a GPS"
                                           << "Ctrl+P";
        QTest::newRow("preview: Sobre") << "tshPreview"
                                        << "Sobre o GPS..."
                                        << "F1";
    }
    void toolbarActionsThroughTheTree()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, key);
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* pages = w.findChild<QStackedWidget*>(QStringLiteral("PageControl1"));
        pages->setCurrentWidget(w.findChild<QWidget*>(page));

        QAccessibleInterface* found = nullptr;
        int buttons = 0;
        for (QAccessibleInterface* i : shownTree(QAccessible::queryAccessibleInterface(&w))) {
            if (!qobject_cast<QToolButton*>(i->object()))
                continue;
            ++buttons;
            if (i->text(QAccessible::Name) == button)
                found = i;
        }
        QVERIFY2(found, qPrintable(button));
        QVERIFY(buttons >= 5);
        QCOMPARE(found->text(QAccessible::Description), QStringLiteral("Tecla de atalho: ") + key);
        QAccessibleActionInterface* acoes = found->actionInterface();
        QVERIFY(acoes);
        QVERIFY(acoes->actionNames().contains(QAccessibleActionInterface::pressAction()));

        auto* botao = static_cast<QToolButton*>(found->object());
        QSignalSpy triggered(botao->defaultAction(), &QAction::triggered);
        // Pressing Sobre through the tree opens the about window.
        if (key == QLatin1String("F1")) {
            acoes->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(triggered.count(), 1);
            for (QWidget* janela : QApplication::topLevelWidgets()) {
                if (qobject_cast<TAboutBox*>(janela))
                    janela->close();
            }
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
