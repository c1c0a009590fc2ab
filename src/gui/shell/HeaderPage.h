#pragma once

#include <QWidget>

class PageHeader;

// A page of the main window under its header: the header across the top, a
// five-pixel gap, and the page's own content filling the rest.
class HeaderPage : public QWidget
{
    Q_OBJECT

public:
    HeaderPage(const QString& name, PageHeader* header, QWidget* parent = nullptr);

    PageHeader* header() const { return m_header; }
    // The area under the header.
    QWidget* content() const { return m_content; }
    // Fills the area under the header with the widget.
    void setContent(QWidget* widget);

private:
    PageHeader* m_header;
    QWidget* m_content;
};
