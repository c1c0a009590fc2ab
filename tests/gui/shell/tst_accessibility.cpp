// What a screen reader says of the main window's controls, the calculator
// and the notice window.
#include "gui/components/TDBMatricula.h"
#include "gui/components/TMoneyEdit.h"
#include "gui/platform/Notices.h"
#include "gui/shell/TEntryPage.h"
#include "gui/shell/TfrmMain.h"
#include "gui/windows/TAboutBox.h"
#include "gui/windows/TfrmCalculadora.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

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

    // The notice window says its title, and its message as description.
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
        aviso->close();
        Notices::setPresenter({});
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
