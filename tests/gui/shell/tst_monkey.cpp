// Thousands of random keys, clicks, actions and clipboard contents on the
// main window, from a fixed starting value so a failure repeats. After every
// step the register must still be something the file can hold.
#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFields.h"
#include "core/Clock.h"
#include "gui/components/TMoneyEdit.h"
#include "gui/platform/FileDialog.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/Notices.h"
#include "gui/print/PrintDialog.h"
#include "gui/shell/TEntryPage.h"
#include "gui/shell/TfrmMain.h"
#include "gui/windows/TAboutBox.h"
#include "gui/windows/TfrmCalculadora.h"
#include "support/FixedClock.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestMonkey : public QObject
{
    Q_OBJECT

private:
    // QTest types ASCII only; other characters arrive as a key carrying text.
    static void typeChar(QWidget* target, QChar c)
    {
        if (c.unicode() < 128) {
            QTest::keyClicks(target, QString(c));
            return;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }

    static QString checkRegister(const ClientDataSet& table)
    {
        const auto state = table.state();
        if (state != DataSet::State::Browse && state != DataSet::State::Edit
            && state != DataSet::State::Insert)
            return QStringLiteral("table not open");
        if (table.rowCount() > 0 && (table.currentIndex() < 0 || table.currentIndex() >= table.rowCount()))
            return QStringLiteral("current row %1 of %2").arg(table.currentIndex()).arg(table.rowCount());
        for (int row = 0; row < table.rowCount(); ++row) {
            for (const FieldDef& field : RegisterFields::stored()) {
                const QString value = table.fieldText(row, field.name);
                if (value.size() > field.size)
                    return QStringLiteral("row %1 %2 holds %3 characters")
                        .arg(row)
                        .arg(field.name)
                        .arg(value.size());
                if (!ClientDataSet::acceptsText(value))
                    return QStringLiteral("row %1 %2 holds a character the file cannot")
                        .arg(row)
                        .arg(field.name);
            }
        }
        return QString();
    }

private slots:
    void randomUse_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::newRow("run 1") << 20240501u;
        QTest::newRow("run 2") << 77u;
    }
    void randomUse()
    {
        QFETCH(quint32, start);
        QRandomGenerator random(start);
        MessageBox::setTestMode(true);
        Notices::setTestMode(true);
        PrintDialog::setTestMode(true);
        // No file name comes: every save dialog is cancelled.
        FileDialog::setTestMode(true);
        Clock::setInstance(new FixedClock(QDateTime(QDate(2024, 6, 10), QTime(9, 0))));
        QTemporaryDir dir;
        TfrmMain::setProgramFolderForTest(dir.path());

        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.imgEntrarClick();

        // The mail program would start outside the test.
        const QStringList forbidden { QStringLiteral("actSair"), QStringLiteral("actImprimir"),
            QStringLiteral("actEnviarEmail") };
        QList<QAction*> actions;
        for (QAction* a : w.findChildren<QAction*>()) {
            if (!a->objectName().isEmpty() && !forbidden.contains(a->objectName()))
                actions << a;
        }
        const QString keys = QStringLiteral("0123456789,.-+/*=abcxyzÃçé€Ω ");
        const QStringList clips { QStringLiteral("12,5"), QStringLiteral("-3"), QStringLiteral("palavra"),
            QStringLiteral("99999999999999"), QStringLiteral("1.234,56"), QString() };
        const QList<int> specialKeys { Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Escape,
            Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End };

        QSet<QString> pagesSeen;
        for (int step = 0; step < 5000; ++step) {
            // Questions get a random answer; the print dialog is always cancelled.
            MessageBox::setNextAnswer(random.bounded(2) ? MessageBox::Answer::Yes : MessageBox::Answer::No);
            PrintDialog::setNextAnswer(false);
            const int what = random.bounded(100);
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
            if (auto* calc = TfrmCalculadora::instancia(); calc && random.bounded(4) == 0)
                target = calc;
            if (what < 45) {
                typeChar(target, keys.at(random.bounded(keys.size())));
            } else if (what < 60) {
                QTest::keyClick(target, Qt::Key(specialKeys.at(random.bounded(specialKeys.size()))));
            } else if (what < 75) {
                const QList<QWidget*> widgets = w.currentPage()->findChildren<QWidget*>();
                if (!widgets.isEmpty()) {
                    QWidget* c = widgets.at(random.bounded(widgets.size()));
                    const bool leaves = forbidden.contains(c->objectName().mid(4)); // "btn_" + action
                    if (c->isVisible() && c->isEnabled() && !leaves)
                        QTest::mouseClick(c, random.bounded(3) ? Qt::LeftButton : Qt::RightButton, {},
                            QPoint(
                                random.bounded(qMax(1, c->width())), random.bounded(qMax(1, c->height()))));
                }
            } else if (what < 90) {
                QAction* a = actions.at(random.bounded(actions.size()));
                if (a->isEnabled())
                    a->trigger();
            } else {
                QGuiApplication::clipboard()->setText(clips.at(random.bounded(clips.size())));
            }
            w.aclMainUpdate();
            pagesSeen.insert(w.currentPage()->objectName());
            const QString problem = checkRegister(*w.table());
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(problem)));
            QVERIFY2(w.isVisible(), qPrintable(QStringLiteral("step %1 kind %2").arg(step).arg(what)));
            if (step % 200 == 0) {
                Notices::clearShown();
                QCoreApplication::processEvents();
            }
        }
        // The run really moved between the list and the entry page.
        QVERIFY(pagesSeen.contains(QStringLiteral("tshGrid")));
        QVERIFY(pagesSeen.contains(QStringLiteral("tshGPS")));
        if (auto* calc = TfrmCalculadora::instancia())
            calc->close();
        QVERIFY(w.close());
        Notices::setTestMode(false);
        // "Sobre o GPS" windows close themselves after ten seconds; the test does not wait.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<TAboutBox*>(top))
                delete top;
        }
        TfrmMain::setProgramFolderForTest(QString());
        Clock::setInstance(nullptr);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
