#include "gui/register/GroupPanel.h"

#include "gui/register/GridHeaderView.h"
#include "gui/register/RegisterGridStyle.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

const QString GroupPanel::textoVazio
    = QStringLiteral("Arraste o cabeçalho da coluna para este painel para agrupar");

namespace {
const char* const kColumnProperty = "gridColumn";

bool carriesColumn(const QMimeData* mime, int* column)
{
    bool ok = false;
    *column = mime->data(GridHeaderView::columnMimeType).toInt(&ok);
    return mime->hasFormat(GridHeaderView::columnMimeType) && ok;
}
} // namespace

GroupPanel::GroupPanel(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_placeholder(new QLabel(textoVazio, this))
{
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, RegisterGridStyle::groupPanel);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFont(RegisterGridStyle::font(8, true));
    m_layout->setContentsMargins(8, 5, 8, 5);
    m_layout->setSpacing(6);
    m_placeholder->setObjectName(QStringLiteral("groupPanelText"));
    m_layout->addWidget(m_placeholder);
    m_layout->addStretch(1);
    setMinimumHeight(QFontMetrics(font()).height() + 18);
}

QString GroupPanel::placeholderText() const
{
    return m_placeholder->text();
}

bool GroupPanel::showsPlaceholder() const
{
    return !m_placeholder->isHidden();
}

void GroupPanel::setColumns(const QList<QPair<int, QString>>& columns)
{
    // A button may be the one being dragged right now: let it finish first.
    for (QWidget* button : std::as_const(m_buttons)) {
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    m_placeholder->setVisible(columns.isEmpty());
    int position = 1;
    for (const auto& [column, caption] : columns) {
        auto* button = new QWidget(this);
        button->setObjectName(QStringLiteral("groupButton%1").arg(column));
        button->setProperty(kColumnProperty, column);
        button->setAutoFillBackground(true);
        QPalette pal = button->palette();
        pal.setColor(QPalette::Window, RegisterGridStyle::header);
        pal.setColor(QPalette::WindowText, Qt::black);
        pal.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(pal);
        button->installEventFilter(this);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(6, 1, 1, 1);
        row->setSpacing(2);
        auto* label = new QLabel(caption, button);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label);
        auto* remove = new QToolButton(button);
        remove->setObjectName(QStringLiteral("removeGroup%1").arg(column));
        remove->setText(QStringLiteral("×"));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::ArrowCursor);
        connect(
            remove, &QToolButton::clicked, this, [this, column = column] { emit ungroupRequested(column); });
        row->addWidget(remove);
        m_layout->insertWidget(position++, button);
        m_buttons.append(button);
    }
}

int GroupPanel::levelAt(int x) const
{
    int level = 0;
    for (const QWidget* button : m_buttons) {
        if (x > button->geometry().center().x())
            ++level;
    }
    return level;
}

void GroupPanel::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void GroupPanel::dragMoveEvent(QDragMoveEvent* event)
{
    int column;
    if (carriesColumn(event->mimeData(), &column))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GroupPanel::dropEvent(QDropEvent* event)
{
    int column;
    if (!carriesColumn(event->mimeData(), &column)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit groupRequested(column, levelAt(event->position().toPoint().x()));
}

// A grouped column's button can be dragged to another level, or back onto
// the headers to stop grouping by it.
bool GroupPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QWidget*>(watched);
    if (!button || !m_buttons.contains(button))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        if ((move->buttons() & Qt::LeftButton)
            && (move->position().toPoint() - m_pressPos).manhattanLength()
                >= QApplication::startDragDistance()) {
            auto* mime = new QMimeData;
            mime->setData(GridHeaderView::columnMimeType,
                QByteArray::number(button->property(kColumnProperty).toInt()));
            auto* drag = new QDrag(this);
            drag->setMimeData(mime);
            drag->setPixmap(button->grab());
            drag->setHotSpot(m_pressPos);
            drag->exec(Qt::MoveAction);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
