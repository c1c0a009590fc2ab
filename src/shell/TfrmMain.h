#pragma once

#include "platform/MessageBox.h"
#include "shell/CreditsWatcher.h"
#include "shell/SplashAnimation.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QStackedWidget;
class QTimer;
class QToolBar;
class PageHeader;
class TEnterAsTab;

// The program's one lasting window: four pages without tabs, their headers
// and toolbars, the page step, the splash and the way out.
class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    void NavegarPagina();
    MessageBox::Answer Pergunta(const QString& text);
    void actSairExecute();
    void actVoltarExecute();
    void imgEntrarClick();
    void timMainTimer();
    void aclMainUpdate();

    QWidget* currentPage() const;
    QString programFolder() const { return m_programFolder; }
    const SplashAnimation& splash() const { return m_splash; }
    QTimer* timMain() const { return m_timMain; }

    // What stands in for each page's content until its subsystem fills it.
    QWidget* content(QWidget* page) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormKeyDown(QKeyEvent* event);
    void tshGPSEnter();
    bool headerMouseEvent(QWidget* control, QEvent* event);

    QAction* makeAction(const char* name, const QString& hint, int picture);
    QToolBar* makeToolbar(const char* name, const QList<QAction*>& actions);
    QWidget* makePage(const char* name, PageHeader* header);
    void showPage(QWidget* page);
    bool registerEmpty() const;
    void LimparGuia();
    void CarregarCodigosPagamento();
    void actInserirExecute();
    void actCancelExecute();
    void updateSplashWidgets();

    QString m_programFolder;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_tshGPS = nullptr;
    QWidget* m_tshGrid = nullptr;
    QWidget* m_tshSplash = nullptr;
    QWidget* m_tshPreview = nullptr;
    QList<PageHeader*> m_headers;
    QList<QWidget*> m_dragControls;
    QList<QAction*> m_actions;
    QLabel* m_image3 = nullptr;
    QWidget* m_shpLaser = nullptr;
    QLabel* m_imgEntrar = nullptr;
    QTimer* m_timMain = nullptr;
    TEnterAsTab* m_enterAsTab = nullptr;
    SplashAnimation m_splash;
    CreditsWatcher m_credits;
    QPoint m_dragAnchor;
    const QEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
    bool m_closing = false;
    bool m_centred = false;
};
