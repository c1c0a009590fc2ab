#include "gui/shell/PageHeader.h"

#include "gui/shell/Pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>

namespace {
const QColor kTitleBlue(10, 90, 161);
}

PageHeader::PageHeader(const Names& names, const QString& subtitle, QToolBar* toolbar, QWidget* parent)
    : QFrame(parent)
{
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTitleBlue);
    setPalette(pal);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* logoPanel = new QFrame(this);
    logoPanel->setFixedWidth(56);
    logoPanel->setAutoFillBackground(true);
    QPalette white = logoPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    logoPanel->setPalette(white);
    logoPanel->setFrameShape(QFrame::Panel);
    logoPanel->setFrameShadow(QFrame::Raised);
    auto* logoLayout = new QHBoxLayout(logoPanel);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    m_logo = new QLabel(logoPanel);
    m_logo->setObjectName(names.logo);
    m_logo->setFixedSize(48, 36);
    m_logo->setPixmap(Pictures::logo());
    logoLayout->addWidget(m_logo, 0, Qt::AlignCenter);
    row->addWidget(logoPanel);

    m_panel = new QFrame(this);
    m_panel->setObjectName(names.panel);
    m_panel->setAutoFillBackground(true);
    m_panel->setPalette(pal);
    auto* texts = new QVBoxLayout(m_panel);
    texts->setContentsMargins(6, 4, 4, 3);
    texts->setSpacing(2);

    QFont font(QStringLiteral("Verdana"));
    font.setBold(true);
    font.setItalic(true);
    font.setPointSize(8);
    m_title = new QLabel(m_panel);
    m_title->setObjectName(names.title);
    m_title->setFont(font);
    m_title->setText(QStringLiteral("Guia da Previdência Social - GPS"));
    QPalette whiteText = m_title->palette();
    whiteText.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(whiteText);
    texts->addWidget(m_title);

    QFont subFont = font;
    subFont.setPixelSize(13);
    m_subtitle = new QLabel(subtitle, m_panel);
    m_subtitle->setObjectName(names.subtitle);
    m_subtitle->setFont(subFont);
    m_subtitle->setFixedHeight(16);
    m_subtitle->setPalette(whiteText);
    texts->addWidget(m_subtitle);
    texts->addStretch();
    row->addWidget(m_panel, 1);

    if (toolbar) {
        toolbar->setParent(this);
        toolbar->setAutoFillBackground(true);
        toolbar->setPalette(pal);
        row->addWidget(toolbar, 0, Qt::AlignVCenter);
    }

    for (QWidget* control : { static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_title),
             static_cast<QWidget*>(m_subtitle), static_cast<QWidget*>(m_logo) })
        control->installEventFilter(this);
}

bool PageHeader::eventFilter(QObject* watched, QEvent* event)
{
    // Measured against the screen rather than the control, so the same move
    // seen again on its way up to the parents moves the window only once.
    if (event->type() == QEvent::MouseButtonPress) {
        m_dragAnchor = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - window()->pos();
    } else if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            window()->move(mouse->globalPosition().toPoint() - m_dragAnchor);
    }
    return QFrame::eventFilter(watched, event);
}
