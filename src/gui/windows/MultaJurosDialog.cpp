#include "gui/windows/MultaJurosDialog.h"

#include "core/Clock.h"
#include "core/Formats.h"
#include "gui/platform/FileDialog.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QColor kAvisoCor(150, 90, 0);
const QColor kErroCor(190, 7, 0);

QLabel* linha(QWidget* parent, const char* nome)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(nome));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void colorir(QLabel* label, const QColor& cor)
{
    QPalette paleta = label->palette();
    paleta.setColor(QPalette::WindowText, cor);
    label->setPalette(paleta);
}

} // namespace

MultaJurosDialog::MultaJurosDialog(const Guia& guia, QWidget* parent)
    : QDialog(parent)
    , m_guia(guia)
    , m_arquivo(guia.arquivoCadastro)
{
    setObjectName(QStringLiteral("MultaJurosDialog"));
    setWindowTitle(QStringLiteral("ATM / Multa e juros"));
    build();
    connect(&m_atualizacao, &AtualizacaoSelic::concluida, this, &MultaJurosDialog::taxasAtualizadas);
    calcular();
}

void MultaJurosDialog::build()
{
    auto* layout = new QVBoxLayout(this);

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Competência:"), this), 0, 0);
    QLabel* competencia = linha(this, "lblCompetencia");
    competencia->setText(TaxasSelic::formatarMes(m_guia.competencia));
    grade->addWidget(competencia, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Vencimento:"), this), 1, 0);
    QLabel* vencimento = linha(this, "lblVencimento");
    vencimento->setText(Formats::formatDate(m_guia.vencimento));
    grade->addWidget(vencimento, 1, 1);
    auto* rotuloPagamento = new QLabel(QStringLiteral("&Data do pagamento:"), this);
    grade->addWidget(rotuloPagamento, 2, 0);
    m_edtPagamento = new QDateEdit(Clock::today(), this);
    m_edtPagamento->setObjectName(QStringLiteral("edtPagamento"));
    m_edtPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_edtPagamento->setCalendarPopup(true);
    m_edtPagamento->setAccessibleName(QStringLiteral("Data do pagamento"));
    rotuloPagamento->setBuddy(m_edtPagamento);
    grade->addWidget(m_edtPagamento, 2, 1, Qt::AlignLeft);
    grade->setColumnStretch(1, 1);
    layout->addLayout(grade);

    m_lblAviso = linha(this, "lblAviso");
    colorir(m_lblAviso, kAvisoCor);
    layout->addWidget(m_lblAviso);

    m_lblBase = linha(this, "lblBase");
    m_lblMulta = linha(this, "lblMulta");
    m_lblJuros = linha(this, "lblJuros");
    m_lblTotal = linha(this, "lblTotal");
    QFont negrito = m_lblTotal->font();
    negrito.setBold(true);
    m_lblTotal->setFont(negrito);
    for (QLabel* label : { m_lblBase, m_lblMulta, m_lblJuros, m_lblTotal })
        layout->addWidget(label);

    // What the user can do when the table lacks a month.
    m_lblFalta = linha(this, "lblFalta");
    colorir(m_lblFalta, kErroCor);
    layout->addWidget(m_lblFalta);
    m_pnlTaxas = new QWidget(this);
    m_pnlTaxas->setObjectName(QStringLiteral("pnlTaxas"));
    auto* taxas = new QGridLayout(m_pnlTaxas);
    taxas->setContentsMargins(0, 0, 0, 0);
    m_btnAtualizar = new QPushButton(QStringLiteral("&Atualizar taxas"), m_pnlTaxas);
    m_btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    m_btnAtualizar->setToolTip(QStringLiteral("Busca as taxas SELIC no Banco Central pela internet"));
    m_btnImportar = new QPushButton(QStringLiteral("&Importar..."), m_pnlTaxas);
    m_btnImportar->setObjectName(QStringLiteral("btnImportar"));
    m_btnImportar->setToolTip(
        QStringLiteral("Lê as taxas de um arquivo: a tabela da Receita Federal ou o CSV do Banco Central"));
    taxas->addWidget(m_btnAtualizar, 0, 0);
    taxas->addWidget(m_btnImportar, 0, 1);
    m_lblTaxaDigitada = new QLabel(m_pnlTaxas);
    m_lblTaxaDigitada->setObjectName(QStringLiteral("lblTaxaDigitada"));
    m_edtTaxa = new QLineEdit(m_pnlTaxas);
    m_edtTaxa->setObjectName(QStringLiteral("edtTaxa"));
    m_edtTaxa->setPlaceholderText(QStringLiteral("0,99"));
    m_edtTaxa->setMaximumWidth(80);
    m_lblTaxaDigitada->setBuddy(m_edtTaxa);
    m_btnGravarTaxa = new QPushButton(QStringLiteral("&Gravar taxa"), m_pnlTaxas);
    m_btnGravarTaxa->setObjectName(QStringLiteral("btnGravarTaxa"));
    auto* digitada = new QHBoxLayout;
    digitada->addWidget(m_lblTaxaDigitada);
    digitada->addWidget(m_edtTaxa);
    m_lblPorcento = new QLabel(QStringLiteral("%"), m_pnlTaxas);
    digitada->addWidget(m_lblPorcento);
    digitada->addWidget(m_btnGravarTaxa);
    digitada->addStretch();
    taxas->addLayout(digitada, 1, 0, 1, 3);
    taxas->setColumnStretch(2, 1);
    layout->addWidget(m_pnlTaxas);

    m_lblStatus = linha(this, "lblStatus");
    layout->addWidget(m_lblStatus);
    layout->addStretch();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    m_btnCalcular = new QPushButton(QStringLiteral("&Calcular"), this);
    m_btnCalcular->setObjectName(QStringLiteral("btnCalcular"));
    m_btnUsar = new QPushButton(QStringLiteral("&Usar este valor"), this);
    m_btnUsar->setObjectName(QStringLiteral("btnUsar"));
    m_btnUsar->setToolTip(QStringLiteral("Põe a soma no campo ATM / MULTA E JUROS"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton* botao : { m_btnCalcular, m_btnUsar, fechar }) {
        botao->setAutoDefault(false);
        botoes->addWidget(botao);
    }
    m_btnCalcular->setDefault(true);
    layout->addLayout(botoes);

    connect(m_btnCalcular, &QPushButton::clicked, this, &MultaJurosDialog::calcular);
    connect(m_btnUsar, &QPushButton::clicked, this, &MultaJurosDialog::usarValor);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnAtualizar, &QPushButton::clicked, this, &MultaJurosDialog::atualizarTaxas);
    connect(m_btnImportar, &QPushButton::clicked, this, &MultaJurosDialog::importarTaxas);
    connect(m_btnGravarTaxa, &QPushButton::clicked, this, &MultaJurosDialog::gravarTaxaDigitada);
    // A figure shown is the figure of the day shown.
    connect(m_edtPagamento, &QDateEdit::dateChanged, this, &MultaJurosDialog::limparResultado);

    setMinimumWidth(460);
}

void MultaJurosDialog::limparResultado()
{
    m_calculo.reset();
    for (QLabel* label : { m_lblAviso, m_lblMulta, m_lblJuros, m_lblTotal, m_lblFalta }) {
        label->clear();
        label->hide();
    }
    m_pnlTaxas->hide();
    m_btnUsar->setEnabled(false);
}

void MultaJurosDialog::calcular()
{
    limparResultado();
    m_lblBase->setText(QStringLiteral("Base (INSS + outras entidades): R$ %1").arg(m_guia.base.format()));
    const QDate hoje = Clock::today();
    const QDate pagamento = m_edtPagamento->date();
    // The calendar the window read at start, local holidays included.
    const CalendarioBancario& calendario = CalendarioBancario::atual();
    const DataPagamento dia = DataPagamento::verificar(pagamento, hoje, calendario);
    if (!dia.erro.isEmpty()) {
        m_lblFalta->setText(dia.erro);
        m_lblFalta->show();
        return;
    }
    if (!dia.aviso.isEmpty()) {
        m_lblAviso->setText(dia.aviso);
        m_lblAviso->show();
    }
    const ArquivoSelic::Carga carga = m_arquivo.carregar();
    if (!carga.aviso.isEmpty())
        m_lblStatus->setText(carga.aviso);
    mostrar(MultaJuros::calcular(
        m_guia.base, m_guia.competencia, m_guia.vencimento, pagamento, carga.tabela, calendario));
}

void MultaJurosDialog::mostrar(const MultaJuros& calculo)
{
    m_calculo = calculo;
    if (!calculo.calculado()) {
        m_lblFalta->setText(calculo.mensagem);
        m_lblFalta->show();
        if (!calculo.mesesFaltando.isEmpty()) {
            // A month's rate exists only once the month is over.
            const QDate hoje = Clock::today();
            const int mesCorrente = hoje.year() * 100 + hoje.month();
            const int primeiro = calculo.mesesFaltando.first();
            if (calculo.mesesFaltando.last() >= mesCorrente)
                m_lblFalta->setText(calculo.mensagem
                    + QStringLiteral(
                        " A taxa de um mês só existe depois que ele termina: para %1 o valor ainda "
                        "não pode ser calculado.")
                          .arg(Formats::formatDate(calculo.pagamento)));
            m_lblTaxaDigitada->setText(QStringLiteral("&Taxa de %1:").arg(TaxasSelic::formatarMes(primeiro)));
            m_edtTaxa->clear();
            const QList<QWidget*> digitacao { m_lblTaxaDigitada, m_edtTaxa, m_btnGravarTaxa, m_lblPorcento };
            for (QWidget* w : digitacao)
                w->setVisible(primeiro < mesCorrente);
            m_pnlTaxas->show();
        }
        return;
    }
    m_lblBase->setText(calculo.textoBase());
    m_lblMulta->setText(calculo.textoMulta());
    m_lblJuros->setText(calculo.textoJuros());
    m_lblTotal->setText(calculo.textoTotal());
    for (QLabel* label : { m_lblMulta, m_lblJuros, m_lblTotal })
        label->show();
    m_btnUsar->setEnabled(!calculo.total().isZero());
}

void MultaJurosDialog::usarValor()
{
    if (!m_calculo || !m_calculo->calculado())
        return;
    emit valorEscolhido(m_calculo->total());
    accept();
}

void MultaJurosDialog::atualizarTaxas()
{
    if (m_atualizacao.emAndamento())
        return;
    m_btnAtualizar->setEnabled(false);
    m_lblStatus->setText(QStringLiteral("Consultando o Banco Central..."));
    m_atualizacao.iniciar(Clock::today());
}

void MultaJurosDialog::taxasAtualizadas()
{
    m_btnAtualizar->setEnabled(true);
    guardar(ImportacaoSelic::doBanco(m_atualizacao.resultado()));
}

void MultaJurosDialog::importarTaxas()
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString arquivo = FileDialog::getOpenFileName(this, QStringLiteral("Importar taxas SELIC"),
        pasta.isEmpty() ? QDir::homePath() : pasta,
        QStringLiteral("Tabelas de taxas (*.csv *.txt);;Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    guardar(ImportacaoSelic::doArquivo(arquivo, Clock::today()));
}

void MultaJurosDialog::gravarTaxaDigitada()
{
    if (!m_calculo || m_calculo->mesesFaltando.isEmpty())
        return;
    guardar(ImportacaoSelic::digitada(m_calculo->mesesFaltando.first(), m_edtTaxa->text(), Clock::today()));
}

void MultaJurosDialog::guardar(const ImportacaoSelic& taxas)
{
    QString erro;
    if (!taxas.guardar(m_arquivo, Clock::today(), &erro)) {
        m_lblStatus->setText(erro);
        colorir(m_lblStatus, kErroCor);
        return;
    }
    m_lblStatus->setText(taxas.mensagem());
    colorir(m_lblStatus, palette().color(QPalette::WindowText));
    calcular();
}
