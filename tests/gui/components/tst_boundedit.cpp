#include "gui/components/DataSource.h"
#include "gui/components/TDBMatricula.h"
#include "gui/components/TDBMemo.h"
#include "support/FakeDataSet.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

// Changes by other means than typing, on both data-bound edit fields: each
// must ask the table first, and change nothing when the table says no.
namespace {

const QString kField = QStringLiteral("CAMPO");

// Qt hands a drop only to the widget its drag is over; the handler is
// called as that delivery would call it.
struct DropMemo : TDBMemo
{
    using TDBMemo::dropEvent;
    using TDBMemo::TDBMemo;
};
struct DropMatricula : TDBMatricula
{
    using TDBMatricula::dropEvent;
    using TDBMatricula::TDBMatricula;
};

struct Bound
{
    explicit Bound(const QString& kind)
        : dataSet({ kField })
    {
        source.setDataSet(&dataSet);
        if (kind == QLatin1String("memo")) {
            auto* memo = new DropMemo(&window);
            memo->setDataSource(&source);
            memo->setDataField(kField);
            field = memo;
        } else {
            auto* edit = new DropMatricula(&window);
            edit->setDataSource(&source);
            edit->setDataField(kField);
            field = edit;
        }
        window.resize(300, 100);
        field->resize(280, 60);
    }

    QString shown() const
    {
        if (auto* memo = qobject_cast<TDBMemo*>(field))
            return memo->toPlainText();
        return static_cast<TDBMatricula*>(field)->valueText();
    }

    void drop(QDropEvent* event)
    {
        if (auto* memo = dynamic_cast<DropMemo*>(field))
            memo->dropEvent(event);
        else
            static_cast<DropMatricula*>(field)->dropEvent(event);
    }

    // Nothing of the user's change reached the table or the field.
    bool untouched() const
    {
        return dataSet.state() == DataSet::State::Browse && dataSet.writes.isEmpty() && shown().isEmpty();
    }

    FakeDataSet dataSet;
    DataSource source;
    QWidget window;
    QWidget* field = nullptr;
};

} // namespace

class TestBoundEdit : public QObject
{
    Q_OBJECT

private slots:
    void changes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("modifiable");
        for (const char* kind : { "memo", "identifier" }) {
            QTest::addRow("%s, table may change", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, table may not", kind) << QString::fromLatin1(kind) << false;
        }
    }

    void dropAsksTheTable_data() { changes_data(); }
    void dropAsksTheTable()
    {
        QFETCH(QString, kind);
        QFETCH(bool, modifiable);
        Bound b(kind);
        b.dataSet.modifiable = modifiable;
        b.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        QMimeData data;
        data.setText(QStringLiteral("123"));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        b.drop(&drop);
        QCOMPARE(b.untouched(), !modifiable);
        QCOMPARE(b.shown().trimmed() == QLatin1String("123"), modifiable);
    }

    void inputMethodAsksTheTable_data() { changes_data(); }
    void inputMethodAsksTheTable()
    {
        QFETCH(QString, kind);
        QFETCH(bool, modifiable);
        Bound b(kind);
        b.dataSet.modifiable = modifiable;
        b.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        b.field->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("7"));
        QApplication::sendEvent(b.field, &commit);
        QCOMPARE(b.untouched(), !modifiable);
        QCOMPARE(b.shown() == QLatin1String("7"), modifiable);
    }

    void menuOffersPasteOnlyWhenTheTableMayChange_data() { changes_data(); }
    void menuOffersPasteOnlyWhenTheTableMayChange()
    {
        QFETCH(QString, kind);
        QFETCH(bool, modifiable);
        Bound b(kind);
        b.dataSet.modifiable = modifiable;
        b.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        QApplication::clipboard()->setText(QStringLiteral("42"));
        // A text box takes the mouse's menu request on its viewport.
        QWidget* target = b.field;
        if (auto* memo = qobject_cast<TDBMemo*>(b.field))
            target = memo->viewport();
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &request);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Qt names its menu's actions only in their text, with the shortcut.
        const QString pasteKeys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text().endsWith(QLatin1Char('\t') + pasteKeys))
                paste = action;
        }
        // A read-only field's menu has no paste at all.
        QCOMPARE(paste && paste->isEnabled(), modifiable);
        menu->close();
        // The field is as editable as before the menu.
        QVERIFY(!b.field->property("readOnly").toBool());
        QApplication::clipboard()->clear();
    }
};

QTEST_MAIN(TestBoundEdit)
#include "tst_boundedit.moc"
