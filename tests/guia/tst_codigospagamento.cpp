#include "guia/CodigosPagamento.h"

#include <QtTest>

#include <set>

Q_DECLARE_METATYPE(ListaCodigos)
Q_DECLARE_METATYPE(GrupoCodigos)
Q_DECLARE_METATYPE(std::optional<ListaCodigos>)
Q_DECLARE_METATYPE(std::optional<TTipo>)

namespace {

struct Item
{
    ListaCodigos lista;
    const char* texto;
};

// Written out again on purpose: the drop-down must show these texts exactly.
const Item kCatalogo[] = {
    { ListaCodigos::CNPJ, "2003 SIMPLES - CNPJ" },
    { ListaCodigos::CNPJ, "2011 EMP.OPTANTE PELO SIMPLES -CNPJ- RECOLHIM.SOBRE AQUIS.DE PROD" },
    { ListaCodigos::CNPJ, "2020 EMP.OPTANTE PELO SIMPLES -CNPJ- RECOLHIM.SOBRE CONTR.DE TRAB" },
    { ListaCodigos::CNPJ, "2100 EMPRESAS EM GERAL - CNPJ" },
    { ListaCodigos::CNPJ, "2119 EMPRESAS EM GERAL CNPJ PAGTO EXCLUSIVO OUTRAS ENTIDADES" },
    { ListaCodigos::CNPJ, "2127 COOPERATIVA DE TRABALHO - CNPJ" },
    { ListaCodigos::CNPJ, "2143 PAG EXCLUSIVO EMPR CONVENIADAS COM O FNDE COMP ANT A 01/2007 - CNPJ" },
    { ListaCodigos::CNPJ, "2305 FILANTROPICAS COM ISENCAO - CNPJ" },
    { ListaCodigos::CNPJ, "2402 ORGAOS DO PODER PUBLICO - CNPJ" },
    { ListaCodigos::CNPJ, "2437 ORGAOS DO PODER PUB.-CNPJ-AQUIS. DE PROD. RURAL - PESSOA FIS" },
    { ListaCodigos::CNPJ, "2445 ORGAO PODER PUB.- CNPJ- RECOLHIM.SOBRE CONTR.DE TRANSPORTE" },
    { ListaCodigos::CNPJ, "2500 RECEITA BRUTA ESPETAC DESPORTIVOS CONTRATOS PATROCINIO CNPJ" },
    { ListaCodigos::CNPJ,
        "2550 RECEITA BRUTA ESPETAC DESPORTIVOS-RETENÇÃO E RECOLHIMENTO ENTIDADE PROMOTORA ESPETÁCULO" },
    { ListaCodigos::CNPJ, "2607 COMERCIALIZACAO DA PRODUCAO RURAL  - CNPJ" },
    { ListaCodigos::CNPJ, "2615 COMERCIALIZACAO PRODUCAO RURAL CNPJ PAGT EXCLUSIVO ENTIDADES" },
    { ListaCodigos::CNPJ, "2631 CONTRIB RETIDA NF/FATURA EMPRESA PRESTADORA SERVICO CNPJ" },
    { ListaCodigos::CNPJ, "2640 CONTRIBUICAO RETIDA NF/FATURA EMP PREST-CNPJ-(PODER PUBLICO)" },
    { ListaCodigos::CNPJ, "2909 RECLAMATORIA TRABALHISTA - CNPJ" },
    { ListaCodigos::CNPJ, "2917 RECLAMATORIA TRABALHISTA CNPJ PAGTO EXCLUSIVO OUTRA ENTIDADE" },
    { ListaCodigos::CNPJ, "2950 CONCILIAÇÃO, ACORDO, DISSÍDIO E CONVENÇÃO COLETIVA" },
    { ListaCodigos::CNPJ,
        "2976 CONCILIAÇÃO, ACORDO, DISSÍDIO E CONVENÇÃO COLETIVA-PAGTO EXCLUSIVO OUTRAS ENTIDADES E FUNDOS" },
    { ListaCodigos::NIT, "1007 TRABALHADOR AUTONOMO E EQUIPARADO MENSAL - NIT/PIS/PASEP" },
    { ListaCodigos::NIT, "1104 TRABALHADOR AUTONOMO E EQUIPARADO TRIMESTRAL-NIT/PIS/PASEP" },
    { ListaCodigos::NIT, "1120 CONTRIB. INDIV.-MEN-DED.45% (LEI 9.876/99)-NIT/PIS/PASEP" },
    { ListaCodigos::NIT, "1147 CONTRIB. INDIV.-TRIM.-DED. 45% (LEI 9.876/99)-NIT/PIS/PASEP" },
    { ListaCodigos::NIT,
        "1163 CONTRIB. INDIV.-MEN-APOSENTADORIA APENAS POR IDADE(Art. 80 da LC 123 de 14/12/2006)" },
    { ListaCodigos::NIT,
        "1180 CONTRIB. INDIV.- TRIM. APOSENTADORIA APENAS POR IDADE(Art. 80 da LC 123 de 14/12/2006)" },
    { ListaCodigos::NIT, "1406 FACULTATIVO MENSAL - NIT/PIS/PASEP" },
    { ListaCodigos::NIT, "1457 FACULTATIVO TRIMESTRAL - NIT/PIS/PASEP" },
    { ListaCodigos::NIT,
        "1473 FACULTATIVO MENSAL-APOSENTADORIA APENAS POR IDADE(Art. 80 da LC 123 de 14/12/2006)" },
    { ListaCodigos::NIT,
        "1490 FACULTATIVO TRIM.-APOSENTADORIA APENAS POR IDADE(Art. 80 da LC 123 de 14/12/2006)" },
    { ListaCodigos::NIT, "1503 SEGURADO ESPECIAL MENSAL - NIT/PIS/PASEP" },
    { ListaCodigos::NIT, "1554 SEGURADO ESPECIAL TRIMESTRAL - NIT/PIS/PASEP" },
    { ListaCodigos::NIT, "1600 EMPREGADO DOMESTICO MENSAL - NIT /PIS/PASEP" },
    { ListaCodigos::NIT, "1651 EMPREGADO DOMESTICO TRIMESTRAL-NIT/PIS/PASEP" },
    { ListaCodigos::NIT, "1708 RECLAMATORIA TRABALHISTA - NIT/PIS/PASEP" },
    { ListaCodigos::CEI, "2208 EMPRESAS EM GERAL - CEI" },
    { ListaCodigos::CEI, "2216 EMPRESAS EM GERAL CEI PAGTO EXCLUSIVO OUTRAS ENTIDADES" },
    { ListaCodigos::CEI, "2240 PAG EXCLUSIVO EMPR CONVENIADAS COM O FNDE COMP ANT A 01/2007 - CEI" },
    { ListaCodigos::CEI, "2321 FILANTROPICAS COM ISENCAO - CEI" },
    { ListaCodigos::CEI, "2429 ORGAOS DO PODER PUBLICO - CEI" },
    { ListaCodigos::CEI, "2658 CONTRIB RETIDA NF/FATURA EMPRESA PRESTADORA SERVICO CEI" },
    { ListaCodigos::CEI, "2682 CONTRIBUICAO RETIDA NF/FATURA EMP PREST-CEI-(PODER PUBLICO)" },
    { ListaCodigos::CEI, "2704 COMERCIALIZACAO DA PRODUCAO RURAL - CEI" },
    { ListaCodigos::CEI, "2712 COMERCIALIZACAO PRODUCAO RURAL CEI PAGTO EXCLUSIVO ENTIDADES" },
    { ListaCodigos::CEI, "2801 RECLAMATORIA TRABALHISTA - CEI" },
    { ListaCodigos::CEI, "2810 RECLAMATORIA TRABALHISTA CEI PAGTO EXCLUSIVO OUTRA ENTIDADE" },
    { ListaCodigos::CEI, "2852 CONCILIAÇÃO, ACORDO, DISSÍDIO E CONVENÇÃO COLETIVA" },
    { ListaCodigos::CEI,
        "2879 CONCILIAÇÃO, ACORDO, DISSÍDIO E CONVENÇÃO COLETIVA  - PAGTO EXCLUSIVO OUTRAS ENTIDADES E "
        "FUNDOS" },
};

QStringList codigos(const char* lista)
{
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestCodigosPagamento : public QObject
{
    Q_OBJECT

private slots:
    void itemTexts_data()
    {
        QTest::addColumn<ListaCodigos>("lista");
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("texto");
        int posicao[3] = { 0, 0, 0 };
        for (const Item& item : kCatalogo) {
            const QString texto = QString::fromUtf8(item.texto);
            QTest::newRow(qPrintable(texto.left(4))) << item.lista << posicao[int(item.lista)]++ << texto;
        }
    }
    void itemTexts()
    {
        QFETCH(ListaCodigos, lista);
        QFETCH(int, posicao);
        QFETCH(QString, texto);
        const QStringList itens = ItensLista(lista);
        QVERIFY(posicao < itens.size());
        QCOMPARE(itens.at(posicao), texto);
        QCOMPARE(CodigoDoItem(texto), texto.left(4));
    }

    void listSizesAndCombinedOrder()
    {
        const QStringList cnpj = ItensLista(ListaCodigos::CNPJ);
        const QStringList nit = ItensLista(ListaCodigos::NIT);
        const QStringList cei = ItensLista(ListaCodigos::CEI);
        QCOMPARE(cnpj.size(), 21);
        QCOMPARE(nit.size(), 15);
        QCOMPARE(cei.size(), 13);
        QCOMPARE(ItensLista(ListaCodigos::Todos), cnpj + nit + cei);
        QCOMPARE(int(std::size(kCatalogo)), 49);
    }

    void doubleBlanksKept()
    {
        const QStringList todos = ItensLista(ListaCodigos::Todos);
        int comBrancoDuplo = 0;
        for (const QString& item : todos) {
            if (item.contains(QLatin1String("  "))) {
                ++comBrancoDuplo;
                QVERIFY2(item.startsWith(QLatin1String("2607 ")) || item.startsWith(QLatin1String("2879 ")),
                    qPrintable(item));
            }
        }
        QCOMPARE(comBrancoDuplo, 2);
    }

    void listTextIsOneTextWithCarriageReturns()
    {
        const QString texto = TextoLista(ListaCodigos::CEI);
        QCOMPARE(texto.count(QLatin1Char('\r')), 12);
        QVERIFY(!texto.contains(QLatin1Char('\n')));
        QCOMPARE(texto.split(QLatin1Char('\r')), ItensLista(ListaCodigos::CEI));
    }

    void codesByListAreDistinctAndStartWithTheirDigit()
    {
        std::set<QString> vistos;
        for (ListaCodigos lista : { ListaCodigos::CNPJ, ListaCodigos::NIT, ListaCodigos::CEI }) {
            const QChar primeiro = lista == ListaCodigos::NIT ? QLatin1Char('1') : QLatin1Char('2');
            for (const QString& item : ItensLista(lista)) {
                const QString codigo = CodigoDoItem(item);
                QCOMPARE(codigo.size(), 4);
                QCOMPARE(item.at(4), QLatin1Char(' '));
                QCOMPARE(codigo.at(0), primeiro);
                QVERIFY2(vistos.insert(codigo).second, qPrintable(codigo));
            }
        }
        QCOMPARE(int(vistos.size()), 49);
    }

    void dropDownOrder_data()
    {
        QTest::addColumn<ListaCodigos>("lista");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("todos") << ListaCodigos::Todos << 49 << "1007"
                               << "2976";
        QTest::newRow("nit") << ListaCodigos::NIT << 15 << "1007"
                             << "1708";
        QTest::newRow("cnpj") << ListaCodigos::CNPJ << 21 << "2003"
                              << "2976";
        QTest::newRow("cei") << ListaCodigos::CEI << 13 << "2208"
                             << "2879";
    }
    void dropDownOrder()
    {
        QFETCH(ListaCodigos, lista);
        QFETCH(int, tamanho);
        QFETCH(QString, primeiro);
        QFETCH(QString, ultimo);
        const QStringList itens = ItensOrdenados(lista);
        QCOMPARE(itens.size(), tamanho);
        QCOMPARE(CodigoDoItem(itens.first()), primeiro);
        QCOMPARE(CodigoDoItem(itens.last()), ultimo);
        for (int i = 1; i < itens.size(); ++i)
            QVERIFY2(CodigoDoItem(itens.at(i - 1)) < CodigoDoItem(itens.at(i)), qPrintable(itens.at(i)));
    }

    void combinedDropDownInterleavesCnpjAndCei()
    {
        const QStringList itens = ItensOrdenados(ListaCodigos::Todos);
        // All NIT codes first, then 2003 (CNPJ) ... 2208 (CEI) ... by code.
        QCOMPARE(CodigoDoItem(itens.at(14)), QStringLiteral("1708"));
        QCOMPARE(CodigoDoItem(itens.at(15)), QStringLiteral("2003"));
        const int i2127 = itens.indexOf(ItensLista(ListaCodigos::CNPJ).at(5));
        QCOMPARE(CodigoDoItem(itens.at(i2127 + 2)), QStringLiteral("2208"));
    }

    void groupMembers_data()
    {
        QTest::addColumn<GrupoCodigos>("grupo");
        QTest::addColumn<QStringList>("membros");
        QTest::newRow("CodigosCNPJ")
            << GrupoCodigos::CodigosCNPJ
            << codigos("2003 2011 2020 2100 2119 2127 2143 2305 2402 2437 2445 2500 2550 "
                       "2607 2615 2631 2640 2909 2917 2950 2976");
        QTest::newRow("CodigosCEI")
            << GrupoCodigos::CodigosCEI
            << codigos("2208 2216 2240 2321 2429 2658 2682 2704 2712 2801 2810 2852 2879");
        QTest::newRow("CodigosNIT") << GrupoCodigos::CodigosNIT
                                    << codigos(
                                           "1007 1104 1120 1147 1163 1180 1406 1457 1473 1490 1503 1554 1600 "
                                           "1651 1708");
        QTest::newRow("CodigosSomenteOutrasEntidades")
            << GrupoCodigos::CodigosSomenteOutrasEntidades
            << codigos("2020 2119 2216 2615 2712 2810 2917 2143 2240");
        QTest::newRow("CodigosSemInssObrigatorio")
            << GrupoCodigos::CodigosSemInssObrigatorio
            << codigos("2020 2119 2216 2615 2712 2810 2917 2143 2240 2011 2445 2437");
        QTest::newRow("CodigosComOutrasEntidades") << GrupoCodigos::CodigosComOutrasEntidades
                                                   << codigos("2020 2119 2216 2615 2712 2810 2917 2143 2240 "
                                                              "2011 2100 2208 2445 2305 2321 2607 2704 2801 "
                                                              "2909 2437 2127");
        QTest::newRow("CodigosTrimestrais")
            << GrupoCodigos::CodigosTrimestrais << codigos("1104 1147 1457 1554 1651");
        QTest::newRow("CodigosIndividuaisMensais")
            << GrupoCodigos::CodigosIndividuaisMensais << codigos("1007 1406 1503");
        QTest::newRow("CodigosIndividuaisTrimestrais")
            << GrupoCodigos::CodigosIndividuaisTrimestrais << codigos("1104 1457 1554");
        QTest::newRow("CodigosFnde") << GrupoCodigos::CodigosFnde << codigos("2143 2240");
        QTest::newRow("CodigosOrgaoPublicoRetencao")
            << GrupoCodigos::CodigosOrgaoPublicoRetencao << codigos("2437 2445");
        QTest::newRow("CodigosSimplesRetencao")
            << GrupoCodigos::CodigosSimplesRetencao << codigos("2011 2020");
        QTest::newRow("CodigosAposentadoriaPorIdade")
            << GrupoCodigos::CodigosAposentadoriaPorIdade << codigos("1163 1180 1473 1490");
        QTest::newRow("CodigosAposentadoriaPorIdadeTrimestrais")
            << GrupoCodigos::CodigosAposentadoriaPorIdadeTrimestrais << codigos("1180 1490");
        QTest::newRow("CodigosEspetaculosDesportivos")
            << GrupoCodigos::CodigosEspetaculosDesportivos << codigos("2500 2550");
        QTest::newRow("CodigosAcordoColetivo")
            << GrupoCodigos::CodigosAcordoColetivo << codigos("2852 2879 2950 2976");
        QTest::newRow("CodigosComPisoProprio")
            << GrupoCodigos::CodigosComPisoProprio
            << codigos("1007 1406 1503 1104 1457 1554 1147 1651 1120 1201 1600 2003 2011 2020 2127");
    }
    void groupMembers()
    {
        QFETCH(GrupoCodigos, grupo);
        QFETCH(QStringList, membros);
        QCOMPARE(MembrosDoGrupo(grupo), membros);
        for (const QString& codigo : membros)
            QVERIFY2(PertenceAoGrupo(codigo, grupo), qPrintable(codigo));
        // Membership is decided on the whole code, never on a part of it.
        for (const QString& codigo : membros) {
            QVERIFY(!PertenceAoGrupo(codigo.left(3), grupo));
            QVERIFY(!PertenceAoGrupo(codigo.mid(1), grupo));
            QVERIFY(!PertenceAoGrupo(codigo + QLatin1Char('0'), grupo));
            QVERIFY(!PertenceAoGrupo(QLatin1Char(' ') + codigo, grupo));
        }
        const QString juntos = membros.join(QString());
        if (juntos.size() >= 6)
            QVERIFY(!PertenceAoGrupo(juntos.mid(2, 4), grupo));
        QVERIFY(!PertenceAoGrupo(QString(), grupo));
    }

    void code2402IsAPlainCnpjCode()
    {
        QVERIFY(PertenceAoGrupo(QStringLiteral("2402"), GrupoCodigos::CodigosCNPJ));
        for (int g = 0; g <= int(GrupoCodigos::CodigosComPisoProprio); ++g) {
            if (GrupoCodigos(g) != GrupoCodigos::CodigosCNPJ)
                QVERIFY2(!PertenceAoGrupo(QStringLiteral("2402"), GrupoCodigos(g)),
                    qPrintable(QString::number(g)));
        }
    }

    void code1201IsInNoList()
    {
        QVERIFY(PertenceAoGrupo(QStringLiteral("1201"), GrupoCodigos::CodigosComPisoProprio));
        for (const QString& item : ItensLista(ListaCodigos::Todos))
            QVERIFY(!item.startsWith(QLatin1String("1201")));
        QCOMPARE(TipoPeloCodigo(QStringLiteral("1201"), true), std::optional<TTipo>());
    }

    void tpMatMapping()
    {
        QCOMPARE(TipoDeTpMat(QStringLiteral("1")), std::optional<TTipo>(TTipo::CNPJ));
        QCOMPARE(TipoDeTpMat(QStringLiteral("2")), std::optional<TTipo>(TTipo::NIT));
        QCOMPARE(TipoDeTpMat(QStringLiteral("3")), std::optional<TTipo>(TTipo::CEI));
        for (const char* outro : { "", "0", "4", " 1", "1 ", "12", "CNPJ" })
            QCOMPARE(TipoDeTpMat(QString::fromLatin1(outro)), std::optional<TTipo>());

        QCOMPARE(TpMatDeTipo(TTipo::CNPJ), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(TpMatDeTipo(TTipo::NIT), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(TpMatDeTipo(TTipo::CEI), std::optional<QString>(QStringLiteral("3")));
        for (TTipo outro : { TTipo::CPF, TTipo::DEBCAD, TTipo::MOD11, TTipo::COMPROT })
            QCOMPARE(TpMatDeTipo(outro), std::optional<QString>());
    }

    void loadingTheListForAContributor_data()
    {
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("tpMat");
        QTest::addColumn<std::optional<ListaCodigos>>("lista");
        QTest::addColumn<std::optional<TTipo>>("tipo");
        const std::optional<ListaCodigos> nenhumaLista;
        const std::optional<TTipo> nenhumTipo;
        QTest::newRow("nit") << "12345678901"
                             << "2" << std::optional(ListaCodigos::NIT) << std::optional(TTipo::NIT);
        QTest::newRow("cei") << "123456789012"
                             << "3" << std::optional(ListaCodigos::CEI) << std::optional(TTipo::CEI);
        QTest::newRow("cnpj") << "12345678000195"
                              << "1" << std::optional(ListaCodigos::CNPJ) << std::optional(TTipo::CNPJ);
        QTest::newRow("identifier not typed") << ""
                                              << "2" << std::optional(ListaCodigos::Todos) << nenhumTipo;
        QTest::newRow("new contributor") << ""
                                         << "" << std::optional(ListaCodigos::Todos) << nenhumTipo;
        QTest::newRow("partly typed") << "123"
                                      << "3" << std::optional(ListaCodigos::CEI) << std::optional(TTipo::CEI);
        QTest::newRow("tp_mat empty") << "12345678901"
                                      << "" << nenhumaLista << nenhumTipo;
        QTest::newRow("tp_mat unknown") << "12345678901"
                                        << "7" << nenhumaLista << nenhumTipo;
        QTest::newRow("tp_mat padded") << "12345678901"
                                       << "2 " << nenhumaLista << nenhumTipo;
    }
    void loadingTheListForAContributor()
    {
        QFETCH(QString, identificador);
        QFETCH(QString, tpMat);
        QFETCH(std::optional<ListaCodigos>, lista);
        QFETCH(std::optional<TTipo>, tipo);
        const CargaCodigosPagamento carga = CarregarCodigosPagamento(identificador, tpMat);
        QCOMPARE(carga.lista, lista);
        QCOMPARE(carga.tipo, tipo);
    }

    void kindFollowsTheCodeOnlyWhileInserting_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("inserindo");
        QTest::addColumn<std::optional<TTipo>>("tipo");
        const std::optional<TTipo> nenhum;
        QTest::newRow("2208 inserting") << "2208" << true << std::optional(TTipo::CEI);
        QTest::newRow("1600 inserting") << "1600" << true << std::optional(TTipo::NIT);
        QTest::newRow("2402 inserting") << "2402" << true << std::optional(TTipo::CNPJ);
        QTest::newRow("2879 inserting") << "2879" << true << std::optional(TTipo::CEI);
        QTest::newRow("2976 inserting") << "2976" << true << std::optional(TTipo::CNPJ);
        QTest::newRow("1708 inserting") << "1708" << true << std::optional(TTipo::NIT);
        QTest::newRow("2208 editing") << "2208" << false << nenhum;
        QTest::newRow("1600 editing") << "1600" << false << nenhum;
        QTest::newRow("2402 editing") << "2402" << false << nenhum;
        QTest::newRow("empty code") << "" << true << nenhum;
        QTest::newRow("unknown code") << "9999" << true << nenhum;
        QTest::newRow("part of a code") << "220" << true << nenhum;
    }
    void kindFollowsTheCodeOnlyWhileInserting()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, inserindo);
        QFETCH(std::optional<TTipo>, tipo);
        QCOMPARE(TipoPeloCodigo(codigo, inserindo), tipo);
    }

    void everyListedCodeGivesTheKindOfItsList()
    {
        const std::pair<ListaCodigos, TTipo> listas[] = { { ListaCodigos::CNPJ, TTipo::CNPJ },
            { ListaCodigos::NIT, TTipo::NIT }, { ListaCodigos::CEI, TTipo::CEI } };
        for (const auto& [lista, tipo] : listas) {
            for (const QString& item : ItensLista(lista))
                QCOMPARE(TipoPeloCodigo(CodigoDoItem(item), true), std::optional<TTipo>(tipo));
        }
    }
};

QTEST_GUILESS_MAIN(TestCodigosPagamento)
#include "tst_codigospagamento.moc"
