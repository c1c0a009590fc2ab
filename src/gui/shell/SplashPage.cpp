#include "gui/shell/SplashPage.h"

#include "gui/shell/Pictures.h"
#include "gui/shell/SplashAnimation.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

SplashPage::SplashPage(const QSize& size, QWidget* parent)
    : QWidget(parent)
{
    // In drawing order: the picture, the laser over it, Entrar on top.
    m_image3 = new QLabel(this);
    m_image3->setObjectName(QStringLiteral("Image3"));
    m_image3->setGeometry(QRect(QPoint(0, 0), size));
    m_image3->setPixmap(Pictures::splash(size));
    m_shpLaser = new QWidget(this);
    m_shpLaser->setObjectName(QStringLiteral("shpLaser"));
    m_shpLaser->setAutoFillBackground(true);
    QPalette red = m_shpLaser->palette();
    red.setColor(QPalette::Window, Qt::red);
    m_shpLaser->setPalette(red);
    m_imgEntrar = new QLabel(this);
    m_imgEntrar->setObjectName(QStringLiteral("imgEntrar"));
    m_imgEntrar->setGeometry(344, 53, 92, 37);
    m_imgEntrar->hide();
    m_imgEntrar->installEventFilter(this);
}

void SplashPage::prepareEntrar()
{
    m_imgEntrar->setPixmap(Pictures::entrar());
    m_imgEntrar->setCursor(Qt::PointingHandCursor);
    m_imgEntrar->setToolTip(QStringLiteral("Entrar"));
}

void SplashPage::follow(const SplashAnimation& animation)
{
    m_shpLaser->setGeometry(
        animation.laserLeft(), animation.laserTop(), animation.laserWidth(), SplashAnimation::kLaserHeight);
    m_shpLaser->setVisible(animation.laserWidth() > 0);
}

void SplashPage::toggleEntrar()
{
    m_imgEntrar->setVisible(m_imgEntrar->isHidden());
}

bool SplashPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_imgEntrar && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_imgEntrar->isVisible())
        emit entrarClicked();
    return QWidget::eventFilter(watched, event);
}
