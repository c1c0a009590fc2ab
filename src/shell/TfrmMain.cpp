/*
 * The main window is a frameless, fixed-size window whose stacked pages are a splash, a
 * contributor list, an entry form and a slip preview. Construction builds only the register
 * dataset, the splash and the shared timer. Five numbered steps build the rest: the Entrar
 * picture, the actions and toolbars, the pages, the entry page, and the list and preview. They run
 * either at once or one per event-loop turn after the first paint, and every handler that needs
 * those parts calls completeCreate first. The register is loaded on the first non-spontaneous show
 * and saved on close. One application-wide event filter and an about-to-block hook drive keys,
 * dragging and action enabling.
 */
#include "shell/TfrmMain.h"

#include "components/DataSource.h"
#include "components/TDBMatricula.h"
#include "components/TEnterAsTab.h"
#include "components/TMoneyEdit.h"
#include "platform/Clock.h"
#include "platform/TituloPrincipal.h"
#include "register/ClientDataSet.h"
#include "register/GridTreeView.h"
#include "register/RegisterFields.h"
#include "register/RegisterFile.h"
#include "register/RegisterGrid.h"
#include "register/RegisterLimits.h"
#include "register/RegisterOperations.h"
#include "rules/CodigosPagamento.h"
#include "rules/TEntryPage.h"
#include "shell/Application.h"
#include "shell/PageHeader.h"
#include "shell/Pictures.h"
#include "slip/Barcode.h"
#include "slip/SlipPreview.h"
#include "slip/SlipPrinter.h"
#include "slip/SlipReport.h"
#include "slip/SlipValues.h"
#include "windows/TAboutBox.h"
#include "windows/TfrmCalculadora.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// An empty value means the executable's folder. FormCreate reads it once, so
// setProgramFolderForTest must come before construction.
QString g_programFolderForTest;
// The window, the splash label and the splash animation's width are all built from this fixed
// client size.
constexpr int kClientWidth = 672;
constexpr int kClientHeight = 334;
// The animation was paced by a 1 ms timer that the desktop delivered about
// every 15 ms; a real 1 ms timer would finish it before anyone saw it.
constexpr int kSplashTickMs = 15;
// Timer interval once the splash has played: the Entrar picture then flips visibility every half
// second.
constexpr int kBlinkMs = 500;
// Timer interval after entering: a validation starts the timer, and the status is cleared one
// tick, five seconds, later.
constexpr int kStatusMs = 5000;

// Hints keep their CRLF in the action's "hint" property; tooltips get plain "\n" breaks.
QString hintText(const QString& hint)
{
    QString shown = hint;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

TfrmMain::TfrmMain(QWidget* parent, Construction construction)
    : QWidget(parent)
    , m_splash(kClientWidth)
{
    setObjectName(QStringLiteral("frmMain"));
    // The window has no frame, so headerMouseEvent's drag on the page headers is how the user
    // moves it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(Application::title());
    // Tooltips still show while the window is inactive.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    FormCreate(construction);
}

QSize TfrmMain::clientSize()
{
    return QSize(kClientWidth, kClientHeight);
}

TfrmMain::~TfrmMain()
{
    // The filter sits on qApp, not on this widget, so it must be removed or qApp would keep
    // calling a destroyed object.
    qApp->removeEventFilter(this);
}

// Actions are children of the window and carry their object name, so action() can find them later
// with findChild. A negative picture leaves the action without an icon.
QAction* TfrmMain::makeAction(const char* name, const QString& hint, int picture)
{
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("hint", hint);
    action->setToolTip(hintText(hint));
    if (picture >= 0)
        action->setIcon(Pictures::imlMain(picture));
    m_actions.append(action);
    return action;
}

QToolBar* TfrmMain::makeToolbar(const char* name, const QList<QAction*>& actions)
{
    // Toolbars are parented to the window at first. createPages finds them by object name and
    // hands them to a PageHeader.
    auto* bar = new QToolBar(this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setStyleSheet(QStringLiteral(
        "QToolBar { border: none; spacing: 0px; padding: 0px; background: rgb(10, 90, 161); }"
        "QToolBar::separator { background: rgba(255, 255, 255, 110); width: 1px; margin: 6px 3px; }"
        "QToolButton { border: 1px solid transparent; border-radius: 3px; background: transparent; }"
        "QToolButton:hover { border-color: rgba(255, 255, 255, 150); background: rgba(255, 255, 255, 40); }"
        "QToolButton:pressed { background: rgba(0, 0, 0, 60); }"));
    // nullptr marks an empty gap, the separator action a drawn divider.
    for (QAction* action : actions) {
        if (!action) {
            auto* gap = new QWidget(bar);
            gap->setFixedWidth(8);
            bar->addWidget(gap);
        } else if (action->isSeparator()) {
            bar->addSeparator();
        } else {
            bar->addAction(action);
            // widgetForAction returns the button the bar made for the action. It is renamed "btn_"
            // plus the action name.
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                button->setFixedSize(31, 33);
                button->setObjectName(QStringLiteral("btn_") + action->objectName());
            }
        }
    }
    return bar;
}

// A page is an optional header, a fixed spacer, and a content widget named after the page plus
// "Content" that takes all the stretch. content() finds that widget by the same name.
QWidget* TfrmMain::makePage(const char* name, PageHeader* header, int index)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (header) {
        column->addWidget(header);
        column->addSpacing(PageHeader::kSpacer);
        m_headers.append(header);
        // Every part of a header is registered as a drag control, so pressing on any of them
        // starts moving the window.
        m_dragControls << header->panel() << header->title() << header->subtitle() << header->logo();
    }
    auto* content = new QWidget(page);
    content->setObjectName(QString::fromLatin1(name) + QStringLiteral("Content"));
    column->addWidget(content, 1);
    // QStackedWidget appends when the index is past the end. createPages relies on this to put the
    // preview last.
    m_pages->insertWidget(index, page);
    return page;
}

void TfrmMain::fillContent(QWidget* page, QWidget* widget)
{
    // The widget fills the page's content area through a margin-less layout.
    auto* box = new QVBoxLayout(content(page));
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(widget);
}

QWidget* TfrmMain::content(QWidget* page) const
{
    // A null page gives null.
    return page ? page->findChild<QWidget*>(page->objectName() + QStringLiteral("Content")) : nullptr;
}

namespace {
// What createEntrar, createActions, createPages, createEntryPage and
// createListAndPreview build, in that order.
constexpr int kSteps = 5;
} // namespace

void TfrmMain::FormCreate(Construction construction)
{
    // 1. Program folder, where the register lives.
    m_programFolder
        = g_programFolderForTest.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolderForTest;
    // The folder is normalised to end in '/' whichever source it came from.
    if (!m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder += QLatin1Char('/');

    // 2. Number and date formats are fixed process-wide in Application.

    // The register comes before any window part: showing loads it.
    m_table = new ClientDataSet(this);
    m_table->setObjectName(QStringLiteral("ClientDataSet"));
    m_dsrMain = new DataSource(this);
    m_dsrMain->setObjectName(QStringLiteral("dsrMain"));
    m_dsrMain->setDataSet(m_table);
    // RegisterOperations is owned by the window and works on m_table for insert, delete, select,
    // post, cancel and action availability.
    m_operations = std::make_unique<RegisterOperations>(m_table);
    connect(m_table, &ClientDataSet::beforePost, this, &TfrmMain::ClientDataSetBeforePost);
    connect(m_table, &ClientDataSet::afterPost, this, &TfrmMain::ClientDataSetAfterPost);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // Splash page: picture, laser and the Entrar picture, in drawing order.
    m_tshSplash = makePage("tshSplash", nullptr, 0);
    QWidget* splashArea = content(m_tshSplash);
    m_image3 = new QLabel(splashArea);
    m_image3->setObjectName(QStringLiteral("Image3"));
    m_image3->setGeometry(0, 0, kClientWidth, kClientHeight);
    // Pictures::splash hands over the picture that prepareSplash drew for the same size, so
    // clientSize must match the size used at start-up.
    m_image3->setPixmap(Pictures::splash(clientSize()));
    // The laser is a plain widget filled red. updateSplashWidgets sets its place and size from the
    // animation state on every tick.
    m_shpLaser = new QWidget(splashArea);
    m_shpLaser->setObjectName(QStringLiteral("shpLaser"));
    m_shpLaser->setAutoFillBackground(true);
    QPalette red = m_shpLaser->palette();
    red.setColor(QPalette::Window, Qt::red);
    m_shpLaser->setPalette(red);
    m_imgEntrar = new QLabel(splashArea);
    m_imgEntrar->setObjectName(QStringLiteral("imgEntrar"));
    // Fixed spot in client coordinates. Its picture only arrives in step 0, createEntrar.
    m_imgEntrar->setGeometry(344, 53, 92, 37);

    // 5. Splash start state, busy pointer, timer.
    m_timMain = new QTimer(this);
    m_timMain->setObjectName(QStringLiteral("timMain"));
    m_timMain->setInterval(kSplashTickMs);
    connect(m_timMain, &QTimer::timeout, this, &TfrmMain::timMainTimer);
    // This pushes the wait cursor. The loops in timMainTimer and imgEntrarClick later pop every
    // stacked override cursor, not just this one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_timMain->start();
    // Hidden until the animation's ToggleEntrar ticks start flipping it.
    m_imgEntrar->hide();
    updateSplashWidgets();

    // 7. Enter moves between fields from now on.
    m_enterAsTab = new TEnterAsTab(this);
    m_enterAsTab->setObjectName(QStringLiteral("EnterAsTab"));
    // Enter in the calculator's keypad is its own "=" key.
    m_enterAsTab->setExcludeComponents(
        TEnterAsTab::defaultExcludeComponents() << QStringLiteral("TCalculadoraTeclado"));
    m_enterAsTab->Activate();

    // One application-wide filter serves the key preview (the window sees
    // every key before the focused control), the header drag and the Entrar
    // click; per-control filters would see each event a second time.
    qApp->installEventFilter(this);
    // aboutToBlock fires each time the loop is about to wait, so aclMainUpdate runs once after
    // each burst of events, as an idle handler would.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TfrmMain::aclMainUpdate);

    // 8. Start on the splash.
    showPage(m_tshSplash);

    // Otherwise the first paintEvent schedules the remaining steps.
    if (construction == Construction::Whole)
        completeCreate();
}

void TfrmMain::createEntrar()
{
    // Hidden until the splash has played; its text is the first the window
    // draws, and loading the fonts (or the pointer's theme) would hold up
    // the first paint.
    m_imgEntrar->setPixmap(Pictures::entrar());
    m_imgEntrar->setCursor(Qt::PointingHandCursor);
    m_imgEntrar->setToolTip(QStringLiteral("Entrar"));
}

// Step 1. The numbers are imlMain picture indices, and actEditar and actVoltar share picture 3.
// actPost and actCancel get no icon and go on no toolbar; they are reached through action() by
// name.
void TfrmMain::createActions()
{
    auto* actInserir = makeAction("actInserir", QStringLiteral("Inserir um\r\nnovo Item"), 0);
    auto* actExcluir = makeAction("actExcluir", QStringLiteral("Excluir o item \r\nselecionado"), 1);
    auto* actImprimir = makeAction("actImprimir", QStringLiteral("Imprimir a GPS"), 2);
    auto* actSair = makeAction("actSair", QStringLiteral("Sair do Programa"), 4);
    auto* actEditar = makeAction("actEditar", QStringLiteral("Completar os dados\r\npara a Impressão"), 3);
    auto* actSelecionar = makeAction("actSelecionar", QStringLiteral("Selecionar \r\noutro Item"), 5);
    makeAction("actPost", QStringLiteral("Confirma as alterações"), -1);
    makeAction("actCancel", QStringLiteral("Desfaz as alterações"), -1);
    auto* actSobre = makeAction("actSobre", QStringLiteral("Sobre o GPS..."), 9);
    auto* actLgPagina = makeAction("actLgPagina", QStringLiteral("Exibir na largura \r\nda Página"), 12);
    auto* actPg100 = makeAction("actPg100", QStringLiteral("Exibir em tamanho \r\nOriginal"), 11);
    auto* actGerar = makeAction("actGerar", QStringLiteral("Gerar a GPS"), 10);
    auto* actVoltar = makeAction("actVoltar", QStringLiteral("Voltar ao Preenchimento"), 3);
    auto* actRetrair = makeAction("actRetrair", QStringLiteral("Retrair Grupo"), 14);
    auto* actExpandir = makeAction("actExpandir", QStringLiteral("Expandir Grupo"), 15);
    auto* actCalculadora = makeAction("actCalculadora", QStringLiteral("Calculadora"), 16);
    actCalculadora->setShortcut(QKeySequence(Qt::Key_F4));
    actCalculadora->setShortcutContext(Qt::WindowShortcut);
    // Adding F4 to the window itself keeps the shortcut live on every page, not only while the
    // page that holds tbrGPS is showing.
    addAction(actCalculadora);

    connect(actSair, &QAction::triggered, this, &TfrmMain::actSairExecute);
    connect(actVoltar, &QAction::triggered, this, &TfrmMain::actVoltarExecute);
    connect(actCalculadora, &QAction::triggered, this, &TfrmMain::actCalculadoraExecute);
    connect(actInserir, &QAction::triggered, this, &TfrmMain::actInserirExecute);
    connect(actExcluir, &QAction::triggered, this, &TfrmMain::actExcluirExecute);
    connect(actEditar, &QAction::triggered, this, &TfrmMain::actEditarExecute);
    connect(actSelecionar, &QAction::triggered, this, &TfrmMain::actSelecionarExecute);
    connect(action("actPost"), &QAction::triggered, this, &TfrmMain::actPostExecute);
    connect(action("actCancel"), &QAction::triggered, this, &TfrmMain::actCancelExecute);
    connect(actGerar, &QAction::triggered, this, &TfrmMain::GerarGuia);
    connect(actImprimir, &QAction::triggered, this, &TfrmMain::actImprimirExecute);
    connect(actSobre, &QAction::triggered, this, [] { MostrarSobre(); });
    connect(actRetrair, &QAction::triggered, this, [this] { m_grid->collapseAll(); });
    connect(actExpandir, &QAction::triggered, this, [this] { m_grid->expandAll(); });
    connect(actLgPagina, &QAction::triggered, this, [this] { m_preview->larguraPagina(); });
    connect(actPg100, &QAction::triggered, this, [this] { m_preview->tamanhoOriginal(); });

    // Each call makes a fresh separator action, since one action appears only once per toolbar.
    auto divider = [this] {
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        return separator;
    };
    // In makeToolbar, a null entry becomes an 8-pixel gap.
    QAction* const gap = nullptr;
    // The same action objects sit on several toolbars (actSobre and actSair on all three), so
    // enabling or disabling one changes every button for it.
    makeToolbar("tbrGPS",
        { actCalculadora, gap, actGerar, divider(), actSelecionar, gap, actSobre, divider(), actSair });
    makeToolbar("tbrGrid",
        { actRetrair, actExpandir, gap, actInserir, actExcluir, gap, actEditar, divider(), actSobre,
            divider(), actSair });
    makeToolbar("ToolBar1",
        { actLgPagina, actPg100, divider(), actVoltar, gap, actImprimir, gap, actSobre, divider(), actSair });
}

// Step 2. It needs the toolbars from step 1, found by object name.
void TfrmMain::createPages()
{
    QToolBar* tbrGPS = findChild<QToolBar*>(QStringLiteral("tbrGPS"));
    QToolBar* tbrGrid = findChild<QToolBar*>(QStringLiteral("tbrGrid"));
    QToolBar* toolBar1 = findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    // Around the splash page, which is already there: the list and the
    // entry page before it, the preview after.
    m_tshGPS = makePage("tshGPS",
        new PageHeader({ QStringLiteral("Image4"), QStringLiteral("pnlTitleGPS"), QStringLiteral("lblTitle2"),
                           QStringLiteral("Label13") },
            QStringLiteral("Preenchimento dos Dados para Impressão"), tbrGPS),
        0);
    // Stack order as pages are added: the splash starts alone at 0. tshGPS inserted at 0 gives
    // [GPS, splash], tshGrid at 1 gives [GPS, grid, splash], and tshPreview at 3 is appended.
    // Navigation uses widget pointers, never indices.
    m_tshGrid = makePage("tshGrid",
        new PageHeader({ QStringLiteral("Image2"), QStringLiteral("pnlTitleGrid"),
                           QStringLiteral("lblTitle1"), QStringLiteral("Label10") },
            QStringLiteral("Relação de Contribuintes"), tbrGrid),
        1);
    m_tshPreview = makePage("tshPreview",
        new PageHeader({ QStringLiteral("Image1"), QStringLiteral("Panel9"), QStringLiteral("lblTitle3"),
                           QStringLiteral("Label15") },
            QStringLiteral("Visualização / Impressão"), toolBar1),
        3);

    // 3. Version title: lblTitle1 is the one source the other two copy.
    auto* lblTitle1 = findChild<QLabel*>(QStringLiteral("lblTitle1"));
    // lblTitle1 exists only after the PageHeaders above are built. actCalculadoraExecute also
    // reads it for its caption.
    lblTitle1->setText(Application::versionTitle());
    findChild<QLabel*>(QStringLiteral("lblTitle2"))->setText(lblTitle1->text());
    findChild<QLabel*>(QStringLiteral("lblTitle3"))->setText(lblTitle1->text());
    setTituloPrincipal(lblTitle1->text());
}

void TfrmMain::updateSplashWidgets()
{
    m_shpLaser->setGeometry(
        m_splash.laserLeft(), m_splash.laserTop(), m_splash.laserWidth(), SplashAnimation::kLaserHeight);
    // A width of zero hides the laser instead of leaving a zero-width widget placed there.
    m_shpLaser->setVisible(m_splash.laserWidth() > 0);
}

void TfrmMain::showPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
    // Entering the entry page puts focus on its first field.
    if (page == m_tshGPS)
        tshGPSEnter();
}

QWidget* TfrmMain::currentPage() const
{
    return m_pages->currentWidget();
}

// One timer serves both the splash ticks and, after entering, the five-second status timeout.
// SplashAnimation::tick decides which effect applies.
void TfrmMain::timMainTimer()
{
    switch (m_splash.tick()) {
    case SplashAnimation::Effect::StopAndClearStatus:
        m_timMain->stop();
        break;
    case SplashAnimation::Effect::NormalPointerAndSlowDown:
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        m_timMain->setInterval(kBlinkMs);
        break;
    case SplashAnimation::Effect::ToggleEntrar:
        // Each blink tick flips the picture's visibility.
        m_imgEntrar->setVisible(m_imgEntrar->isHidden());
        break;
    case SplashAnimation::Effect::None:
        break;
    }
    // Once entered, the laser is no longer moved.
    if (!m_splash.entered())
        updateSplashWidgets();
}

// The entered() guard makes repeated clicks or Enter presses do nothing. The timer is left stopped
// at the status interval until a validation starts it.
void TfrmMain::imgEntrarClick()
{
    if (m_splash.entered())
        return;
    m_splash.enter();
    m_timMain->stop();
    m_timMain->setInterval(kStatusMs);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    NavegarPagina();
}

void TfrmMain::setProgramFolderForTest(const QString& folder)
{
    g_programFolderForTest = folder;
}

QAction* TfrmMain::action(const char* name) const
{
    return findChild<QAction*>(QString::fromLatin1(name));
}

// The const_cast lets a const reader force the remaining steps so that m_preview exists. The
// result is whatever report the preview holds.
const SlipReport& TfrmMain::report() const
{
    const_cast<TfrmMain*>(this)->completeCreate();
    return m_preview->relatorio();
}

// Step 3. It needs tshGPS from step 2.
void TfrmMain::createEntryPage()
{
    m_entry = new TEntryPage;
    m_entry->setDataSource(m_dsrMain);
    fillContent(m_tshGPS, m_entry);
    // Each validation run clears the status box five seconds later.
    connect(m_entry, &TEntryPage::validacaoIniciada, this, [this] { m_timMain->start(); });
    // Clicking the status label runs that tick at once instead of waiting.
    connect(m_entry, &TEntryPage::lblStatusClick, this, &TfrmMain::timMainTimer);
}

// Step 4. A double-click or Enter on a row acts as actEditar, which moves from the list to the
// entry page.
void TfrmMain::createListAndPreview()
{
    m_grid = new RegisterGrid;
    m_grid->setObjectName(QStringLiteral("cxGrid"));
    m_grid->setDataSet(m_table);
    fillContent(m_tshGrid, m_grid);
    connect(m_grid, &RegisterGrid::rowDoubleClicked, this, &TfrmMain::actEditarExecute);
    connect(m_grid, &RegisterGrid::enterPressed, this, &TfrmMain::actEditarExecute);

    m_preview = new SlipPreview;
    m_preview->setObjectName(QStringLiteral("ppViewer1"));
    fillContent(m_tshPreview, m_preview);
}

bool TfrmMain::runNextStep()
{
    // Each step finds parts that earlier steps made, so the order is fixed. Past the last step it
    // returns false and changes nothing.
    switch (m_nextStep) {
    case 0:
        createEntrar();
        break;
    case 1:
        createActions();
        break;
    case 2:
        createPages();
        break;
    case 3:
        createEntryPage();
        break;
    case 4:
        createListAndPreview();
        break;
    default:
        return false;
    }
    ++m_nextStep;
    return true;
}

void TfrmMain::completeCreate()
{
    // Each step runs at most once, whether it was triggered here, by the deferred timer or by a
    // handler.
    while (runNextStep()) { }
}

bool TfrmMain::isComplete() const
{
    return m_nextStep >= kSteps;
}

void TfrmMain::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The splash is on the screen: build the rest between its frames, one
    // step per turn of the event loop so input keeps flowing.
    if (m_stepsScheduled || isComplete())
        return;
    m_stepsScheduled = true;
    auto* steps = new QTimer(this);
    connect(steps, &QTimer::timeout, this, [this, steps] {
        if (!runNextStep())
            steps->deleteLater();
    });
    steps->start(0);
}

bool TfrmMain::registerEmpty() const
{
    return m_table->isEmpty();
}

void TfrmMain::LimparGuia()
{
    // m_entry exists only after step 3.
    completeCreate();
    m_entry->LimparGuia();
}

void TfrmMain::CarregarCodigosPagamento()
{
    completeCreate();
    m_entry->CarregarCodigosPagamento();
}

void TfrmMain::actInserirExecute()
{
    // inserir returns false when the register is full, and only the limit message is shown.
    // Otherwise the window moves on as NavegarPagina decides.
    if (!m_operations->inserir()) {
        MostrarAviso(RegisterLimits::mensagemCheio());
        return;
    }
    NavegarPagina();
}

void TfrmMain::actExcluirExecute()
{
    // Pergunta is adapted to a yes/no callback, so excluir proceeds only on Yes.
    m_operations->excluir(
        [this](const QString& question) { return Pergunta(question) == MessageBox::Answer::Yes; });
}

void TfrmMain::actEditarExecute()
{
    NavegarPagina();
}

void TfrmMain::actSelecionarExecute()
{
    m_operations->selecionar();
    NavegarPagina();
}

void TfrmMain::actPostExecute()
{
    m_operations->post();
}

void TfrmMain::actCancelExecute()
{
    m_operations->cancel();
}

void TfrmMain::ClientDataSetBeforePost()
{
    // An empty string goes in when TpMatDeTipo yields no value for the field's registration type.
    m_operations->ClientDataSetBeforePost(TpMatDeTipo(m_entry->edt5()->TpMatricula()).value_or(QString()));
}

void TfrmMain::ClientDataSetAfterPost()
{
    // After each post the payment codes are reloaded, which also completes construction.
    CarregarCodigosPagamento();
}

void TfrmMain::GerarGuia()
{
    completeCreate();
    // 1. Leaving the edited field runs its exit handling first.
    if (auto* panel = findChild<QWidget*>(QStringLiteral("pnlTitleGPS")))
        panel->setFocus(Qt::OtherFocusReason);

    // 2, 3.
    const TDadosGPS antes = m_entry->dados();
    // The total is built from the amounts as entered and written to edt11 before validation.
    m_entry->edt11()->setText(antes.total().format());
    // Whether the slip carries a barcode is decided from the amounts before validation.
    const bool comCodigoBarras = GuiaComCodigoBarras(antes.inss, antes.outras, antes.atm);

    // 4.
    if (!m_entry->ValidarGuia())
        return;
    const TDadosGPS dados = m_entry->dados();

    // 9 needs the number before anything changes: a number that cannot be
    // built must not leave a half-filled report behind.
    QString numero;
    if (comCodigoBarras) {
        const auto montado = MontarCodigoBarras(
            dados.total(), dados.codigo, dados.identificador.texto, dados.competencia.anoMes);
        // Returning here comes before the post and before any report is filled, so a failed
        // barcode changes nothing.
        if (!montado) {
            MostrarAviso(QStringLiteral("Não foi possível montar o código de barras desta guia."));
            return;
        }
        numero = *montado;
    }

    // 5.
    if (m_table->isEditing())
        actPostExecute();

    // 6 to 9.
    SlipValues valores;
    valores.contribuinte = dados.texto;
    valores.vencimento = dados.vencimento;
    valores.codigoPagamento = dados.codigo;
    valores.competencia = dados.competencia.formatado;
    // The identifier comes from the table's formatted field; the amounts come from the entry
    // page's edits.
    valores.identificador = m_table->displayText(RegisterFields::ID_ESTAB_FMT);
    valores.valorInss = m_entry->edt6()->text();
    valores.valorOutrasEntidades = m_entry->edt9()->text();
    valores.valorAtmMultaJuros = m_entry->edt10()->text();
    valores.total = m_entry->edt11()->text();
    valores.codigoBarras = numero;
    SlipReport relatorio;
    PreencherRelatorio(relatorio, valores);

    // 10.
    showPage(m_tshPreview);
    m_preview->mostrar(relatorio);
}

void TfrmMain::actImprimirExecute()
{
    completeCreate();
    // This prints the preview's current report, which is whatever GerarGuia last built. Only a
    // Falhou result shows a message.
    const SlipPrinter::Resultado resultado = SlipPrinter::imprimir(m_preview->relatorio(), this);
    if (resultado.estado == SlipPrinter::Resultado::Estado::Falhou)
        MostrarAviso(resultado.falha);
}

void TfrmMain::NavegarPagina()
{
    // Tracing the routes: from the list it shows the entry page and loads the codes. From the
    // entry page it clears the guide and shows the list. From the splash it shows the list, then
    // starts an insert if the register is empty or focuses the grid if not.
    completeCreate();
    QWidget* const start = currentPage();
    if (start == m_tshGrid) {
        showPage(m_tshGPS);
        CarregarCodigosPagamento();
    } else if (start == m_tshGPS) {
        LimparGuia();
        showPage(m_tshGrid);
    } else if (start == m_tshSplash) {
        showPage(m_tshGrid);
        if (registerEmpty()) {
            actInserirExecute();
        } else if (QWidget* grid = m_grid->view()) {
            if (grid->isEnabled() && grid->focusPolicy() != Qt::NoFocus)
                grid->setFocus();
        }
    }
    // Only a start on the preview (Voltar) is still on it here, and it returns to the entry page.
    // Every other route ends by clearing the guide, so list to entry page runs
    // CarregarCodigosPagamento and then LimparGuia.
    if (currentPage() == m_tshPreview)
        showPage(m_tshGPS);
    else
        LimparGuia();
}

MessageBox::Answer TfrmMain::Pergunta(const QString& text)
{
    return MessageBox::question(this, Application::title(), text);
}

void TfrmMain::actSairExecute()
{
    if (Pergunta(QStringLiteral("Deseja sair da aplicação?")) != MessageBox::Answer::Yes)
        return;
    // close() then reaches closeEvent, where FormClose saves the register.
    m_operations->sair();
    close();
}

void TfrmMain::actVoltarExecute()
{
    NavegarPagina();
}

void TfrmMain::actCalculadoraExecute()
{
    completeCreate();
    // The caption copies lblTitle1, which exists only after step 2, hence completeCreate.
    const QString caption = findChild<QLabel*>(QStringLiteral("lblTitle1"))->text();
    TfrmCalculadora::Mostrar(this, caption, &m_calculadoraValor);
}

void TfrmMain::tshGPSEnter()
{
    if (auto* edt1 = m_tshGPS->findChild<QWidget*>(QStringLiteral("edt1"))) {
        if (edt1->isEnabled() && edt1->isVisible())
            edt1->setFocus();
    }
}

void TfrmMain::aclMainUpdate()
{
    // Needs m_grid, m_entry and m_preview, so it does nothing until all five steps have run.
    if (!isComplete())
        return;
    const RegisterOperations::Disponibilidade d
        = m_operations->disponibilidade(m_grid->hasSelectedRow(), m_grid->isGrouped());
    action("actPost")->setEnabled(d.actPost);
    action("actCancel")->setEnabled(d.actCancel);
    action("actEditar")->setEnabled(d.actEditar);
    action("actInserir")->setEnabled(d.actInserir);
    action("actExcluir")->setEnabled(d.actExcluir);
    action("actExpandir")->setEnabled(d.actExpandir);
    action("actRetrair")->setEnabled(d.actRetrair);
    // The entry page is refreshed on every idle pass with the insert state and today's date.
    m_entry->refresh(m_table->state() == DataSet::State::Insert, Clock::today());
    action("actPg100")->setEnabled(m_preview->tamanhoOriginalDisponivel());
    action("actLgPagina")->setEnabled(m_preview->larguraPaginaDisponivel());
}

void TfrmMain::FormShow()
{
    // m_loaded makes loading happen once per window.
    if (m_loaded)
        return;
    m_loaded = true;
    RegisterFile file(RegisterFile::fullName(m_programFolder));
    if (file.load(m_table) == RegisterFile::LoadResult::Damaged) {
        // m_damaged makes FormClose and saveRegister skip writing.
        m_damaged = true;
        MessageBox::show(
            this, MessageBox::Icon::None, Application::title(), RegisterFile::mensagemDanificado);
        // The file stays exactly as it was; the program ends.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

bool TfrmMain::FormClose()
{
    m_timMain->stop();
    // A register that was never loaded, or was found damaged, is not written, and the window may
    // close.
    if (m_damaged || !m_loaded)
        return true;
    RegisterFile file(RegisterFile::fullName(m_programFolder));
    switch (file.save(m_table)) {
    // A failed save returns false so the window stays open with the data still in memory.
    case RegisterFile::SaveResult::NotCreated:
        MessageBox::show(this, MessageBox::Icon::Error, Application::title(), file.naoCriadoText());
        return false;
    case RegisterFile::SaveResult::TooLarge:
        MessageBox::show(
            this, MessageBox::Icon::Error, Application::title(), RegisterLimits::mensagemGrandeDemais());
        return false;
    case RegisterFile::SaveResult::Saved:
    // KeptDamaged lets the window close here, but saveRegister counts only Saved as success.
    case RegisterFile::SaveResult::KeptDamaged:
        break;
    }
    return true;
}

bool TfrmMain::saveRegister()
{
    if (m_damaged || !m_loaded)
        return true;
    RegisterFile file(RegisterFile::fullName(m_programFolder));
    // Skipped cases count as success above; otherwise only a real Saved does.
    return file.save(m_table) == RegisterFile::SaveResult::Saved;
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a restore by the window system, are ignored. Centring and loading
    // happen on the program's own show.
    if (!event->spontaneous()) {
        if (!m_centred) {
            m_centred = true;
            // Places the window's centre on the screen's available centre: the top-left is that
            // centre minus half the window size.
            if (QScreen* screen = this->screen())
                move(screen->availableGeometry().center() - rect().center());
        }
        FormShow();
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A close from outside (the window manager, the session) keeps a
    // pending entry when a field of it was written; the file's save settles it.
    if (!m_closing) {
        // m_closing makes a close that arrives while FormClose is running, for example during its
        // message box, be accepted at once instead of saving again.
        m_closing = true;
        const bool saved = FormClose();
        m_closing = false;
        if (!saved) {
            // The register stays in memory; a later exit tries again.
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TfrmMain::FormKeyDown(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the splash acts as a click on Entrar.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentPage() == m_tshSplash) {
        imgEntrarClick();
        return;
    }
    // Every other key goes to the credits watcher with its time. The credits show only when it
    // reports a match.
    if (m_credits.keyPressed(key, event->modifiers(), Clock::elapsedMs()))
        MessageBox::show(
            this, MessageBox::Icon::Information, Application::title(), CreditsWatcher::creditText());
}

bool TfrmMain::headerMouseEvent(QEvent* event)
{
    // Measured against the screen rather than the control, so the same move
    // seen again on its way up to the parents moves the window only once.
    if (event->type() == QEvent::MouseButtonPress) {
        // The anchor is the cursor's offset from the window's top-left. For example, a press at
        // (500,300) with the window at (400,250) gives (100,50); a move to (520,310) then places
        // the window at (420,260).
        m_dragAnchor = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pos();
    } else if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            move(mouse->globalPosition().toPoint() - m_dragAnchor);
    }
    // Returns false so the header controls still get their own mouse events.
    return false;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on qApp and sees every object's events; only widgets matter here.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // An ignored key climbs to the parents as the same event object: only
    // its first delivery counts.
    if (event->type() == QEvent::KeyPress) {
        // Same event object and a receiver that contains the previous receiver means a propagated
        // copy. For example, a key ignored by an edit and then seen by its page is skipped the
        // second time.
        const bool propagated = event == m_lastEvent && m_lastReceiver && widget != m_lastReceiver
            && widget->isAncestorOf(m_lastReceiver);
        if (propagated)
            return false;
        m_lastEvent = event;
        m_lastReceiver = widget;
    }
    if (event->type() == QEvent::KeyPress) {
        // Only keys aimed at this window reach FormKeyDown, not those in dialogs. Returning false
        // still lets the focused control receive the key.
        if (widget->window() == this)
            FormKeyDown(static_cast<QKeyEvent*>(event));
        return false;
    }
    if (watched == m_imgEntrar && event->type() == QEvent::MouseButtonRelease) {
        // Only a left-button release on the visible picture counts as a click.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_imgEntrar->isVisible())
            imgEntrarClick();
        return false;
    }
    if (watched == m_tshGPS && event->type() == QEvent::Show) {
        // A show of the entry page focuses its first field, as showPage does.
        tshGPSEnter();
        return false;
    }
    // Mouse presses and moves on header parts drag the window; every other event goes to the base
    // class.
    if (m_dragControls.contains(widget))
        return headerMouseEvent(event);
    return QWidget::eventFilter(watched, event);
}
