#include "gui/shell/TfrmMain.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterLimits.h"
#include "cadastro/RegisterLocation.h"
#include "cadastro/RegisterOperations.h"
#include "core/Clock.h"
#include "gui/components/DataSource.h"
#include "gui/components/TDBMatricula.h"
#include "gui/components/TDBMemo.h"
#include "gui/components/TEnterAsTab.h"
#include "gui/platform/Notices.h"
#include "gui/platform/PrinterCheck.h"
#include "gui/platform/TituloPrincipal.h"
#include "gui/print/SlipPreview.h"
#include "gui/print/SlipPrinter.h"
#include "gui/register/GridTreeView.h"
#include "gui/register/RegisterGrid.h"
#include "gui/shell/Application.h"
#include "gui/shell/GuiaPdf.h"
#include "gui/shell/HeaderPage.h"
#include "gui/shell/KeyPreview.h"
#include "gui/shell/PageHeader.h"
#include "gui/shell/RegisterStore.h"
#include "gui/shell/SplashPage.h"
#include "gui/shell/TEntryPage.h"
#include "gui/windows/TAboutBox.h"
#include "gui/windows/TfrmCalculadora.h"
#include "guia/CodigosPagamento.h"
#include "guia/FeriadosLocais.h"
#include "guia/GeracaoGuia.h"
#include "slip/SlipReport.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString g_programFolderForTest;
constexpr int kClientWidth = 672;
constexpr int kClientHeight = 334;
// The animation was paced by a 1 ms timer that the desktop delivered about
// every 15 ms; a real 1 ms timer would finish it before anyone saw it.
constexpr int kSplashTickMs = 15;
constexpr int kBlinkMs = 500;
constexpr int kStatusMs = 5000;
// The parts built after the splash page: see runNextStep.
constexpr int kSteps = 5;
} // namespace

TfrmMain::TfrmMain(QWidget* parent, Construction construction)
    : QWidget(parent)
    , m_splash(kClientWidth)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kClientWidth, kClientHeight);
    // What the task switcher and the window list show: the page headers'
    // title, which the window itself has no bar for.
    setWindowTitle(Application::versionTitle());
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Centred before it is first shown: under a window manager, a window
    // moved while it is being shown often refuses drops until it is moved
    // again.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    FormCreate(construction);
}

QSize TfrmMain::clientSize()
{
    return QSize(kClientWidth, kClientHeight);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate(Construction construction)
{
    m_programFolder
        = g_programFolderForTest.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolderForTest;
    if (!m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder += QLatin1Char('/');

    // The rules' notices appear in the notice window from now on.
    installNoticeWindow();

    // The register comes before any window part: showing loads it.
    m_table = new ClientDataSet(this);
    m_table->setObjectName(QStringLiteral("ClientDataSet"));
    m_dsrMain = new DataSource(this);
    m_dsrMain->setObjectName(QStringLiteral("dsrMain"));
    m_dsrMain->setDataSet(m_table);
    m_operations = std::make_unique<RegisterOperations>(m_table);
    m_register = std::make_unique<RegisterStore>(m_table,
        g_programFolderForTest.isEmpty() ? RegisterLocation::current()
                                         : RegisterLocation::nextToProgram(m_programFolder));
    connect(m_table, &ClientDataSet::beforePost, this, &TfrmMain::ClientDataSetBeforePost);
    connect(m_table, &ClientDataSet::afterPost, this, &TfrmMain::ClientDataSetAfterPost);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_tshSplash = new SplashPage(clientSize());
    m_tshSplash->setObjectName(QStringLiteral("tshSplash"));
    m_pages->insertWidget(0, m_tshSplash);
    connect(m_tshSplash, &SplashPage::entrarClicked, this, &TfrmMain::imgEntrarClick);

    // The splash runs with a busy pointer from the start.
    m_timMain = new QTimer(this);
    m_timMain->setObjectName(QStringLiteral("timMain"));
    m_timMain->setInterval(kSplashTickMs);
    connect(m_timMain, &QTimer::timeout, this, &TfrmMain::timMainTimer);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_timMain->start();
    m_tshSplash->follow(m_splash);

    // Enter moves between fields from now on.
    m_enterAsTab = new TEnterAsTab(this);
    m_enterAsTab->setObjectName(QStringLiteral("EnterAsTab"));
    // Enter in the calculator's keypad is its own "=" key; in the list it
    // opens an entry or a group and stays in the list.
    m_enterAsTab->setExcludeComponents(TEnterAsTab::defaultExcludeComponents()
        << QStringLiteral("TCalculadoraTeclado") << QStringLiteral("GridTreeView"));
    m_enterAsTab->Activate();

    // The window sees every key before the focused control.
    m_keyPreview = new KeyPreview(this);
    connect(m_keyPreview, &KeyPreview::keyPressed, this, &TfrmMain::FormKeyDown);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TfrmMain::aclMainUpdate);

    showPage(m_tshSplash);

    if (construction == Construction::Whole)
        completeCreate();
}

void TfrmMain::createEntrar()
{
    m_tshSplash->prepareEntrar();
}

void TfrmMain::createActions()
{
    m_actions.create(this);
    m_actions.setPrinterAvailable(!m_printerMissing);
    const MainActions& a = m_actions;
    connect(a.actSair, &QAction::triggered, this, &TfrmMain::actSairExecute);
    connect(a.actVoltar, &QAction::triggered, this, &TfrmMain::actVoltarExecute);
    connect(a.actCalculadora, &QAction::triggered, this, &TfrmMain::actCalculadoraExecute);
    connect(a.actInserir, &QAction::triggered, this, &TfrmMain::actInserirExecute);
    connect(a.actExcluir, &QAction::triggered, this, &TfrmMain::actExcluirExecute);
    connect(a.actEditar, &QAction::triggered, this, &TfrmMain::actEditarExecute);
    connect(a.actSelecionar, &QAction::triggered, this, &TfrmMain::actSelecionarExecute);
    connect(a.actPost, &QAction::triggered, this, &TfrmMain::actPostExecute);
    connect(a.actCancel, &QAction::triggered, this, &TfrmMain::actCancelExecute);
    connect(a.actGerar, &QAction::triggered, this, &TfrmMain::GerarGuia);
    connect(a.actImprimir, &QAction::triggered, this, &TfrmMain::actImprimirExecute);
    connect(a.actSalvarPdf, &QAction::triggered, this, [this] {
        GuiaPdf::salvar(this, m_preview->relatorio(), registerFileName());
        regainKeyboard();
    });
    connect(a.actEnviarEmail, &QAction::triggered, this,
        [this] { GuiaPdf::enviarPorEmail(m_preview->relatorio(), this); });
    connect(a.actSobre, &QAction::triggered, this, [] { MostrarSobre(); });
    connect(a.actRetrair, &QAction::triggered, this, [this] { m_grid->collapseAll(); });
    connect(a.actExpandir, &QAction::triggered, this, [this] { m_grid->expandAll(); });
    connect(a.actLgPagina, &QAction::triggered, this, [this] { m_preview->larguraPagina(); });
    connect(a.actPg100, &QAction::triggered, this, [this] { m_preview->tamanhoOriginal(); });
    // F4 on the splash would open the calculator over Entrar, and Enter
    // would then go to the calculator.
    const auto calculadoraDisponivel
        = [this] { m_actions.actCalculadora->setEnabled(currentPage() != m_tshSplash); };
    connect(m_pages, &QStackedWidget::currentChanged, this, calculadoraDisponivel);
    calculadoraDisponivel();
}

void TfrmMain::createPages()
{
    // Around the splash page, which is already there: the list and the
    // entry page before it, the preview after.
    m_tshGPS = new HeaderPage(QStringLiteral("tshGPS"),
        new PageHeader({ QStringLiteral("Image4"), QStringLiteral("pnlTitleGPS"), QStringLiteral("lblTitle2"),
                           QStringLiteral("Label13") },
            QStringLiteral("Preenchimento dos Dados para Impressão"), m_actions.tbrGPS));
    m_tshGPS->installEventFilter(this);
    m_pages->insertWidget(0, m_tshGPS);
    m_tshGrid = new HeaderPage(QStringLiteral("tshGrid"),
        new PageHeader({ QStringLiteral("Image2"), QStringLiteral("pnlTitleGrid"),
                           QStringLiteral("lblTitle1"), QStringLiteral("Label10") },
            QStringLiteral("Relação de Contribuintes"), m_actions.tbrGrid));
    m_pages->insertWidget(1, m_tshGrid);
    m_tshPreview = new HeaderPage(QStringLiteral("tshPreview"),
        new PageHeader({ QStringLiteral("Image1"), QStringLiteral("Panel9"), QStringLiteral("lblTitle3"),
                           QStringLiteral("Label15") },
            QStringLiteral("Visualização / Impressão"), m_actions.toolBar1));
    m_pages->insertWidget(3, m_tshPreview);

    // The version title: the list's is the one source the other two copy.
    QLabel* lblTitle1 = m_tshGrid->header()->title();
    lblTitle1->setText(windowTitle());
    m_tshGPS->header()->title()->setText(lblTitle1->text());
    m_tshPreview->header()->title()->setText(lblTitle1->text());
    setTituloPrincipal(lblTitle1->text());
}

void TfrmMain::showPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
    if (page == m_tshGPS)
        tshGPSEnter();
    else if (page == m_tshPreview)
        checkPrinterAgain();
}

void TfrmMain::startWithoutPrinter()
{
    m_printerMissing = true;
    if (m_actions.actImprimir)
        m_actions.setPrinterAvailable(false);
    if (m_printerCheck)
        return;
    m_printerCheck = new PrinterCheck(this);
    connect(m_printerCheck, &PrinterCheck::answered, this, [this](bool valid) {
        if (!valid || !m_printerMissing)
            return;
        m_printerMissing = false;
        m_actions.setPrinterAvailable(true);
    });
}

void TfrmMain::checkPrinterAgain()
{
    // Only where Imprimir is: the user may have set a printer up meanwhile.
    if (m_printerMissing && currentPage() == m_tshPreview)
        m_printerCheck->start();
}

QWidget* TfrmMain::currentPage() const
{
    return m_pages->currentWidget();
}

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
        m_tshSplash->toggleEntrar();
        break;
    case SplashAnimation::Effect::None:
        break;
    }
    if (!m_splash.entered())
        m_tshSplash->follow(m_splash);
}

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

const SlipReport& TfrmMain::report() const
{
    const_cast<TfrmMain*>(this)->completeCreate();
    return m_preview->relatorio();
}

void TfrmMain::createEntryPage()
{
    m_entry = new TEntryPage;
    m_entry->setDataSource(m_dsrMain);
    m_entry->setArquivoCadastro(m_register->fileName());
    m_tshGPS->setContent(m_entry);
    // Each validation run clears the status box five seconds later.
    connect(m_entry, &TEntryPage::validacaoIniciada, this, [this] { m_timMain->start(); });
    connect(m_entry, &TEntryPage::lblStatusClick, this, &TfrmMain::timMainTimer);
}

void TfrmMain::createListAndPreview()
{
    m_grid = new RegisterGrid;
    m_grid->setObjectName(QStringLiteral("cxGrid"));
    m_grid->setDataSet(m_table);
    m_tshGrid->setContent(m_grid);
    connect(m_grid, &RegisterGrid::rowDoubleClicked, this, &TfrmMain::actEditarExecute);
    connect(m_grid, &RegisterGrid::enterPressed, this, &TfrmMain::actEditarExecute);

    m_preview = new SlipPreview;
    m_preview->setObjectName(QStringLiteral("ppViewer1"));
    m_tshPreview->setContent(m_preview);
}

bool TfrmMain::runNextStep()
{
    // Each a turn of the event loop apart when the splash comes first.
    using Step = void (TfrmMain::*)();
    static constexpr Step steps[kSteps] = { &TfrmMain::createEntrar, &TfrmMain::createActions,
        &TfrmMain::createPages, &TfrmMain::createEntryPage, &TfrmMain::createListAndPreview };
    if (m_nextStep >= kSteps)
        return false;
    (this->*steps[m_nextStep++])();
    return true;
}

void TfrmMain::completeCreate()
{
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

void TfrmMain::LimparGuia()
{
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
    if (!m_operations->inserir()) {
        MostrarAviso(RegisterLimits::mensagemCheio());
        return;
    }
    NavegarPagina();
}

void TfrmMain::actExcluirExecute()
{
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
    m_operations->ClientDataSetBeforePost(TpMatDeTipo(m_entry->edt5()->TpMatricula()).value_or(QString()));
}

void TfrmMain::ClientDataSetAfterPost()
{
    CarregarCodigosPagamento();
}

void TfrmMain::GerarGuia()
{
    completeCreate();
    // Leaving the edited field runs its exit handling first. A refused slip
    // gives the keyboard back to the field it was in (or that its exit kept).
    QWidget* const editado = QApplication::focusWidget();
    m_tshGPS->header()->panel()->setFocus(Qt::OtherFocusReason);
    QPointer<QWidget> voltarPara
        = QApplication::focusWidget() == m_tshGPS->header()->panel() ? editado : QApplication::focusWidget();
    const auto recusada = [&voltarPara] {
        if (voltarPara && voltarPara->isVisible() && voltarPara->isEnabled())
            voltarPara->setFocus(Qt::OtherFocusReason);
    };

    const TDadosGPS dados = m_entry->dados();
    m_entry->mostrarTotal(dados.total().format());
    const GeracaoGuia geracao = GeracaoGuia::gerar(dados, Clock::today());
    if (!m_entry->mostrarValidacao(geracao.validacao)) {
        recusada();
        return;
    }
    if (!geracao.gerada()) {
        MostrarAviso(geracao.mensagem);
        recusada();
        return;
    }

    m_operations->gerarValido();
    SlipReport relatorio;
    PreencherRelatorio(relatorio, geracao.valores);
    showPage(m_tshPreview);
    m_preview->mostrar(relatorio);
}

void TfrmMain::actImprimirExecute()
{
    completeCreate();
    const SlipPrinter::Resultado resultado = SlipPrinter::imprimir(m_preview->relatorio(), this,
        [this](const QString& question) { return Pergunta(question) == MessageBox::Answer::Yes; });
    regainKeyboard();
    if (resultado.estado == SlipPrinter::Resultado::Estado::Falhou)
        MostrarAviso(resultado.falha);
}

void TfrmMain::regainKeyboard()
{
    // A desktop may give it to no window when a box of ours closes.
    if (isVisible() && !QApplication::activeWindow())
        activateWindow();
}

void TfrmMain::NavegarPagina()
{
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
        if (m_table->isEmpty()) {
            actInserirExecute();
        } else if (QWidget* grid = m_grid->view()) {
            if (grid->isEnabled() && grid->focusPolicy() != Qt::NoFocus)
                grid->setFocus();
        }
    }
    if (currentPage() == m_tshPreview)
        showPage(m_tshGPS);
    else
        LimparGuia();
}

MessageBox::Answer TfrmMain::Pergunta(const QString& text)
{
    const MessageBox::Answer answer = MessageBox::question(this, Application::title(), text);
    regainKeyboard();
    return answer;
}

void TfrmMain::actSairExecute()
{
    if (Pergunta(QStringLiteral("Deseja sair da aplicação?")) != MessageBox::Answer::Yes)
        return;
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
    TfrmCalculadora::Mostrar(this, m_tshGrid->header()->title()->text(), &m_calculadoraValor);
}

void TfrmMain::tshGPSEnter()
{
    if (!m_entry)
        return;
    TDBMemo* edt1 = m_entry->edt1();
    if (edt1->isEnabled() && edt1->isVisible())
        edt1->setFocus();
}

void TfrmMain::aclMainUpdate()
{
    if (!isComplete())
        return;
    const RegisterOperations::Disponibilidade d
        = m_operations->disponibilidade(m_grid->hasSelectedRow(), m_grid->isGrouped());
    m_actions.applyAvailability(d);
    m_entry->refresh(d.edt5, Clock::today());
    m_actions.actPg100->setEnabled(m_preview->tamanhoOriginalDisponivel());
    m_actions.actLgPagina->setEnabled(m_preview->larguraPaginaDisponivel());
}

void TfrmMain::FormShow()
{
    // A damaged file stays exactly as it was; the program ends.
    if (!m_register->load(this)) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    loadLocalHolidays();
}

void TfrmMain::loadLocalHolidays()
{
    if (m_holidaysLoaded)
        return;
    m_holidaysLoaded = true;
    const FeriadosLocais feriados = FeriadosLocais::lerArquivo(m_register->holidaysFileName());
    CalendarioBancario::definirAtual(feriados.calendario);
    const QString aviso = feriados.aviso();
    // Over the window, once it is on the screen.
    if (!aviso.isEmpty())
        QTimer::singleShot(0, this, [this, aviso] {
            MessageBox::show(this, MessageBox::Icon::Warning, Application::title(), aviso);
        });
}

bool TfrmMain::FormClose()
{
    m_timMain->stop();
    // A close from outside (the window manager, the session) keeps a
    // pending entry when a field of it was written.
    m_operations->fecharDeFora();
    return m_register->save(this);
}

bool TfrmMain::saveRegister()
{
    return m_register->saveQuietly();
}

QString TfrmMain::registerFileName() const
{
    return m_register->fileName();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back from the desktop's printer settings, perhaps.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        checkPrinterAgain();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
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
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentPage() == m_tshSplash) {
        imgEntrarClick();
        return;
    }
    if (m_credits.keyPressed(key, event->modifiers(), Clock::elapsedMs()))
        MessageBox::show(this, MessageBox::Icon::None, Application::title(), CreditsWatcher::creditText());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tshGPS && event->type() == QEvent::Show)
        tshGPSEnter();
    return QWidget::eventFilter(watched, event);
}
