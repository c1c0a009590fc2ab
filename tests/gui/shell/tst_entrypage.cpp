#include "core/Clock.h"
#include "gui/components/DataSource.h"
#include "gui/components/TCompetenciaEdit.h"
#include "gui/components/TDBComboBox.h"
#include "gui/components/TDBMatricula.h"
#include "gui/components/TDBMemo.h"
#include "gui/components/TEnterAsTab.h"
#include "gui/components/TMoneyEdit.h"
#include "gui/platform/Notices.h"
#include "gui/shell/TEntryPage.h"
#include "guia/CalendarioBancario.h"
#include "guia/RegrasCampos.h"
#include "support/FakeDataSet.h"
#include "support/FixedClock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(TTipo)
Q_DECLARE_METATYPE(DataSet::State)

namespace {

// A Wednesday.
const QDate kHoje(2024, 6, 12);
const QString kCnpjValido = QStringLiteral("27182818000129");
const QString kCnpjErrado = QStringLiteral("27182818000128");

Money reais(const QString& texto)
{
    return Money::parse(texto).value();
}

// The notices given since the last check, their texts as the notice
// window shows them (a carriage return starts a new line).
QStringList avisos()
{
    QStringList textos;
    for (QString texto : Notices::shown()) {
        texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        textos << texto;
    }
    return textos;
}

// The page bound to one register row.
struct Pagina
{
    Pagina()
        : dataSet({ "ID_ESTAB", "CS_CODPAG", "TX_DADOSCONTRIB", "TP_MAT" })
    {
        source.setDataSet(&dataSet);
        page.setDataSource(&source);
    }

    // An existing contributor opened from the list.
    void abrir(const QString& id, const QString& codigo, const QString& texto, const QString& tpMat)
    {
        dataSet.setState(DataSet::State::Browse);
        dataSet.store("ID_ESTAB", id);
        dataSet.store("CS_CODPAG", codigo);
        dataSet.store("TX_DADOSCONTRIB", texto);
        dataSet.store("TP_MAT", tpMat);
        page.CarregarCodigosPagamento();
        page.LimparGuia();
    }

    bool mostrar()
    {
        page.show();
        page.activateWindow();
        return QTest::qWaitForWindowActive(&page);
    }

    // Types into a field and leaves it with Tab.
    void digitar(QWidget* campo, const QString& texto)
    {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }

    void refresh(bool inserting = false) { page.refresh(inserting, kHoje); }

    FakeDataSet dataSet;
    DataSource source;
    TEntryPage page;
};

bool visivel(const QWidget* w)
{
    return !w->isHidden();
}

} // namespace

class TestEntryPage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Notices::setTestMode(true);
        Clock::setInstance(new FixedClock(QDateTime(kHoje, QTime(10, 0))));
    }
    void cleanup()
    {
        Notices::setTestMode(false);
        Clock::setInstance(nullptr);
        CalendarioBancario::definirAtual(CalendarioBancario());
        QApplication::clipboard()->clear();
    }

    void controls()
    {
        Pagina p;
        QCOMPARE(p.page.size(), QSize(672, 286));
        const QStringList nomes { "edt1", "edt2", "edt3", "edt4", "edt5", "edt6", "edt9", "edt10", "edt11",
            "pnlInss", "pnlOutras", "pnlJuros", "shpError", "lblStatus" };
        for (const QString& nome : nomes)
            QVERIFY2(p.page.findChild<QWidget*>(nome), qPrintable(nome));
        QCOMPARE(p.page.edt6()->parentWidget(), p.page.pnlInss());
        QCOMPARE(p.page.edt9()->parentWidget(), p.page.pnlOutras());
        QCOMPARE(p.page.edt10()->parentWidget(), p.page.pnlJuros());
        QCOMPARE(p.page.lblStatus()->parentWidget(), p.page.shpError());
        QVERIFY(p.page.edt4()->Allow13());
        QCOMPARE(p.page.edt3()->focusPolicy(), Qt::ClickFocus);

        QStringList rotulos;
        for (const QLabel* label : p.page.findChildren<QLabel*>()) {
            if (label->objectName().startsWith("lbl") && label != p.page.lblStatus())
                rotulos << label->text();
        }
        rotulos.sort();
        QCOMPARE(rotulos,
            QStringList({ "ATM / MULTA E JUROS", "COMPETÊNCIA", "CÓDIGO DE PAGAMENTO", "IDENTIFICADOR",
                "NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE", "TOTAL", "VALOR INSS", "VALOR OUTRAS ENTIDADES",
                "VENCIMENTO" }));
    }

    void tabOrder()
    {
        Pagina p;
        p.abrir(kCnpjValido, "2100", "EMPRESA", "1");
        p.page.edt2()->setText("01/05/2024");
        p.refresh(true);
        QVERIFY(p.mostrar());
        p.page.edt1()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visitados { QApplication::focusWidget() };
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visitados << QApplication::focusWidget();
        }
        const QList<QWidget*> ordem { p.page.edt1(), p.page.edt4(), p.page.edt5(), p.page.edt6(),
            p.page.edt9(), p.page.edt10() };
        QCOMPARE(visitados, ordem);
    }

    void panelsByCode_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("inss");
        QTest::addColumn<bool>("outras");
        QTest::newRow("2119 other entities only") << "2119" << false << true;
        QTest::newRow("2100 both") << "2100" << true << true;
        QTest::newRow("2003 INSS only") << "2003" << true << false;
        QTest::newRow("2402 INSS only") << "2402" << true << false;
        QTest::newRow("no code") << "" << true << false;
        QTest::newRow("1007 INSS only") << "1007" << true << false;
    }
    void panelsByCode()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, inss);
        QFETCH(bool, outras);
        Pagina p;
        // Start from the other state of each panel where there is one.
        p.dataSet.store("CS_CODPAG", inss ? "2119" : "2003");
        p.refresh();
        p.dataSet.store("CS_CODPAG", codigo);
        p.refresh();
        QCOMPARE(visivel(p.page.pnlInss()), inss);
        QCOMPARE(visivel(p.page.pnlOutras()), outras);
        // A hidden panel keeps its amount: the rules refuse it.
        p.page.edt6()->setValue(reais("50"));
        p.refresh();
        QCOMPARE(p.page.edt6()->value(), reais("50"));
    }

    void atmPanelByDueDate_data()
    {
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("yesterday") << "11/06/2024" << true;
        QTest::newRow("long ago") << "02/01/2007" << true;
        QTest::newRow("today") << "12/06/2024" << false;
        QTest::newRow("tomorrow") << "13/06/2024" << false;
        QTest::newRow("empty") << "" << false;
    }
    void atmPanelByDueDate()
    {
        QFETCH(QString, vencimento);
        QFETCH(bool, visivel);
        Pagina p;
        p.page.edt2()->setText("01/06/2024");
        p.refresh();
        p.page.edt10()->setValue(reais("5,00"));
        QVERIFY(::visivel(p.page.pnlJuros()));

        p.page.edt2()->setText(vencimento);
        p.refresh();
        QCOMPARE(::visivel(p.page.pnlJuros()), visivel);
        QCOMPARE(p.page.edt10()->value(), visivel ? reais("5,00") : Money());
        QCOMPARE(p.page.edt11()->text(), visivel ? QStringLiteral("5,00") : QString());
    }

    // The code is picked with the mouse; from there Tab and Enter go on to
    // the period, the next field of the order, and Shift+Tab back to field 1.
    void keysAfterPickingTheCode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("lands");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << "edt4";
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << "edt4";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "edt4";
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "edt1";
    }
    void keysAfterPickingTheCode()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, lands);
        TEnterAsTab enterAsTab;
        enterAsTab.Activate();
        Pagina p;
        p.abrir(kCnpjValido, "2100", "EMPRESA", "1");
        QVERIFY(p.mostrar());

        TDBComboBox* edt3 = p.page.edt3();
        QTest::mouseClick(edt3, Qt::LeftButton);
        QAbstractItemView* lista = edt3->view();
        QTRY_VERIFY(lista->isVisible());
        const QModelIndex item = lista->model()->index(edt3->findData(QStringLiteral("2003")), 0);
        lista->scrollTo(item);
        // The list takes no click right after it opened (the opening click's
        // release would pick an item).
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseMove(lista->viewport(), lista->visualRect(item).center());
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(item).center());
        QTRY_VERIFY(!lista->isVisible());
        QCOMPARE(edt3->value(), QStringLiteral("2003"));
        QCOMPARE(QApplication::focusWidget(), edt3);

        QTest::keyClick(edt3, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), lands);
    }

    // The open code list: a list of about sixteen rows that scrolls for the
    // rest, as wide as the codes' texts need.
    void codeListScrolls()
    {
        Pagina p;
        p.abrir(QString(), QString(), QString(), QString());
        QVERIFY(p.mostrar());
        TDBComboBox* edt3 = p.page.edt3();
        QVERIFY(edt3->count() > 16);
        edt3->showPopup();
        QAbstractItemView* lista = edt3->view();
        QTRY_VERIFY(lista->isVisible());
        QWidget* popup = lista->window();
        const int linha = lista->visualRect(lista->model()->index(0, 0)).height();
        QVERIFY(lista->viewport()->height() >= 15 * linha);
        QVERIFY(lista->viewport()->height() <= 17 * linha);
        QVERIFY(lista->verticalScrollBar()->isVisible());

        int maisLargo = 0;
        for (int i = 0; i < edt3->count(); ++i)
            maisLargo = qMax(maisLargo, edt3->fontMetrics().horizontalAdvance(edt3->itemText(i)));
        QCOMPARE(lista->font(), edt3->font());
        QVERIFY(lista->viewport()->width() >= maisLargo);
        QVERIFY(popup->width() <= maisLargo + lista->verticalScrollBar()->width() + 40);
        edt3->hidePopup();
    }

    void total_data()
    {
        QTest::addColumn<QString>("inss");
        QTest::addColumn<QString>("outras");
        QTest::addColumn<QString>("atm");
        QTest::addColumn<QString>("total");
        QTest::newRow("INSS and other entities") << "1000"
                                                 << "234,56"
                                                 << ""
                                                 << "1.234,56";
        QTest::newRow("with ATM") << "20"
                                  << ""
                                  << "9"
                                  << "29,00";
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "";
    }
    void total()
    {
        QFETCH(QString, inss);
        QFETCH(QString, outras);
        QFETCH(QString, atm);
        QFETCH(QString, total);
        Pagina p;
        p.page.edt2()->setText("01/06/2024");
        p.refresh();
        QVERIFY(p.mostrar());
        p.digitar(p.page.edt6(), inss);
        p.digitar(p.page.edt9(), outras);
        p.digitar(p.page.edt10(), atm);
        p.refresh();
        QCOMPARE(p.page.edt11()->text(), total);
        p.refresh();
        QCOMPARE(p.page.edt11()->text(), total);
    }

    // However large, the whole total shows: set smaller when it must be,
    // never cut off at the left.
    void totalAlwaysShowsWhole_data()
    {
        QTest::addColumn<QString>("inss");
        QTest::addColumn<QString>("outras");
        QTest::addColumn<QString>("atm");
        QTest::addColumn<QString>("total");
        QTest::newRow("ordinary") << "1234,56"
                                  << ""
                                  << ""
                                  << "1.234,56";
        QTest::newRow("largest INSS and 10,00 for others") << "999999999"
                                                           << "10"
                                                           << ""
                                                           << "1.000.000.009,00";
        QTest::newRow("the three largest amounts") << "999999999,99"
                                                   << "999999999,99"
                                                   << "999999999,99"
                                                   << "2.999.999.999,97";
    }
    void totalAlwaysShowsWhole()
    {
        QFETCH(QString, inss);
        QFETCH(QString, outras);
        QFETCH(QString, atm);
        QFETCH(QString, total);
        Pagina p;
        p.dataSet.store("CS_CODPAG", "2100");
        p.page.edt2()->setText("01/05/2024");
        p.refresh();
        QVERIFY(p.mostrar());
        const QFont normal = p.page.edt11()->font();
        p.digitar(p.page.edt6(), inss);
        p.digitar(p.page.edt9(), outras);
        p.digitar(p.page.edt10(), atm);
        p.refresh();

        QLabel* edt11 = p.page.edt11();
        QCOMPARE(edt11->text(), total);
        QVERIFY(QFontMetrics(edt11->font()).horizontalAdvance(total) <= edt11->contentsRect().width());
        // Only as much smaller as it must be.
        if (QFontMetrics(normal).horizontalAdvance(total) <= edt11->contentsRect().width())
            QCOMPARE(edt11->font(), normal);
    }

    void typedZeroLeavesTheFieldEmpty()
    {
        Pagina p;
        QVERIFY(p.mostrar());
        p.digitar(p.page.edt6(), "0,00");
        QCOMPARE(p.page.edt6()->text(), QString());
        QVERIFY(!p.page.dados().inssPreenchido);
    }

    void identifierOnlyWhileInserting()
    {
        Pagina p;
        p.refresh(true);
        QVERIFY(p.page.edt5()->isEnabled());
        p.refresh(false);
        QVERIFY(!p.page.edt5()->isEnabled());
        p.refresh(true);
        QVERIFY(p.page.edt5()->isEnabled());
    }

    void statusBox()
    {
        Pagina p;
        p.page.lblStatus()->setText("Guia gerada");
        p.refresh();
        QVERIFY(visivel(p.page.shpError()));
        QVERIFY(visivel(p.page.lblStatus()));

        QSignalSpy iniciada(&p.page, &TEntryPage::validacaoIniciada);
        p.page.ValidarGuia();
        QCOMPARE(iniciada.count(), 1);
        QCOMPARE(p.page.lblStatus()->text(), QString());
        p.refresh();
        QVERIFY(!visivel(p.page.shpError()));
        QVERIFY(!visivel(p.page.lblStatus()));
    }

    void pasteFromTheClipboard_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("valor");
        QTest::newRow("calculator amount") << "12,5"
                                           << "12,50"
                                           << "12,5";
        QTest::newRow("long calculator result") << "3,3333333"
                                                << "3,33"
                                                << "3,33";
        QTest::newRow("a word") << "doze"
                                << "7,00"
                                << "7";
        QTest::newRow("negative amount") << "-12,50"
                                         << "7,00"
                                         << "7";
        QTest::newRow("small exponent form") << "1,5e+3"
                                             << "7,00"
                                             << "7";
        QTest::newRow("digits run together with a word") << "1000000000000x"
                                                         << "7,00"
                                                         << "7";
    }
    void pasteFromTheClipboard()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, texto);
        QFETCH(QString, valor);
        Pagina p;
        p.dataSet.store("CS_CODPAG", "2100");
        p.refresh();
        p.page.edt9()->setValue(reais("7"));
        QVERIFY(p.mostrar());
        QApplication::clipboard()->setText(clipboard);
        QTest::mouseClick(p.page.edt9(), Qt::LeftButton);
        QCOMPARE(p.page.edt9()->value(), reais(valor));
        QCOMPARE(QApplication::clipboard()->text(), QString());
        p.page.edt6()->setFocus();
        QCOMPARE(p.page.edt9()->text(), texto);
        QVERIFY(avisos().isEmpty());
    }

    // An amount the field cannot hold: the notice says why, and the amount
    // stays on the clipboard for the user to fix in the calculator.
    void pasteTooLargeAnAmount_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("fifteen digits") << "999999999999999";
        QTest::newRow("ten digits") << "1000000000";
        QTest::newRow("with decimals") << "1000000000,5";
        QTest::newRow("rounds up to the limit") << "999999999,996";
        QTest::newRow("shown form") << "1.000.000.000,00";
        QTest::newRow("calculator exponent") << "1e+16";
    }
    void pasteTooLargeAnAmount()
    {
        QFETCH(QString, clipboard);
        Pagina p;
        p.dataSet.store("CS_CODPAG", "2100");
        p.refresh();
        p.page.edt6()->setValue(reais("7"));
        QVERIFY(p.mostrar());
        QApplication::clipboard()->setText(clipboard);
        QTest::mouseClick(p.page.edt6(), Qt::LeftButton);
        QCOMPARE(p.page.edt6()->value(), reais("7"));
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        QCOMPARE(avisos(),
            QStringList { QStringLiteral("O valor transportado é grande demais para este campo. O maior "
                                         "valor aceito é 999.999.999,99.") });
    }

    // A refused transfer is told once, beside the clicked field: later clicks
    // leave it alone until the clipboard changes (a new transfer, even of the
    // same amount).
    void tooLargeTransferToldOnce()
    {
        Pagina p;
        p.dataSet.store("CS_CODPAG", "2100");
        p.refresh();
        QVERIFY(p.mostrar());
        const QString grande = QStringLiteral("1000000000");
        QApplication::clipboard()->setText(grande);
        QTest::mouseClick(p.page.edt6(), Qt::LeftButton);
        QCOMPARE(avisos().size(), 1);
        QCOMPARE(Notices::fields().first().data(), p.page.edt6());
        QTest::mouseClick(p.page.edt9(), Qt::LeftButton);
        QTest::mouseClick(p.page.edt6(), Qt::LeftButton);
        QCOMPARE(avisos().size(), 1);
        QCOMPARE(QApplication::clipboard()->text(), grande);

        QApplication::clipboard()->setText(grande);
        QTest::mouseClick(p.page.edt9(), Qt::LeftButton);
        QCOMPARE(avisos().size(), 2);
        QCOMPARE(Notices::fields().last().data(), p.page.edt9());

        QApplication::clipboard()->setText(QStringLiteral("12,5"));
        QTest::mouseClick(p.page.edt6(), Qt::LeftButton);
        QCOMPARE(avisos().size(), 2);
        QCOMPARE(p.page.edt6()->value(), reais("12,5"));
    }

    // Tab passes over the code; Alt+3, its field number, opens its list,
    // where the arrows and Enter pick a code, and Tab goes on to the period.
    void codeFromTheKeyboard()
    {
        TEnterAsTab enterAsTab;
        enterAsTab.Activate();
        Pagina p;
        p.abrir(kCnpjValido, "2100", "EMPRESA", "1");
        p.dataSet.setState(DataSet::State::Edit);
        QVERIFY(p.mostrar());
        p.page.edt1()->setFocus(Qt::TabFocusReason);
        TDBComboBox* edt3 = p.page.edt3();

        QTest::keyClick(p.page.edt1(), Qt::Key_3, Qt::AltModifier);
        QTRY_VERIFY(edt3->view()->isVisible());
        QCOMPARE(p.page.focusWidget(), edt3);
        const int escolhido = edt3->findData(QStringLiteral("2100")) + 1;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!edt3->view()->isVisible());
        QCOMPARE(edt3->value(), edt3->itemData(escolhido).toString());
        QCOMPARE(p.dataSet.value("CS_CODPAG"), edt3->itemData(escolhido).toString());
        QTRY_COMPARE(QApplication::focusWidget(), edt3);

        QTest::keyClick(edt3, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), p.page.edt4());
        // Tab and Enter still pass over it.
        QTest::keyClick(p.page.edt4(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), p.page.edt1());
    }

    void clickWithAnEmptyClipboard()
    {
        Pagina p;
        p.page.edt6()->setValue(reais("7"));
        QVERIFY(p.mostrar());
        QTest::mouseClick(p.page.edt6(), Qt::LeftButton);
        QCOMPARE(p.page.edt6()->value(), reais("7"));
    }

    void changingTheCodeClearsTheSlip()
    {
        Pagina p;
        p.abrir(kCnpjValido, "2003", "EMPRESA\r\nRUA 1", "1");
        p.dataSet.setState(DataSet::State::Edit);
        QVERIFY(p.mostrar());
        p.digitar(p.page.edt4(), "052024");
        QCOMPARE(p.page.edt2()->text(), QStringLiteral("20/06/2024"));
        p.page.edt2()->setText("01/06/2024");
        p.refresh();
        p.digitar(p.page.edt6(), "100");
        p.digitar(p.page.edt10(), "5");
        QCOMPARE(p.page.edt11()->text(), QStringLiteral("105,00"));

        p.page.edt3()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(p.page.edt3(), Qt::Key_Down);
        QCOMPARE(p.page.edt3()->value(), QStringLiteral("2011"));
        QCOMPARE(p.dataSet.value("CS_CODPAG"), QStringLiteral("2011"));

        QCOMPARE(p.page.edt4()->valueText(), QString());
        QCOMPARE(p.page.edt2()->text(), QString());
        QCOMPARE(p.page.edt6()->text(), QString());
        QCOMPARE(p.page.edt10()->text(), QString());
        QVERIFY(p.page.edt6()->value().isZero() && p.page.edt10()->value().isZero());
        QCOMPARE(p.page.edt11()->text(), QString());
        QCOMPARE(p.page.edt1()->storedText(), QStringLiteral("EMPRESA\r\nRUA 1"));
        QCOMPARE(p.page.edt5()->valueText(), kCnpjValido);
    }

    void codeListAndKind_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("tpMat");
        QTest::addColumn<int>("itens");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<TTipo>("tipo");
        QTest::newRow("NIT") << "12345678901"
                             << "2" << 15 << "1007" << TTipo::NIT;
        QTest::newRow("CEI") << "123456789012"
                             << "3" << 13 << "2208" << TTipo::CEI;
        QTest::newRow("CNPJ") << kCnpjValido << "1" << 21 << "2003" << TTipo::CNPJ;
        QTest::newRow("no identifier yet") << ""
                                           << "2" << 49 << "1007" << TTipo::DEBCAD;
        QTest::newRow("unknown kind keeps the list") << kCnpjValido << "" << 3 << "9001" << TTipo::DEBCAD;
    }
    void codeListAndKind()
    {
        QFETCH(QString, id);
        QFETCH(QString, tpMat);
        QFETCH(int, itens);
        QFETCH(QString, primeiro);
        QFETCH(TTipo, tipo);
        Pagina p;
        // What was there before.
        p.page.edt3()->setItems({ { "9001 A", "9001" }, { "9002 B", "9002" }, { "9003 C", "9003" } });
        p.page.edt5()->setTpMatricula(TTipo::DEBCAD);
        p.dataSet.store("ID_ESTAB", id);
        p.dataSet.store("TP_MAT", tpMat);
        p.page.CarregarCodigosPagamento();
        QCOMPARE(p.page.edt3()->count(), itens);
        QCOMPARE(p.page.edt3()->itemData(0).toString(), primeiro);
        QCOMPARE(p.page.edt5()->TpMatricula(), tipo);
    }

    void kindFollowsTheCodeWhileInserting_data()
    {
        QTest::addColumn<DataSet::State>("estado");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<TTipo>("tipo");
        QTest::newRow("CEI code") << DataSet::State::Insert << "2208" << TTipo::CEI;
        QTest::newRow("NIT code") << DataSet::State::Insert << "1600" << TTipo::NIT;
        QTest::newRow("CNPJ code") << DataSet::State::Insert << "2402" << TTipo::CNPJ;
        QTest::newRow("editing keeps the kind") << DataSet::State::Edit << "2208" << TTipo::NIT;
    }
    void kindFollowsTheCodeWhileInserting()
    {
        QFETCH(DataSet::State, estado);
        QFETCH(QString, codigo);
        QFETCH(TTipo, tipo);
        Pagina p;
        p.page.CarregarCodigosPagamento();
        p.page.edt5()->setTpMatricula(TTipo::NIT);
        p.dataSet.setState(estado);
        // The code's change clears the slip, which gives the kind.
        p.dataSet.store("CS_CODPAG", codigo);
        QCOMPARE(p.page.edt5()->TpMatricula(), tipo);
    }

    void leavingTheIdentifier_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("wrong CNPJ") << kCnpjErrado << false;
        QTest::newRow("right CNPJ") << kCnpjValido << true;
    }
    void leavingTheIdentifier()
    {
        QFETCH(QString, id);
        QFETCH(bool, aceito);
        Pagina p;
        p.dataSet.setState(DataSet::State::Insert);
        p.refresh(true);
        QVERIFY(p.mostrar());
        p.digitar(p.page.edt5(), id);
        if (aceito) {
            QVERIFY(avisos().isEmpty());
            QCOMPARE(p.page.focusWidget(), p.page.edt6());
            QCOMPARE(p.dataSet.value("ID_ESTAB"), id);
        } else {
            QCOMPARE(avisos(), QStringList { "IDENTIFICADOR inválido" });
            QCOMPARE(Notices::fields().first().data(), p.page.edt5());
            QCOMPARE(p.page.focusWidget(), p.page.edt5());
            QCOMPARE(p.dataSet.value("ID_ESTAB"), QString());
        }
    }

    void leavingThePeriod_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("individual, 15th on a Sunday") << "1007"
                                                      << "062007"
                                                      << "16/07/2007"
                                                      << "";
        QTest::newRow("company, day 20 on a Saturday") << "2100"
                                                       << "112008"
                                                       << "19/12/2008"
                                                       << "";
        QTest::newRow("company, day 2 before 2007") << "2100"
                                                    << "092005"
                                                    << "03/10/2005"
                                                    << "";
        QTest::newRow("period 13") << "2100"
                                   << "132007"
                                   << "20/12/2007"
                                   << "";
        QTest::newRow("future period") << "2100"
                                       << "072024"
                                       << "20/08/2024"
                                       << "";
        QTest::newRow("quarterly code off the quarter")
            << "1104"
            << "052006"
            << "anterior"
            << "O código de pagamento escolhido só é válido para pagamento trimestral e apenas para as "
               "competências 03, 06, 09 e 12.";
        QTest::newRow("invalid month") << "2100"
                                       << "142007"
                                       << "anterior"
                                       << "Mes inválido.";
        QTest::newRow("no code") << ""
                                 << "052006"
                                 << "anterior"
                                 << "";
    }
    void leavingThePeriod()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, periodo);
        QFETCH(QString, vencimento);
        QFETCH(QString, aviso);
        Pagina p;
        p.dataSet.store("CS_CODPAG", codigo);
        p.page.edt2()->setText("anterior");
        QVERIFY(p.mostrar());
        p.digitar(p.page.edt4(), periodo);
        QCOMPARE(p.page.edt2()->text(), vencimento);
        QCOMPARE(avisos(), aviso.isEmpty() ? QStringList() : QStringList { aviso });
        if (!aviso.isEmpty())
            QCOMPARE(Notices::fields().first().data(), p.page.edt4());
    }

    // Field 2 is the date the banks give, says why it moved, and the fine
    // panel follows it: a slip due on the Friday before a day-20 Saturday is
    // overdue on that Saturday.
    void theDueDateTheBanksGive_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QDate>("feriadoLocal");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("explicacao");
        QTest::addColumn<bool>("vencida");
        const QDate nenhum;
        const QString sabado = QStringLiteral("20/06/2026 é sábado: vencimento antecipado para 19/06/2026");
        QTest::newRow("day 20 on a Saturday, on the Friday")
            << "2100"
            << "052026" << nenhum << QDate(2026, 6, 19) << "19/06/2026" << sabado << false;
        QTest::newRow("day 20 on a Saturday, on the Saturday")
            << "2100"
            << "052026" << nenhum << QDate(2026, 6, 20) << "19/06/2026" << sabado << true;
        QTest::newRow("15 November on a Friday, on the Saturday")
            << "1007"
            << "102024" << nenhum << QDate(2024, 11, 16) << "18/11/2024"
            << "15/11/2024 é feriado nacional (Proclamação da República): vencimento prorrogado para "
               "18/11/2024"
            << false;
        QTest::newRow("the user's local holiday")
            << "2100"
            << "022026" << QDate(2026, 3, 20) << QDate(2026, 3, 20) << "19/03/2026"
            << "20/03/2026 é feriado local: vencimento antecipado para 19/03/2026" << true;
        QTest::newRow("a business day") << "2100"
                                        << "042026" << nenhum << QDate(2026, 5, 20) << "20/05/2026"
                                        << "" << false;
    }
    void theDueDateTheBanksGive()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, periodo);
        QFETCH(QDate, feriadoLocal);
        QFETCH(QDate, hoje);
        QFETCH(QString, vencimento);
        QFETCH(QString, explicacao);
        QFETCH(bool, vencida);
        Clock::setInstance(new FixedClock(QDateTime(hoje, QTime(10, 0))));
        CalendarioBancario calendario;
        calendario.adicionarFeriadoLocal(feriadoLocal);
        CalendarioBancario::definirAtual(calendario);
        Pagina p;
        p.dataSet.store("CS_CODPAG", codigo);
        const QString descricao = p.page.edt2()->accessibleDescription();
        QVERIFY(p.mostrar());
        p.digitar(p.page.edt4(), periodo);
        QCOMPARE(p.page.edt2()->text(), vencimento);
        QCOMPARE(p.page.edt2()->toolTip(), explicacao);
        QCOMPARE(p.page.edt2()->accessibleDescription(), explicacao.isEmpty() ? descricao : explicacao);
        p.page.refresh(false, hoje);
        QCOMPARE(visivel(p.page.pnlJuros()), vencida);

        // A new code clears the date and what was said about it.
        p.dataSet.store("CS_CODPAG", codigo.startsWith('1') ? "1104" : "2003");
        QCOMPARE(p.page.edt2()->text(), QString());
        QCOMPARE(p.page.edt2()->toolTip(), QString());
        QCOMPARE(p.page.edt2()->accessibleDescription(), descricao);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("inss");
        QTest::addColumn<QString>("outras");
        QTest::addColumn<QString>("aviso");
        // Field 2 afterwards: worked out again once the fields are present.
        QTest::addColumn<QString>("vencimento");
        // The field the notice stands beside.
        QTest::addColumn<QString>("junto");
        QTest::newRow("empty slip") << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "Os campos de 1 a 10 devem ser preenchidos."
                                    << "01/01/2000"
                                    << "edt1";
        QTest::newRow("no contributor text") << ""
                                             << "2100"
                                             << "052024"
                                             << "100"
                                             << ""
                                             << "O campo NOME OU RAZÂO SOCIAL deve ser preenchido."
                                             << "01/01/2000"
                                             << "edt1";
        QTest::newRow("INSS for other entities only")
            << "EMPRESA"
            << "2119"
            << "052024"
            << "100"
            << "50"
            << "Para CÓDIGO DE PAGAMENTO = 2119\nNão informar o VALOR DO INSS."
            << "20/06/2024"
            << "edt3";
        QTest::newRow("below the minimum") << "EMPRESA"
                                           << "2100"
                                           << "052024"
                                           << "20"
                                           << "8,99"
                                           << "O valor mínimo permitido para a contribuição é:\nR$ 29,00"
                                           << "20/06/2024"
                                           << "edt11";
        QTest::newRow("period step, shown once")
            << "EMPRESA"
            << "1104"
            << "052006"
            << "100"
            << ""
            << "O código de pagamento escolhido só é válido para pagamento trimestral e apenas para as "
               "competências 03, 06, 09 e 12."
            << "01/01/2000"
            << "edt4";
        QTest::newRow("passes") << "EMPRESA\nRUA 1"
                                << "2100"
                                << "052024"
                                << "20"
                                << "9"
                                << ""
                                << "20/06/2024"
                                << "";
    }
    void validation()
    {
        QFETCH(QString, texto);
        QFETCH(QString, codigo);
        QFETCH(QString, periodo);
        QFETCH(QString, inss);
        QFETCH(QString, outras);
        QFETCH(QString, aviso);
        QFETCH(QString, vencimento);
        QFETCH(QString, junto);
        Pagina p;
        p.abrir(
            codigo.isEmpty() ? QString() : kCnpjValido, codigo, TextoContribuinte::paraArmazenar(texto), "1");
        p.refresh();
        p.page.edt4()->setValueText(periodo);
        p.page.edt6()->setValue(inss.isEmpty() ? Money() : reais(inss));
        p.page.edt9()->setValue(outras.isEmpty() ? Money() : reais(outras));
        p.page.edt2()->setText("01/01/2000");

        QCOMPARE(p.page.ValidarGuia(), aviso.isEmpty());
        QCOMPARE(avisos(), aviso.isEmpty() ? QStringList() : QStringList { aviso });
        if (!aviso.isEmpty()) {
            QVERIFY(Notices::fields().first());
            QCOMPARE(Notices::fields().first()->objectName(), junto);
        }
        QCOMPARE(p.page.edt2()->text(), vencimento);
        // The period step's verdict stays with the period field.
        QCOMPARE(p.page.edt4()->ErrorMessage().isEmpty(), codigo != "1104");
    }

    void slipValues()
    {
        Pagina p;
        p.abrir(kCnpjValido, "2100", "EMPRESA\r\nRUA 1\r\nFONE", "1");
        p.page.edt4()->setValueText("052024");
        p.page.edt2()->setText("10/06/2024");
        p.page.edt6()->setValue(reais("1000"));
        p.page.edt9()->setValue(reais("234,56"));
        const TDadosGPS d = p.page.dados();
        QCOMPARE(d.texto, QStringLiteral("EMPRESA\r\nRUA 1\r\nFONE"));
        QCOMPARE(d.codigo, QStringLiteral("2100"));
        QCOMPARE(d.competencia.texto, QStringLiteral("052024"));
        QCOMPARE(d.competencia.anoMes, 202405);
        QCOMPARE(d.vencimento, QStringLiteral("10/06/2024"));
        QCOMPARE(d.identificador.texto, kCnpjValido);
        QCOMPARE(d.identificador.tipo, TTipo::CNPJ);
        QVERIFY(d.inssPreenchido && d.outrasPreenchido);
        QCOMPARE(d.total(), reais("1234,56"));
    }

    void caretAtTheStartOfTheText()
    {
        Pagina p;
        p.abrir(kCnpjValido, "2100", "EMPRESA\r\nRUA 1", "1");
        QVERIFY(p.mostrar());
        p.page.edt1()->setFocus(Qt::TabFocusReason);
        QCOMPARE(p.page.edt1()->textCursor().position(), 0);
        QTest::keyClick(p.page.edt1(), Qt::Key_End);
        QTest::keyClick(p.page.edt1(), Qt::Key_Tab);
        QCOMPARE(p.page.edt1()->textCursor().position(), 0);
        QVERIFY(!p.page.edt1()->textCursor().hasSelection());
    }
};

QTEST_MAIN(TestEntryPage)
#include "tst_entrypage.moc"
