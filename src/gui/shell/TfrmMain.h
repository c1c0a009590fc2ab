#pragma once

#include "gui/platform/MessageBox.h"
#include "gui/shell/CreditsWatcher.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/SplashAnimation.h"

#include <QWidget>

#include <memory>

class ClientDataSet;
class DataSource;
class HeaderPage;
class KeyPreview;
class PrinterCheck;
class QKeyEvent;
class QStackedWidget;
class QTimer;
class RegisterGrid;
class RegisterOperations;
class RegisterStore;
class SlipPreview;
class SlipReport;
class SplashPage;
class TEnterAsTab;
class TEntryPage;

// The program's one lasting window: four pages without tabs, their headers
// and toolbars, the page step, the splash and the way out.
class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    // SplashFirst builds the splash page only and the rest after the first
    // paint, a step at a time, so the window shows as soon as it can; the
    // program starts that way. Whatever needs the rest builds it at once.
    enum class Construction { Whole, SplashFirst };
    explicit TfrmMain(QWidget* parent = nullptr, Construction construction = Construction::Whole);
    // The fixed size of the window, which the splash picture fills.
    static QSize clientSize();
    ~TfrmMain() override;

    // Builds what is still left for after the first paint, all of it now.
    void completeCreate();
    bool isComplete() const;

    // The user chose to go on without a usable default printer: Imprimir
    // stays off, its hint saying why, until a default printer answers. The
    // print system is asked again, on a thread of its own, whenever the
    // preview shows and whenever the window is activated on it.
    void startWithoutPrinter();
    bool printerMissing() const { return m_printerMissing; }

    void NavegarPagina();
    MessageBox::Answer Pergunta(const QString& text);
    void actSairExecute();
    void actVoltarExecute();
    void imgEntrarClick();
    void timMainTimer();
    void aclMainUpdate();
    void actCalculadoraExecute();
    double CalculadoraValor() const { return m_calculadoraValor; }

    QWidget* currentPage() const;
    QString programFolder() const { return m_programFolder; }
    const SplashAnimation& splash() const { return m_splash; }
    QTimer* timMain() const { return m_timMain; }

    ClientDataSet* table() const { return m_table; }
    // Null until the window is complete.
    RegisterGrid* grid() const { return m_grid; }
    TEntryPage* entryPage() const { return m_entry; }
    SlipPreview* preview() const { return m_preview; }
    const SlipReport& report() const;

    void GerarGuia();
    void actInserirExecute();
    void actExcluirExecute();
    void actEditarExecute();
    void actSelecionarExecute();
    void actPostExecute();
    void actCancelExecute();
    void actImprimirExecute();
    void LimparGuia();
    void CarregarCodigosPagamento();

    // Writes the register as closing does (a pending change settled first),
    // with no message whatever happens: for the end of the session and a
    // lost display. False when the file could not be written.
    bool saveRegister();
    // The register file this window reads and writes.
    QString registerFileName() const;

    // Tests keep their register files apart from the build folder.
    static void setProgramFolderForTest(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(Construction construction);
    // The parts of the window after the splash page, in the order built.
    void createEntrar();
    void createActions();
    void createPages();
    void createEntryPage();
    void createListAndPreview();
    bool runNextStep();
    void FormShow();
    // Once, at start: the bank calendar gets the user's local holidays, and
    // a line of their file that is no date is shown.
    void loadLocalHolidays();
    // False when the register could not be written: the window stays.
    bool FormClose();
    void FormKeyDown(QKeyEvent* event);
    void tshGPSEnter();

    void showPage(QWidget* page);
    void checkPrinterAgain();
    // After a dialog of ours: the keyboard back in this window.
    void regainKeyboard();
    void ClientDataSetBeforePost();
    void ClientDataSetAfterPost();

    QString m_programFolder;
    QStackedWidget* m_pages = nullptr;
    HeaderPage* m_tshGPS = nullptr;
    HeaderPage* m_tshGrid = nullptr;
    SplashPage* m_tshSplash = nullptr;
    HeaderPage* m_tshPreview = nullptr;
    MainActions m_actions;
    QTimer* m_timMain = nullptr;
    TEnterAsTab* m_enterAsTab = nullptr;
    KeyPreview* m_keyPreview = nullptr;
    SplashAnimation m_splash;
    CreditsWatcher m_credits;
    ClientDataSet* m_table = nullptr;
    DataSource* m_dsrMain = nullptr;
    std::unique_ptr<RegisterOperations> m_operations;
    std::unique_ptr<RegisterStore> m_register;
    RegisterGrid* m_grid = nullptr;
    TEntryPage* m_entry = nullptr;
    SlipPreview* m_preview = nullptr;
    bool m_closing = false;
    bool m_printerMissing = false;
    PrinterCheck* m_printerCheck = nullptr;
    bool m_holidaysLoaded = false;
    // Outlives the calculator window; never stored.
    double m_calculadoraValor = 0;
    int m_nextStep = 0;
    bool m_stepsScheduled = false;
};
