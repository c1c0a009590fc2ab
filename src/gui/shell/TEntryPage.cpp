#include "gui/shell/TEntryPage.h"

#include "core/Clock.h"
#include "gui/components/DataSource.h"
#include "gui/components/TCompetenciaEdit.h"
#include "gui/components/TDBComboBox.h"
#include "gui/components/TDBMatricula.h"
#include "gui/components/TDBMemo.h"
#include "gui/components/TMoneyEdit.h"
#include "gui/components/ValueLabel.h"
#include "gui/platform/Notices.h"
#include "guia/CodigosPagamento.h"
#include "guia/RegrasCampos.h"
#include "guia/ValidacaoGuia.h"
#include "guia/Vencimento.h"

#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QShortcut>
#include <QTextCursor>

#include <utility>

namespace {

const QString kCampoDados = QStringLiteral("TX_DADOSCONTRIB");
const QString kCampoCodigo = QStringLiteral("CS_CODPAG");
const QString kCampoIdentificador = QStringLiteral("ID_ESTAB");
const QString kCampoTpMat = QStringLiteral("TP_MAT");

// The page is laid out like a printed form: fixed places, in pixels.
constexpr int kMargem = 10;
constexpr int kLarguraEsquerda = 300;
constexpr int kTopoDados = 28;
constexpr int kAlturaDados = 116;
constexpr int kTopoStatus = 156;
constexpr int kAlturaStatus = 62;
constexpr int kRotuloX = 330;
constexpr int kLarguraRotulo = 186;
constexpr int kCampoX = 524;
constexpr int kLarguraCampo = 138;
constexpr int kAlturaLinha = 22;
constexpr int kPasso = 30;
constexpr int kTopoTotal = 7 * kPasso + 18;

int topoLinha(int linha)
{
    return kMargem + linha * kPasso;
}

// The payment code is field 3 of the printed form.
const QKeySequence kTeclaCodigo(Qt::ALT | Qt::Key_3);

const QColor kAzulRotulo(10, 90, 161);
const QColor kVermelhoStatus(190, 7, 0);

QFont fonteCampo()
{
    return QFont(QStringLiteral("Verdana"), 8);
}

QFont fonteRotulo()
{
    QFont font(QStringLiteral("Verdana"), 7);
    font.setBold(true);
    return font;
}

// The font, or a smaller one of it, in which the text fits the width.
QFont fonteQueCabe(QFont fonte, const QString& texto, int largura)
{
    while (QFontMetrics(fonte).horizontalAdvance(texto) > largura && fonte.pointSizeF() > 1)
        fonte.setPointSizeF(fonte.pointSizeF() - 0.25);
    return fonte;
}

void mostrar(QWidget* widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

QList<TDBComboBox::Item> itensDaLista(ListaCodigos lista)
{
    QList<TDBComboBox::Item> itens;
    for (const QString& texto : ItensOrdenados(lista))
        itens.append({ texto, CodigoDoItem(texto) });
    return itens;
}

} // namespace

TEntryPage::TEntryPage(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setFont(fonteCampo());
    build();
    m_descricaoVencimento = m_edt2->accessibleDescription();

    connect(m_edt1, &TDBMemo::entered, this, &TEntryPage::edt1Enter);
    connect(m_edt1, &TDBMemo::exited, this, &TEntryPage::edt1Enter);
    connect(m_edt3, &TDBComboBox::valueChanged, this, &TEntryPage::edt3PropertiesChange);
    connect(m_edt3, &TDBComboBox::exited, this, &TEntryPage::edt3Exit);
    connect(m_edt4, &TCompetenciaEdit::exited, this, &TEntryPage::edt4Exit);
    connect(m_edt5, &TDBMatricula::exited, this, &TEntryPage::edt5Exit);
    for (TMoneyEdit* campo : { m_edt6, m_edt9, m_edt10 }) {
        connect(campo, &TMoneyEdit::valueChanged, this, &TEntryPage::edt6PropertiesChange);
        connect(campo, &TMoneyEdit::clicked, this, [this, campo] { edt6Click(campo); });
    }
    m_lblStatus->installEventFilter(this);

    auto* teclaCodigo = new QShortcut(kTeclaCodigo, this);
    teclaCodigo->setObjectName(QStringLiteral("teclaCodigo"));
    connect(teclaCodigo, &QShortcut::activated, this, &TEntryPage::abrirListaCodigos);

    // A new transfer may bring the same too-large amount: it is told again.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        [this] { m_transporteRecusado.clear(); });
}

QLabel* TEntryPage::makeLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(fonteRotulo());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kAzulRotulo);
    label->setPalette(palette);
    return label;
}

QWidget* TEntryPage::makeMoneyPanel(const char* panelName, const QString& label, const char* labelName,
    const char* fieldName, TMoneyEdit** field, int top)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QString::fromLatin1(panelName));
    panel->setGeometry(kRotuloX, top, kCampoX + kLarguraCampo - kRotuloX, kAlturaLinha);
    QLabel* rotulo = makeLabel(label, labelName, panel);
    rotulo->setGeometry(0, 0, kLarguraRotulo, kAlturaLinha);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *field = new TMoneyEdit(panel);
    (*field)->setObjectName(QString::fromLatin1(fieldName));
    (*field)->setGeometry(kCampoX - kRotuloX, 0, kLarguraCampo, kAlturaLinha);
    rotulo->setBuddy(*field);
    return panel;
}

ValueLabel* TEntryPage::makeReadOnlyBox(const char* name, Qt::Alignment alignment, int top)
{
    auto* box = new ValueLabel(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kCampoX, top, kLarguraCampo, kAlturaLinha);
    box->setAlignment(alignment | Qt::AlignVCenter);
    QFont font = fonteCampo();
    font.setBold(true);
    box->setFont(font);
    // A computed value: boxed like the fields, but on the page's colour.
    box->setStyleSheet(QStringLiteral("QLabel#%1 { border: 1px solid palette(mid); border-radius: 2px;"
                                      " padding: 0px 5px; background: palette(window); }")
                           .arg(QString::fromLatin1(name)));
    return box;
}

void TEntryPage::build()
{
    // Field 1 at the left, the status box under it.
    QLabel* lblDados
        = makeLabel(QStringLiteral("NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE"), "lblDados", this);
    lblDados->setGeometry(kMargem, kMargem, kLarguraEsquerda, 16);
    m_edt1 = new TDBMemo(this);
    m_edt1->setObjectName(QStringLiteral("edt1"));
    m_edt1->setGeometry(kMargem, kTopoDados, kLarguraEsquerda, kAlturaDados);
    m_edt1->setMaxLength(TextoContribuinte::kTamanho);
    lblDados->setBuddy(m_edt1);

    m_shpError = new QFrame(this);
    m_shpError->setObjectName(QStringLiteral("shpError"));
    m_shpError->setGeometry(kMargem, kTopoStatus, kLarguraEsquerda, kAlturaStatus);
    m_shpError->setStyleSheet(QStringLiteral("QFrame#shpError { border: 1px solid rgb(190, 7, 0); }"));
    m_lblStatus = new QLabel(m_shpError);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setGeometry(6, 4, kLarguraEsquerda - 12, kAlturaStatus - 8);
    m_lblStatus->setWordWrap(true);
    m_lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont fonteStatus = fonteCampo();
    fonteStatus.setBold(true);
    m_lblStatus->setFont(fonteStatus);
    QPalette paletaStatus = m_lblStatus->palette();
    paletaStatus.setColor(QPalette::WindowText, kVermelhoStatus);
    m_lblStatus->setPalette(paletaStatus);
    m_shpError->hide();
    m_lblStatus->hide();

    // At the right, each field with its label to its left.
    auto linha = [this](const QString& texto, const char* nome, int topo) {
        QLabel* rotulo = makeLabel(texto, nome, this);
        rotulo->setGeometry(kRotuloX, topo, kLarguraRotulo, kAlturaLinha);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return rotulo;
    };

    QLabel* lblCodigo = linha(QStringLiteral("CÓDIGO DE PAGAMENTO"), "lblCodigo", topoLinha(0));
    m_edt3 = new TDBComboBox(this);
    m_edt3->setObjectName(QStringLiteral("edt3"));
    m_edt3->setGeometry(kCampoX, topoLinha(0), kLarguraCampo, kAlturaLinha);
    // Tab and Enter pass over the code: it is picked with the mouse, or
    // from the keyboard by its own key (abrirListaCodigos).
    m_edt3->setFocusPolicy(Qt::ClickFocus);
    // A list of sixteen rows that scrolls: the style's own pop-up is a menu
    // as tall as the screen, which takes no row limit.
    m_edt3->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    m_edt3->setMaxVisibleItems(16);
    lblCodigo->setBuddy(m_edt3);

    QLabel* lblCompetencia = linha(QStringLiteral("COMPETÊNCIA"), "lblCompetencia", topoLinha(1));
    m_edt4 = new TCompetenciaEdit(this);
    m_edt4->setObjectName(QStringLiteral("edt4"));
    m_edt4->setGeometry(kCampoX, topoLinha(1), kLarguraCampo, kAlturaLinha);
    m_edt4->setAllow13(true);
    lblCompetencia->setBuddy(m_edt4);

    linha(QStringLiteral("VENCIMENTO"), "lblVencimento", topoLinha(2));
    m_edt2 = makeReadOnlyBox("edt2", Qt::AlignLeft, topoLinha(2));

    QLabel* lblIdentificador = linha(QStringLiteral("IDENTIFICADOR"), "lblIdentificador", topoLinha(3));
    m_edt5 = new TDBMatricula(this);
    m_edt5->setObjectName(QStringLiteral("edt5"));
    m_edt5->setGeometry(kCampoX, topoLinha(3), kLarguraCampo, kAlturaLinha);
    // An existing contributor's identifier cannot be changed, but must stay legible.
    QPalette paletaIdentificador = m_edt5->palette();
    paletaIdentificador.setColor(QPalette::Disabled, QPalette::Text, QColor(70, 70, 70));
    m_edt5->setPalette(paletaIdentificador);
    lblIdentificador->setBuddy(m_edt5);

    m_pnlInss
        = makeMoneyPanel("pnlInss", QStringLiteral("VALOR INSS"), "lblInss", "edt6", &m_edt6, topoLinha(4));
    m_pnlOutras = makeMoneyPanel(
        "pnlOutras", QStringLiteral("VALOR OUTRAS ENTIDADES"), "lblOutras", "edt9", &m_edt9, topoLinha(5));
    m_pnlJuros = makeMoneyPanel(
        "pnlJuros", QStringLiteral("ATM / MULTA E JUROS"), "lblJuros", "edt10", &m_edt10, topoLinha(6));
    // As an empty code and a slip not overdue show them.
    m_pnlOutras->hide();
    m_pnlJuros->hide();

    // The sum line above the total.
    auto* linhaTotal = new QFrame(this);
    linhaTotal->setObjectName(QStringLiteral("shpTotal"));
    linhaTotal->setFrameShape(QFrame::HLine);
    linhaTotal->setFrameShadow(QFrame::Sunken);
    linhaTotal->setGeometry(kRotuloX, kTopoTotal - 7, kCampoX + kLarguraCampo - kRotuloX, 2);
    linha(QStringLiteral("TOTAL"), "lblTotal", kTopoTotal);
    m_edt11 = makeReadOnlyBox("edt11", Qt::AlignRight, kTopoTotal);
    m_fonteTotal = m_edt11->font();

    // edt3 keeps its place in the order although Tab passes over it: after
    // a code picked with the mouse, Tab goes on to the period.
    // What a screen reader says: the labels' words, without the slip's
    // capitals, which some readers spell letter by letter.
    m_edt1->setAccessibleName(QStringLiteral("Nome ou razão social / endereço / telefone"));
    m_edt3->setAccessibleName(QStringLiteral("Código de pagamento"));
    const QString teclaCodigo = kTeclaCodigo.toString(QKeySequence::NativeText);
    m_edt3->setToolTip(QStringLiteral("%1 abre a lista de códigos").arg(teclaCodigo));
    m_edt3->setAccessibleDescription(
        QStringLiteral("%1 abre a lista; as setas escolhem o código e Enter o confirma").arg(teclaCodigo));
    m_edt4->setAccessibleName(QStringLiteral("Competência"));
    m_edt4->setAccessibleDescription(QStringLiteral("Mês e ano, MM/AAAA; mês 13 para o 13º salário"));
    m_edt2->setAccessibleName(QStringLiteral("Vencimento"));
    m_edt2->setAccessibleDescription(QStringLiteral("Data de vencimento, calculada a partir da competência"));
    m_edt5->setAccessibleName(QStringLiteral("Identificador"));
    m_edt6->setAccessibleName(QStringLiteral("Valor INSS"));
    m_edt9->setAccessibleName(QStringLiteral("Valor outras entidades"));
    m_edt10->setAccessibleName(QStringLiteral("ATM / multa e juros"));
    m_edt11->setAccessibleName(QStringLiteral("Total"));
    m_edt11->setAccessibleDescription(QStringLiteral("Soma dos valores"));

    setTabOrder(m_edt1, m_edt3);
    setTabOrder(m_edt3, m_edt4);
    setTabOrder(m_edt4, m_edt5);
    setTabOrder(m_edt5, m_edt6);
    setTabOrder(m_edt6, m_edt9);
    setTabOrder(m_edt9, m_edt10);
}

void TEntryPage::setDataSource(DataSource* source)
{
    m_dataSource = source;
    m_edt1->setDataSource(source);
    m_edt1->setDataField(kCampoDados);
    m_edt3->setDataSource(source);
    m_edt3->setDataField(kCampoCodigo);
    m_edt5->setDataSource(source);
    m_edt5->setDataField(kCampoIdentificador);
}

bool TEntryPage::inserindo() const
{
    const DataSet* dataSet = m_dataSource ? m_dataSource->dataSet() : nullptr;
    return dataSet && dataSet->state() == DataSet::State::Insert;
}

void TEntryPage::LimparGuia()
{
    edt3Exit();
    mostrarVencimento(QString(), QString());
    m_edt4->clear();
    // An emptied period has nothing wrong with it.
    m_edt4->setErrorMessage(QString());
    m_edt6->clear();
    m_edt9->clear();
    m_edt10->clear();
    mostrarTotal(QString());
}

void TEntryPage::LimparValoresZerados()
{
    const QString zero = Money().format();
    for (TMoneyEdit* campo : findChildren<TMoneyEdit*>()) {
        if (campo->text() == zero)
            campo->clear();
    }
}

void TEntryPage::CarregarCodigosPagamento()
{
    const DataSet* dataSet = m_dataSource ? m_dataSource->dataSet() : nullptr;
    QString identificador = m_edt5->valueText();
    QString tpMat;
    if (dataSet && dataSet->state() != DataSet::State::Inactive) {
        if (dataSet->hasField(kCampoIdentificador))
            identificador = dataSet->displayText(kCampoIdentificador);
        tpMat = dataSet->displayText(kCampoTpMat);
    }
    const CargaCodigosPagamento carga = ::CarregarCodigosPagamento(identificador, tpMat);
    if (carga.lista)
        m_edt3->setItems(itensDaLista(*carga.lista));
    if (carga.tipo)
        m_edt5->setTpMatricula(*carga.tipo);
}

void TEntryPage::edt1Enter()
{
    QTextCursor cursor = m_edt1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_edt1->setTextCursor(cursor);
}

void TEntryPage::edt3Exit()
{
    if (const std::optional<TTipo> tipo = TipoPeloCodigo(m_edt3->value(), inserindo()))
        m_edt5->setTpMatricula(*tipo);
}

void TEntryPage::edt3PropertiesChange()
{
    LimparGuia();
}

void TEntryPage::edt4Exit()
{
    const ResultadoSaidaCompetencia saida
        = SaidaCompetencia(m_edt4->valueText(), m_edt4->ErrorMessage(), m_edt3->value());
    m_edt4->setErrorMessage(saida.mensagemErro);
    if (saida.vencimento)
        mostrarVencimento(*saida.vencimento, saida.explicacaoVencimento);
    if (!saida.mensagemErro.isEmpty())
        MostrarAviso(saida.mensagemErro, m_edt4);
}

void TEntryPage::mostrarVencimento(const QString& vencimento, const QString& explicacao)
{
    m_edt2->setText(vencimento);
    // Where the bank calendar moved the date, the field says why, to the
    // pointer and to a screen reader.
    m_edt2->setToolTip(explicacao);
    m_edt2->setAccessibleDescription(explicacao.isEmpty() ? m_descricaoVencimento : explicacao);
}

void TEntryPage::edt5Exit()
{
    if (m_edt5->Mensagem().isEmpty())
        return;
    MostrarAviso(QStringLiteral("IDENTIFICADOR inválido"), m_edt5);
    if (m_edt5->isEnabled() && m_edt5->isVisible())
        m_edt5->setFocus(Qt::OtherFocusReason);
}

void TEntryPage::edt6PropertiesChange()
{
    const Money total = m_edt6->value() + m_edt9->value() + m_edt10->value();
    mostrarTotal(total.format());
    LimparValoresZerados();
}

void TEntryPage::edt6Click(TMoneyEdit* sender)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString texto = clipboard->text();
    if (texto.isEmpty() || !sender)
        return;
    // An amount too large is the user's to see and to fix in the calculator,
    // which needs it still there; anything else that is not an amount for
    // this field is thrown away unseen.
    if (Valor::grandeDemais(texto)) {
        if (texto != m_transporteRecusado) {
            m_transporteRecusado = texto;
            MostrarAviso(mensagemGrandeDemais(), sender);
        }
        return;
    }
    if (const std::optional<Money> valor = Valor::lerTransportado(texto))
        sender->setValue(*valor);
    clipboard->clear();
}

QString TEntryPage::mensagemGrandeDemais()
{
    return QStringLiteral("O valor transportado é grande demais para este campo. O maior valor aceito é %1.")
        .arg(Valor::maiorValor());
}

void TEntryPage::mostrarTotal(const QString& texto)
{
    // A wrong-looking number is worse than a small one: the whole sum, set
    // smaller when it does not fit the box (its padding comes with its style).
    m_edt11->ensurePolished();
    m_edt11->setFont(fonteQueCabe(m_fonteTotal, texto, m_edt11->contentsRect().width()));
    m_edt11->setText(texto);
}

TDadosGPS TEntryPage::dados() const
{
    TDadosGPS d;
    d.texto = m_edt1->storedText();
    d.vencimento = m_edt2->text();
    d.codigo = m_edt3->value();
    d.competencia = TDadosGPS::Competencia::deTexto(m_edt4->valueText(), m_edt4->ErrorMessage());
    d.identificador = { m_edt5->valueText(), m_edt5->TpMatricula() };
    d.inss = m_edt6->value();
    d.inssPreenchido = Valor::preenchido(d.inss);
    d.outras = m_edt9->value();
    d.outrasPreenchido = Valor::preenchido(d.outras);
    d.atm = m_edt10->value();
    return d;
}

bool TEntryPage::ValidarGuia()
{
    return mostrarValidacao(VerificarGuia(dados(), Clock::today()));
}

bool TEntryPage::mostrarValidacao(const ResultadoValidacao& resultado)
{
    m_lblStatus->clear();
    emit validacaoIniciada();

    if (resultado.competencia) {
        m_edt4->setErrorMessage(resultado.competencia->mensagemErro);
        if (resultado.competencia->vencimento)
            mostrarVencimento(
                *resultado.competencia->vencimento, resultado.competencia->explicacaoVencimento);
    }
    // The period step's own message is shown here too, once.
    if (resultado.mensagem.isEmpty())
        return true;
    QWidget* junto = campo(resultado.campo);
    // An amount whose field the code (or the due date) hides: beside what
    // hides it, which the message names.
    if (!junto && (resultado.campo == 6 || resultado.campo == 9))
        junto = campo(3);
    else if (!junto && resultado.campo == 10)
        junto = campo(2);
    MostrarAviso(resultado.mensagem, junto);
    return false;
}

void TEntryPage::abrirListaCodigos()
{
    if (!m_edt3->isEnabled() || !m_edt3->isVisible())
        return;
    m_edt3->setFocus(Qt::ShortcutFocusReason);
    m_edt3->showPopup();
}

QWidget* TEntryPage::campo(int numero) const
{
    const std::pair<int, QWidget*> controles[] = { { 1, m_edt1 }, { 2, m_edt2 }, { 3, m_edt3 }, { 4, m_edt4 },
        { 5, m_edt5 }, { 6, m_edt6 }, { 9, m_edt9 }, { 10, m_edt10 }, { 11, m_edt11 } };
    for (const auto& [n, controle] : controles) {
        if (n == numero)
            return controle->isVisibleTo(const_cast<TEntryPage*>(this)) ? controle : nullptr;
    }
    return nullptr;
}

void TEntryPage::refresh(bool inserting, const QDate& today)
{
    if (m_edt5->isEnabled() != inserting)
        m_edt5->setEnabled(inserting);

    const QString codigo = m_edt3->value();
    mostrar(m_pnlInss, !PertenceAoGrupo(codigo, GrupoCodigos::CodigosSomenteOutrasEntidades));
    mostrar(m_pnlOutras, PertenceAoGrupo(codigo, GrupoCodigos::CodigosComOutrasEntidades));

    const bool vencida = GuiaVencida(m_edt2->text(), today);
    mostrar(m_pnlJuros, vencida);
    if (!vencida && !m_edt10->value().isZero())
        m_edt10->setValue(Money());

    const Money total = m_edt6->value() + m_edt9->value() + m_edt10->value();
    const QString textoTotal = total > Money() ? total.format() : QString();
    if (m_edt11->text() != textoTotal)
        mostrarTotal(textoTotal);

    const bool status = !m_lblStatus->text().isEmpty();
    mostrar(m_lblStatus, status);
    mostrar(m_shpError, status);
}

bool TEntryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lblStatus && event->type() == QEvent::MouseButtonPress)
        emit lblStatusClick();
    return QWidget::eventFilter(watched, event);
}
