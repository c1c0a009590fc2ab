#include "guia/CodigosPagamento.h"

#include <algorithm>
#include <array>

namespace {

// The double blanks in 2607 and 2879 are part of the official texts.
const char* const kItensCNPJ[] = {
    "2003 SIMPLES - CNPJ",
    "2011 EMP.OPTANTE PELO SIMPLES -CNPJ- RECOLHIM.SOBRE AQUIS.DE PROD",
    "2020 EMP.OPTANTE PELO SIMPLES -CNPJ- RECOLHIM.SOBRE CONTR.DE TRAB",
    "2100 EMPRESAS EM GERAL - CNPJ",
    "2119 EMPRESAS EM GERAL CNPJ PAGTO EXCLUSIVO OUTRAS ENTIDADES",
    "2127 COOPERATIVA DE TRABALHO - CNPJ",
    "2143 PAG EXCLUSIVO EMPR CONVENIADAS COM O FNDE COMP ANT A 01/2007 - CNPJ",
    "2305 FILANTROPICAS COM ISENCAO - CNPJ",
    "2402 ORGAOS DO PODER PUBLICO - CNPJ",
    "2437 ORGAOS DO PODER PUB.-CNPJ-AQUIS. DE PROD. RURAL - PESSOA FIS",
    "2445 ORGAO PODER PUB.- CNPJ- RECOLHIM.SOBRE CONTR.DE TRANSPORTE",
    "2500 RECEITA BRUTA ESPETAC DESPORTIVOS CONTRATOS PATROCINIO CNPJ",
    "2550 RECEITA BRUTA ESPETAC DESPORTIVOS-RETENÇÃO E RECOLHIMENTO ENTIDADE PROMOTORA ESPETÁCULO",
    "2607 COMERCIALIZACAO DA PRODUCAO RURAL  - CNPJ",
    "2615 COMERCIALIZACAO PRODUCAO RURAL CNPJ PAGT EXCLUSIVO ENTIDADES",
    "2631 CONTRIB RETIDA NF/FATURA EMPRESA PRESTADORA SERVICO CNPJ",
    "2640 CONTRIBUICAO RETIDA NF/FATURA EMP PREST-CNPJ-(PODER PUBLICO)",
    "2909 RECLAMATORIA TRABALHISTA - CNPJ",
    "2917 RECLAMATORIA TRABALHISTA CNPJ PAGTO EXCLUSIVO OUTRA ENTIDADE",
    "2950 CONCILIAÇÃO, ACORDO, DISSÍDIO E CONVENÇÃO COLETIVA",
    "2976 CONCILIAÇÃO, ACORDO, DISSÍDIO E CONVENÇÃO COLETIVA-PAGTO EXCLUSIVO OUTRAS ENTIDADES E FUNDOS",
};

const char* const kItensNIT[] = {
    "1007 TRABALHADOR AUTONOMO E EQUIPARADO MENSAL - NIT/PIS/PASEP",
    "1104 TRABALHADOR AUTONOMO E EQUIPARADO TRIMESTRAL-NIT/PIS/PASEP",
    "1120 CONTRIB. INDIV.-MEN-DED.45% (LEI 9.876/99)-NIT/PIS/PASEP",
    "1147 CONTRIB. INDIV.-TRIM.-DED. 45% (LEI 9.876/99)-NIT/PIS/PASEP",
    "1163 CONTRIB. INDIV.-MEN-APOSENTADORIA APENAS POR IDADE(Art. 80 da LC 123 de 14/12/2006)",
    "1180 CONTRIB. INDIV.- TRIM. APOSENTADORIA APENAS POR IDADE(Art. 80 da LC 123 de 14/12/2006)",
    "1406 FACULTATIVO MENSAL - NIT/PIS/PASEP",
    "1457 FACULTATIVO TRIMESTRAL - NIT/PIS/PASEP",
    "1473 FACULTATIVO MENSAL-APOSENTADORIA APENAS POR IDADE(Art. 80 da LC 123 de 14/12/2006)",
    "1490 FACULTATIVO TRIM.-APOSENTADORIA APENAS POR IDADE(Art. 80 da LC 123 de 14/12/2006)",
    "1503 SEGURADO ESPECIAL MENSAL - NIT/PIS/PASEP",
    "1554 SEGURADO ESPECIAL TRIMESTRAL - NIT/PIS/PASEP",
    "1600 EMPREGADO DOMESTICO MENSAL - NIT /PIS/PASEP",
    "1651 EMPREGADO DOMESTICO TRIMESTRAL-NIT/PIS/PASEP",
    "1708 RECLAMATORIA TRABALHISTA - NIT/PIS/PASEP",
};

const char* const kItensCEI[] = {
    "2208 EMPRESAS EM GERAL - CEI",
    "2216 EMPRESAS EM GERAL CEI PAGTO EXCLUSIVO OUTRAS ENTIDADES",
    "2240 PAG EXCLUSIVO EMPR CONVENIADAS COM O FNDE COMP ANT A 01/2007 - CEI",
    "2321 FILANTROPICAS COM ISENCAO - CEI",
    "2429 ORGAOS DO PODER PUBLICO - CEI",
    "2658 CONTRIB RETIDA NF/FATURA EMPRESA PRESTADORA SERVICO CEI",
    "2682 CONTRIBUICAO RETIDA NF/FATURA EMP PREST-CEI-(PODER PUBLICO)",
    "2704 COMERCIALIZACAO DA PRODUCAO RURAL - CEI",
    "2712 COMERCIALIZACAO PRODUCAO RURAL CEI PAGTO EXCLUSIVO ENTIDADES",
    "2801 RECLAMATORIA TRABALHISTA - CEI",
    "2810 RECLAMATORIA TRABALHISTA CEI PAGTO EXCLUSIVO OUTRA ENTIDADE",
    "2852 CONCILIAÇÃO, ACORDO, DISSÍDIO E CONVENÇÃO COLETIVA",
    "2879 CONCILIAÇÃO, ACORDO, DISSÍDIO E CONVENÇÃO COLETIVA  - PAGTO EXCLUSIVO OUTRAS ENTIDADES E FUNDOS",
};

template <std::size_t N> QStringList paraLista(const char* const (&itens)[N])
{
    QStringList lista;
    lista.reserve(int(N));
    for (const char* item : itens)
        lista << QString::fromUtf8(item);
    return lista;
}

QStringList codigosDe(const QStringList& itens)
{
    QStringList codigos;
    codigos.reserve(itens.size());
    for (const QString& item : itens)
        codigos << CodigoDoItem(item);
    return codigos;
}

QStringList separar(const char* membros)
{
    return QString::fromLatin1(membros).split(QLatin1Char(' '));
}

} // namespace

QStringList ItensLista(ListaCodigos lista)
{
    switch (lista) {
    case ListaCodigos::CNPJ:
        return paraLista(kItensCNPJ);
    case ListaCodigos::NIT:
        return paraLista(kItensNIT);
    case ListaCodigos::CEI:
        return paraLista(kItensCEI);
    case ListaCodigos::Todos:
        break;
    }
    return paraLista(kItensCNPJ) + paraLista(kItensNIT) + paraLista(kItensCEI);
}

QString TextoLista(ListaCodigos lista)
{
    return ItensLista(lista).join(QLatin1Char('\r'));
}

QStringList ItensOrdenados(ListaCodigos lista)
{
    QStringList itens = ItensLista(lista);
    std::sort(itens.begin(), itens.end());
    return itens;
}

QString CodigoDoItem(const QString& item)
{
    return item.left(4);
}

namespace {

QStringList membrosDefinidos(GrupoCodigos grupo)
{
    switch (grupo) {
    case GrupoCodigos::CodigosCNPJ:
        return codigosDe(ItensLista(ListaCodigos::CNPJ));
    case GrupoCodigos::CodigosCEI:
        return codigosDe(ItensLista(ListaCodigos::CEI));
    case GrupoCodigos::CodigosNIT:
        return codigosDe(ItensLista(ListaCodigos::NIT));
    case GrupoCodigos::CodigosSomenteOutrasEntidades:
        return separar("2020 2119 2216 2615 2712 2810 2917 2143 2240");
    case GrupoCodigos::CodigosSemInssObrigatorio:
        return separar("2020 2119 2216 2615 2712 2810 2917 2143 2240 2011 2445 2437");
    case GrupoCodigos::CodigosComOutrasEntidades:
        return separar("2020 2119 2216 2615 2712 2810 2917 2143 2240 2011 2100 2208 2445 2305 2321 2607 2704 "
                       "2801 2909 2437 2127");
    case GrupoCodigos::CodigosTrimestrais:
        return separar("1104 1147 1457 1554 1651");
    case GrupoCodigos::CodigosIndividuaisMensais:
        return separar("1007 1406 1503");
    case GrupoCodigos::CodigosIndividuaisTrimestrais:
        return separar("1104 1457 1554");
    case GrupoCodigos::CodigosFnde:
        return separar("2143 2240");
    case GrupoCodigos::CodigosOrgaoPublicoRetencao:
        return separar("2437 2445");
    case GrupoCodigos::CodigosSimplesRetencao:
        return separar("2011 2020");
    case GrupoCodigos::CodigosAposentadoriaPorIdade:
        return separar("1163 1180 1473 1490");
    case GrupoCodigos::CodigosAposentadoriaPorIdadeTrimestrais:
        return separar("1180 1490");
    case GrupoCodigos::CodigosEspetaculosDesportivos:
        return separar("2500 2550");
    case GrupoCodigos::CodigosAcordoColetivo:
        return separar("2852 2879 2950 2976");
    case GrupoCodigos::CodigosComPisoProprio:
        return separar("1007 1406 1503 1104 1457 1554 1147 1651 1120 1201 1600 2003 2011 2020 2127");
    }
    return {};
}

constexpr int kGrupos = int(GrupoCodigos::CodigosComPisoProprio) + 1;

} // namespace

const QStringList& MembrosDoGrupo(GrupoCodigos grupo)
{
    // Built once: the entry page's idle refresh asks for membership constantly.
    static const std::array<QStringList, kGrupos> grupos = [] {
        std::array<QStringList, kGrupos> todos;
        for (int i = 0; i < kGrupos; ++i)
            todos[std::size_t(i)] = membrosDefinidos(GrupoCodigos(i));
        return todos;
    }();
    return grupos[std::size_t(grupo)];
}

bool PertenceAoGrupo(const QString& codigo, GrupoCodigos grupo)
{
    return !codigo.isEmpty() && MembrosDoGrupo(grupo).contains(codigo);
}

std::optional<TTipo> TipoDeTpMat(const QString& tpMat)
{
    if (tpMat == QLatin1String("1"))
        return TTipo::CNPJ;
    if (tpMat == QLatin1String("2"))
        return TTipo::NIT;
    if (tpMat == QLatin1String("3"))
        return TTipo::CEI;
    return std::nullopt;
}

std::optional<QString> TpMatDeTipo(TTipo tipo)
{
    switch (tipo) {
    case TTipo::CNPJ:
        return QStringLiteral("1");
    case TTipo::NIT:
        return QStringLiteral("2");
    case TTipo::CEI:
        return QStringLiteral("3");
    default:
        return std::nullopt;
    }
}

CargaCodigosPagamento CarregarCodigosPagamento(const QString& identificador, const QString& tpMat)
{
    if (identificador.isEmpty())
        return { ListaCodigos::Todos, std::nullopt };
    const std::optional<TTipo> tipo = TipoDeTpMat(tpMat);
    if (!tipo)
        return {};
    switch (*tipo) {
    case TTipo::NIT:
        return { ListaCodigos::NIT, tipo };
    case TTipo::CEI:
        return { ListaCodigos::CEI, tipo };
    default:
        return { ListaCodigos::CNPJ, tipo };
    }
}

std::optional<TTipo> TipoPeloCodigo(const QString& codigo, bool inserindo)
{
    if (!inserindo || codigo.isEmpty())
        return std::nullopt;
    if (PertenceAoGrupo(codigo, GrupoCodigos::CodigosCNPJ))
        return TTipo::CNPJ;
    if (PertenceAoGrupo(codigo, GrupoCodigos::CodigosCEI))
        return TTipo::CEI;
    if (PertenceAoGrupo(codigo, GrupoCodigos::CodigosNIT))
        return TTipo::NIT;
    return std::nullopt;
}
