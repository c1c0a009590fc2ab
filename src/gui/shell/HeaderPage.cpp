#include "gui/shell/HeaderPage.h"

#include "gui/shell/PageHeader.h"

#include <QVBoxLayout>

HeaderPage::HeaderPage(const QString& name, PageHeader* header, QWidget* parent)
    : QWidget(parent)
    , m_header(header)
{
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addSpacing(PageHeader::kSpacer);
    m_content = new QWidget(this);
    m_content->setObjectName(name + QStringLiteral("Content"));
    column->addWidget(m_content, 1);
}

void HeaderPage::setContent(QWidget* widget)
{
    auto* box = new QVBoxLayout(m_content);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(widget);
}
