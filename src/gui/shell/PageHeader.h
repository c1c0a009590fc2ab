#pragma once

#include <QFrame>
#include <QPoint>

class QLabel;
class QToolBar;

// The 43-pixel band across the top of every page but the splash: logo,
// dark blue title panel with title and subtitle, and the page's toolbar.
// The window has no frame: dragging the logo or the title panel with the
// left button moves it.
class PageHeader : public QFrame
{
    Q_OBJECT

public:
    struct Names
    {
        QString logo;
        QString panel;
        QString title;
        QString subtitle;
    };

    PageHeader(const Names& names, const QString& subtitle, QToolBar* toolbar, QWidget* parent = nullptr);

    QLabel* logo() const { return m_logo; }
    QFrame* panel() const { return m_panel; }
    QLabel* title() const { return m_title; }
    QLabel* subtitle() const { return m_subtitle; }

    static constexpr int kHeight = 43;
    static constexpr int kSpacer = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint m_dragAnchor;
    QLabel* m_logo;
    QFrame* m_panel;
    QLabel* m_title;
    QLabel* m_subtitle;
};
