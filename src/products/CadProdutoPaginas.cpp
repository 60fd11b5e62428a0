// The record pages of the product register: the fields of "Principal", "Secundário",
// and "Estatísticos", and the pages whose contents come with their own
// commands.
#include "foundation/FieldGrid.h"
#include "foundation/FormControls.h"
#include "platform/db/Table.h"
#include "platform/ui/DropDownComboBox.h"
#include "products/CadProduto.h"
#include "products/ProductPageRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::products {

namespace {

using Itens = QList<QPair<QString, QVariant>>;

// Shared by the "Subst.Tribut." and "Retenção de ISSQN" choices; each shows Sim/Não and stores "S"
// or "N" in the field.
Itens simNao()
{
    return {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}};
}

// Each entry shows its full text and stores only its two-digit code.
Itens tiposProdutoSped()
{
    static const char* const tipos[] = {"00 Mercadoria para Revenda;", "01 Matéria-Prima;", "02 Embalagem;",
                                        "03 Produto em Processo;",     "04 Produto Acabado;", "05 Subproduto;",
                                        "06 Produto Intermediário;",   "07 Material de Uso e Consumo;",
                                        "08 Ativo Imobilizado;",       "09 Serviços;",        "10 Outros insumos;",
                                        "99 Outras;"};
    Itens itens;
    // The stored value is the first two characters, e.g. "07 Material de Uso e Consumo;" stores
    // "07". Every code in the table has two digits, so no stored value is shorter.
    for (const char* t : tipos) itens.append({QString::fromUtf8(t), QString::fromUtf8(t).left(2)});
    return itens;
}

// A box bound to a product field whose label the form changes later.
QLineEdit* campoRotulado(foundation::FieldGrid& grade, foundation::FieldBindings& campos, db::Dataset* ds,
                         const QString& rotulo, const QString& nome, const QString& campo, QLabel*& label,
                         int maximo = 0)
{
    // The box is bound to the field first; the label that grade.add returns is then written into
    // the caller's reference for later changes. maximo is passed to foundation::edit unchanged.
    QLineEdit* e = foundation::edit(nome, maximo);
    campos.bind(e, ds, campo);
    label = grade.add(rotulo, e);
    return e;
}

}  // namespace

// Registers the Principal page and builds it top to bottom on scrolling content. The order is:
// main grid, Grade Secund. group, Classificação levels, Tributação, Comissão, then the command
// buttons.
void TFoCadProduto::criaPrincipal()
{
    TsPrincipal = addPage(kPaginaPrincipal, QStringLiteral("Principal"));
    QVBoxLayout* layout = foundation::scrollingContent(TsPrincipal);
    // Fields added to g appear only when its layout is appended to the page, after every field has
    // been placed.
    foundation::FieldGrid g(TsPrincipal, fields(), 4);
    QLineEdit* codigo = g.field(QStringLiteral("Codigo"), QStringLiteral("DbeCod_Reduz"), TEstProma, QStringLiteral("Cod_Reduz"));
    // The code is bound so it shows the current record, but it is kept read-only on this form.
    fields().keepReadOnly(codigo);
    DbeNome1 = g.field(QStringLiteral("Nome"), QStringLiteral("DbeNome1"), TEstProma, QStringLiteral("NOME1"), 45, 3);
    g.field(QStringLiteral("Nome 2"), QStringLiteral("DbeNome2"), TEstProma, QStringLiteral("NOME2"), 35, 2);
    g.field(QStringLiteral("Nome 3"), QStringLiteral("DbeNome3"), TEstProma, QStringLiteral("NOME3"), 35, 2);
    g.field(QStringLiteral("Observacao 1"), QStringLiteral("DbeObserv1"), TEstProma, QStringLiteral("OBSERV1"), 65, 2);
    g.field(QStringLiteral("Observacao 2"), QStringLiteral("DbeObserv2"), TEstProma, QStringLiteral("OBSERV2"), 65, 2);
    g.field(QStringLiteral("Unidade"), QStringLiteral("DbeUnid_Pad"), TEstProma, QStringLiteral("UNID_PAD"), 3);
    // DbeLista1 and LblLista1 are kept so the box and its label can be reached after the page is
    // built.
    DbeLista1 = campoRotulado(g, fields(), TEstProma, QStringLiteral("Lista 1"), QStringLiteral("DbeLista1"),
                              QStringLiteral("LISTA1"), LblLista1);
    g.field(QStringLiteral("Ref.Fornec."), QStringLiteral("DbeRefFornec"), TEstProma, QStringLiteral("RefFornec"), 16);
    // Unlike g.field, this box is given no dataset or field, so nothing binds its contents here.
    EdReferencia = g.text(QStringLiteral("Referencia"), QStringLiteral("EdReferencia"), 16);
    campoRotulado(g, fields(), TEstProma, QStringLiteral("Localização"), QStringLiteral("DbeLocaliza"),
                  QStringLiteral("LOCALIZA"), LblLocaliza, 20);
    g.field(QStringLiteral("Marca"), QStringLiteral("DbeMarca"), TEstProma, QStringLiteral("MARCA"), 20);
    // The NCM box is built and bound by hand instead of through g.field so that it can share one
    // grid cell with the "!" button.
    DbeClasFisc = foundation::edit(QStringLiteral("DbeClasFisc"), 8);
    fields().bind(DbeClasFisc, TEstProma, QStringLiteral("CLAS_FISC"));
    BtnNcm = makeButton(TsPrincipal, QStringLiteral("BtnNcm"), QStringLiteral("!"), [this] { BtnNcmClick(); });
    BtnNcm->setMaximumWidth(24);
    // The zero margins keep the box and button aligned with the other cells of the grid.
    auto* ncm = new QWidget;
    auto* linhaNcm = new QHBoxLayout(ncm);
    linhaNcm->setContentsMargins(0, 0, 0, 0);
    linhaNcm->addWidget(DbeClasFisc);
    linhaNcm->addWidget(BtnNcm);
    g.add(QStringLiteral("Class.Fiscal - NCM"), ncm);
    g.field(QStringLiteral("Conversão"), QStringLiteral("DbeConversao"), TEstProma, QStringLiteral("CONVERSAO"));
    g.field(QStringLiteral("Multiplicador"), QStringLiteral("DbeMultiplicador"), TEstProma, QStringLiteral("Multiplicador"));
    {
        // CT is a plain box bound to CT, paired with a list bound to the separate field CodCT.
        QLineEdit* ct = foundation::edit(QStringLiteral("DbeCT"));
        ct->setMaximumWidth(80);
        fields().bind(ct, TEstProma, QStringLiteral("CT"));
        DblCodCT = new QComboBox;
        DblCodCT->setObjectName(QStringLiteral("DblCodCT"));
        fields().bind(DblCodCT, TEstProma, QStringLiteral("CodCT"));
        // The list's entries come from CTDubla through listas_, which holds the query used to fill
        // it.
        listas_.add(DblCodCT, QStringLiteral("SELECT Codigo, Nome FROM CTDubla ORDER BY Nome"), QStringLiteral(" - "), true);
        g.add(QStringLiteral("CT"), caixaComLista(ct, DblCodCT), 2);
    }
    g.field(QStringLiteral("Classe"), QStringLiteral("DbeClasse"), TEstProma, QStringLiteral("Classe"), 2);
    g.field(QStringLiteral("Cod. ONU"), QStringLiteral("DbeCod_Onu"), TEstProma, QStringLiteral("Cod_Onu"), 4);
    g.field(QStringLiteral("Classe de Risco"), QStringLiteral("DbeClasseDeRisco"), TEstProma, QStringLiteral("ClasseDeRisco"), 6);
    g.field(QStringLiteral("Grupo Embalagem"), QStringLiteral("DbeGrupoEmbalagem"), TEstProma, QStringLiteral("GrupoEmbalagem"), 6);
    campoRotulado(g, fields(), TEstProma, QStringLiteral("Comprimento"), QStringLiteral("DbeComprimento"),
                  QStringLiteral("Comprimento"), LblComprimento);
    campoRotulado(g, fields(), TEstProma, QStringLiteral("Largura"), QStringLiteral("DbeLargura"),
                  QStringLiteral("Largura"), LblLargura);
    g.field(QStringLiteral("Altura"), QStringLiteral("DbeAltura"), TEstProma, QStringLiteral("Altura"));
    g.field(QStringLiteral("Lote"), QStringLiteral("DbeLote"), TEstProma, QStringLiteral("Lote"), 10);
    g.field(QStringLiteral("Data"), QStringLiteral("DbeDataLote"), TEstProma, QStringLiteral("DataLote"));
    g.field(QStringLiteral("Din"), QStringLiteral("DbeDin"), TEstProma, QStringLiteral("Din"), 5);
    g.field(QStringLiteral("Unid.Consumo"), QStringLiteral("DbeUnid_Consumo"), TEstProma, QStringLiteral("Unid_Consumo"), 3);
    g.field(QStringLiteral("Qtd.Conversão"), QStringLiteral("DbeQtd_Conv"), TEstProma, QStringLiteral("Qtd_Conv"));
    // The origin list is bound to SIT_TRIBUT and filled from CST_Origem ordered by Origem.
    DblSit_Tribut = campoComLista(g, QStringLiteral("Sit.Trib(Origem)"), QStringLiteral("Sit_Tribut"),
                                  QStringLiteral("SIT_TRIBUT"), 1,
                                  QStringLiteral("SELECT Origem, Descricao FROM CST_Origem ORDER BY Origem"),
                                  QStringLiteral(" - "), 2);
    // Stores the two-digit code built by tiposProdutoSped in TipoItemSped.
    g.choice(QStringLiteral("Tipo Produto"), QStringLiteral("DbcTipoItemSped"), TEstProma, QStringLiteral("TipoItemSped"),
             tiposProdutoSped());
    g.field(QStringLiteral("Codigo EAN"), QStringLiteral("DbeGTIN_cEAN"), TEstProma, QStringLiteral("GTIN_cEAN"), 14);
    // The ANP query selects Codigo twice before the description, and this list joins its columns
    // with "-" rather than " - ".
    DblCodANP = campoComLista(g, QStringLiteral("Código ANP"), QStringLiteral("CodANP"), QStringLiteral("CodANP"), 9,
                              QStringLiteral("SELECT Codigo, Codigo, Descrica FROM EstpromaANP ORDER BY Codigo"),
                              QStringLiteral("-"), 2);
    // Unlike the other choices on this page, this one stores the integers 0 to 3 rather than text.
    g.choice(QStringLiteral("Complementar Nf-e"), QStringLiteral("DbcTipoComplementoNfe"), TEstProma,
             QStringLiteral("TipoComplementoNfe"),
             {{QStringLiteral("0 - Sem Complemento"), 0}, {QStringLiteral("1 - Veículos"), 1},
              {QStringLiteral("2 - Medicamentos"), 2}, {QStringLiteral("3 - Combustiveis"), 3}});
    // Stores the text "1" for active and "0" for inactive.
    g.choice(QStringLiteral("Situacao"), QStringLiteral("DbcSituacao"), TEstProma, QStringLiteral("SITUACAO"),
             {{QStringLiteral("Ativo"), QStringLiteral("1")}, {QStringLiteral("Inativo"), QStringLiteral("0")}});
    layout->addLayout(g.layout());
    // A separate one-column grid holds TIPO with an empty label; its group box is kept in
    // PnlGradeSecundaria.
    foundation::FieldGrid grade(TsPrincipal, fields(), 1);
    grade.field({}, QStringLiteral("DbeTipo"), TEstProma, QStringLiteral("TIPO"), 1);
    PnlGradeSecundaria = foundation::groupBox(QStringLiteral("Grade Secund."), QStringLiteral("PnlGradeSecundaria"), grade.layout());
    layout->addWidget(PnlGradeSecundaria);

    foundation::FieldGrid niveis(TsPrincipal, fields(), 3);
    // Both arrays are indexed by n - 1 for the levels 1 to 5, so each needs exactly five entries
    // in level order.
    static const char* const tabelasNiveis[] = {"Estniv1", "ESTNIV2", "Estniv3", "Estniv4", "ESTNIV5"};
    static const int largurasNiveis[] = {2, 3, 4, 3, 6};
    for (int n = 1; n <= 5; ++n) {
        // For n = 2 the query reads "SELECT Nivel2, Descric2 FROM ESTNIV2 WHERE Filial = ? ORDER
        // BY Descric2", the width is 3, and the list is bound to field Nivel2.
        QComboBox* lista = campoComLista(
            niveis, QStringLiteral("Nivel %1").arg(n), QStringLiteral("Nivel%1").arg(n), QStringLiteral("Nivel%1").arg(n),
            largurasNiveis[n - 1],
            QStringLiteral("SELECT Nivel%1, Descric%1 FROM %2 WHERE Filial = ? ORDER BY Descric%1")
                .arg(n)
                .arg(QLatin1String(tabelasNiveis[n - 1])));
        // A level's list is read again each time it drops down.
        connect(static_cast<ui::DropDownComboBox*>(lista), &ui::DropDownComboBox::aboutToDropDown, this,
                [this, lista] { runGuarded([this, lista] { listas_.fill(lista); }); });
        // DblNiveis holds the five lists in level order, so index n - 1 is level n.
        DblNiveis << lista;
    }
    layout->addWidget(foundation::groupBox(QStringLiteral("Classificação"), QStringLiteral("GbClassificacao"), niveis.layout()));

    // The tax fields sit in a four-column grid inside the "Tributação :" group box.
    foundation::FieldGrid tributos(TsPrincipal, fields(), 4);
    tributos.field(QStringLiteral("Aliquota Pis"), QStringLiteral("DbePercPis"), TEstProma, QStringLiteral("PercPis"));
    // PIS and COFINS each store "P" for percentual or "R" for value per unit.
    tributos.choice(QStringLiteral("Pis"), QStringLiteral("DbcPisAliqQtd"), TEstProma, QStringLiteral("PisAliqQtd"),
                    {{QStringLiteral("Percentual"), QStringLiteral("P")}, {QStringLiteral("Valor por unidade"), QStringLiteral("R")}});
    tributos.field(QStringLiteral("Aliquota Cofins"), QStringLiteral("DbePercCofins"), TEstProma, QStringLiteral("PercCofins"));
    tributos.choice(QStringLiteral("Cofins"), QStringLiteral("DbcCofinsAliqQtd"), TEstProma, QStringLiteral("CofinsAliqQtd"),
                    {{QStringLiteral("Percentual"), QStringLiteral("P")}, {QStringLiteral("Valor por unidade"), QStringLiteral("R")}});
    tributos.choice(QStringLiteral("Subst.Tribut."), QStringLiteral("DbcSubst_Trib"), TEstProma, QStringLiteral("SUBST_TRIB"), simNao());
    tributos.field(QStringLiteral("Aliquota Ipi"), QStringLiteral("DbePer_Ipi_S"), TEstProma, QStringLiteral("PER_IPI_S"));
    DblCListServ = campoComLista(tributos, QStringLiteral("Lista de Serviços"), QStringLiteral("CListServ"),
                                 QStringLiteral("CListServ"), 5,
                                 QStringLiteral("SELECT CListServ, Descricao FROM CodListaServicos ORDER BY CListServ"),
                                 QStringLiteral(" - "), 2);
    tributos.choice(QStringLiteral("Retenção de ISSQN"), QStringLiteral("DbcIssqnRetido"), TEstProma, QStringLiteral("IssqnRetido"), simNao());
    // This list, like the ANP one, selects Codigo twice and joins its columns with "-".
    DblCodAliqZeroPisCofins =
        campoComLista(tributos, QStringLiteral("Alíquota Zero"), QStringLiteral("CodAliqZeroPisCofins"),
                      QStringLiteral("CodAliqZeroPisCofins"), 10,
                      QStringLiteral("SELECT Codigo, Codigo, Descricao FROM EstpromaAliqZeroContrib ORDER BY Codigo"),
                      QStringLiteral("-"), 2);
    tributos.field(QStringLiteral("% Aprox. de Imposto"), QStringLiteral("DbePercCalcAproxImp"), TEstProma,
                   QStringLiteral("PercCalcAproxImp"));
    layout->addWidget(foundation::groupBox(QStringLiteral("Tributação :"), QStringLiteral("GbTributacao"), tributos.layout()));

    // The commission group is kept in PnlComissao, next to its read-only "Fisico" box.
    foundation::FieldGrid comissao(TsPrincipal, fields(), 2);
    comissao.field(QStringLiteral("Comissão"), QStringLiteral("DbePer_Comis1"), TEstProma, QStringLiteral("PER_COMIS1"));
    // Principal, Secundário and Estatísticos each append one read-only "Fisico" box to DbeFisicos.
    // These boxes are given no field to bind.
    DbeFisicos << comissao.text(QStringLiteral("Fisico"), QStringLiteral("DbeFisicoComissao"), 0);
    DbeFisicos.last()->setReadOnly(true);
    PnlComissao = foundation::groupBox(QStringLiteral("Comissão"), QStringLiteral("PnlComissao"), comissao.layout());
    layout->addWidget(PnlComissao);

    // The four command buttons are created first and laid out together in one row.
    BtnPrecos = makeButton(TsPrincipal, QStringLiteral("BtnPrecos"), QStringLiteral("Preços"), [this] { BtnPrecosClick(); });
    BtnImpImportacao = makeButton(TsPrincipal, QStringLiteral("BtnImpImportacao"), QStringLiteral("Imp Importação"),
                                  [this] { ImpImportacaoClick(); });
    BtnMovimentacao = makeButton(TsPrincipal, QStringLiteral("BtnMovimentacao"), QStringLiteral("Movimentação"),
                                 [this] { MovimentacaoClick(); });
    BtnEntradasCustos =
        makeButton(TsPrincipal, QStringLiteral("BtnEntradasCustos"), QStringLiteral("Entradas e Custos"),
                   [this] { EntradasCustosClick(); });
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtnPrecos, BtnImpImportacao, BtnMovimentacao, BtnEntradasCustos}) botoes->addWidget(b);
    // The stretch pushes the buttons to the left of their row.
    botoes->addStretch(1);
    layout->addLayout(botoes);
    // The closing stretch keeps the page's content at the top when the window is taller than it.
    layout->addStretch(1);
}

// Registers the Secundário page and fills it in this order: the main grid, which also takes the
// Eancom fields, then the Fornecedores group, then the FCI group.
void TFoCadProduto::criaSecundario()
{
    TsSecundario = addPage(kPaginaSecundario, QStringLiteral("Secundário"));
    QVBoxLayout* layout = foundation::scrollingContent(TsSecundario);
    foundation::FieldGrid g(TsSecundario, fields(), 4);
    g.field(QStringLiteral("Peso Liquido"), QStringLiteral("DbePeso"), TEstProma, QStringLiteral("PESO"));
    g.field(QStringLiteral("Peso Bruto"), QStringLiteral("DbePesoBruto"), TEstProma, QStringLiteral("PESOBRUTO"));
    g.field(QStringLiteral("Unidade DIPI"), QStringLiteral("DbeUnid_Dipi"), TEstProma, QStringLiteral("UNID_DIPI"), 3);
    g.field(QStringLiteral("Transf.Icms"), QStringLiteral("DbeTransf_Icm"), TEstProma, QStringLiteral("TRANSF_ICM"));
    g.field(QStringLiteral("Contr.Qualidade"), QStringLiteral("DbeContrComod"), TEstProma, QStringLiteral("CONTRCOMOD"), 12);
    g.field(QStringLiteral("Produção"), QStringLiteral("DbeProducao"), TEstProma, QStringLiteral("Producao"), 1);
    g.field(QStringLiteral("Tempo"), QStringLiteral("DbeTempoOperacao"), TEstProma, QStringLiteral("TempoOperacao"));
    g.field(QStringLiteral("Densidade"), QStringLiteral("DbeDensidade"), TEstProma, QStringLiteral("Densidade"));
    g.field(QStringLiteral("Formula"), QStringLiteral("DbeFormula"), TEstProma, QStringLiteral("Formula"), 10);
    g.field(QStringLiteral("Origem"), QStringLiteral("DbeOrigem"), TEstProma, QStringLiteral("Origem"), 1);
    g.field(QStringLiteral("Margem"), QStringLiteral("DbeMargem"), TEstProma, QStringLiteral("Margem"));
    g.field(QStringLiteral("Custo Intermed."), QStringLiteral("DbeCustoIntermediario"), TEstProma,
            QStringLiteral("CustoIntermediario"));
    g.field(QStringLiteral("Registo MS"), QStringLiteral("DbeRegistroMS"), TEstProma, QStringLiteral("RegistroMS"), 13);
    g.field(QStringLiteral("Codigo DCB"), QStringLiteral("DbeCodigoDCB"), TEstProma, QStringLiteral("CodigoDCB"), 5);
    // "Produto controlado" is the page's only logical field, bound to ProdutoControlado.
    g.logical(QStringLiteral("Produto controlado"), QStringLiteral("DbcProdutoControlado"), TEstProma,
              QStringLiteral("ProdutoControlado"));
    // Stores "D", "M" or "A".
    g.choice(QStringLiteral("Tipo Validade"), QStringLiteral("DbcTipoValidade"), TEstProma, QStringLiteral("TipoValidade"),
             {{QStringLiteral("Dias"), QStringLiteral("D")}, {QStringLiteral("Meses"), QStringLiteral("M")},
              {QStringLiteral("Anos"), QStringLiteral("A")}});
    g.field(QStringLiteral("Validade"), QStringLiteral("DbeValidade"), TEstProma, QStringLiteral("Validade"));
    g.field(QStringLiteral("Cod. Outro Sistema"), QStringLiteral("DbeCodOutroSistema"), TEstProma,
            QStringLiteral("CodOutroSistema"), 30);
    // This is Secundário's entry in DbeFisicos, read-only like the others.
    DbeFisicos << g.text(QStringLiteral("Fisico"), QStringLiteral("DbeFisicoSecundario"), 0);
    DbeFisicos.last()->setReadOnly(true);
    // Runs while g is still being filled, so whatever it adds joins this grid before the grid's
    // layout is appended.
    criaEancomFerramenta(g);
    layout->addLayout(g.layout());
    foundation::FieldGrid fornecedores(TsSecundario, fields(), 2);
    // The supplier fields are placed in their own two-column grid, which the FORNECEDORES group
    // then wraps.
    criaListaFornecedores(fornecedores);
    layout->addWidget(foundation::groupBox(QStringLiteral("FORNECEDORES"), QStringLiteral("GbFornecedores"), fornecedores.layout()));
    // The three FCI values are bound fields in a three-column grid.
    foundation::FieldGrid fci(TsSecundario, fields(), 3);
    fci.field(QStringLiteral("% Conteúdo Importado"), QStringLiteral("DbePercConteudoImportado"), TEstProma,
              QStringLiteral("PercConteudoImportado"));
    fci.field(QStringLiteral("Vlr Parcela Importada"), QStringLiteral("DbeVlrParcelaImpFCI"), TEstProma,
              QStringLiteral("VlrParcelaImpFCI"));
    fci.field(QStringLiteral("Vlr Médio Venda"), QStringLiteral("DbeVlrMedVendaItImp"), TEstProma,
              QStringLiteral("VlrMedVendaItImp"));
    layout->addWidget(foundation::groupBox(QStringLiteral("FCI - Ficha de Conteudo Importado"), QStringLiteral("GbFCI"),
                                           fci.layout()));
    layout->addStretch(1);
}

// Registers the Estatísticos page, places the table of statistic fields, then the Markup row, the
// "Fisico" box and the Mark Up 2 group.
void TFoCadProduto::criaEstatisticos()
{
    TsEstatisticos = addPage(kPaginaEstatisticos, QStringLiteral("Estatísticos"));
    QVBoxLayout* layout = foundation::scrollingContent(TsEstatisticos);
    foundation::FieldGrid g(TsEstatisticos, fields(), 4);
    struct Campo {
        const char* rotulo;
        const char* campo;
    };
    // Each pair is a label and a TEstProma field. CustoIntermediario is also bound on Secundário
    // and LISTA1 on Principal, so both pages show the same values.
    const Campo campos[] = {{"Data Ordem Compra", "DATA_ORDC"}, {"Data Entrada", "DATA_ENTR"},
                            {"Preço Entrada", "PRECO_ENTR"},    {"Qtd Entrada", "QTD_ENTR"},
                            {"Data Pedido", "DATA_PED"},        {"Data Venda", "DATA_VEND"},
                            {"Preço Venda", "PRECO_VEND"},      {"Qtd Venda", "QTD_VEND"},
                            {"Ult. Fornecedor", "Cod_Ult_Fo"},  {"Ult. Cliente", "Cod_Ult_Cl"},
                            {"Embalagem", "QTD_EMB"},           {"Minima", "QTD_MIN"},
                            {"Encomenda", "QTD_ENC"},           {"Pedido", "QTD_PED"},
                            {"Empenho 1", "QTD_EMP1"},          {"Empenho 2", "QTD_EMP2"},
                            {"Pto Encomenda", "QTD_PTOENC"},    {"Comprador", "COMPRADOR"},
                            {"Ultimo Custo", "ULTIMOCUST"},     {"Custo Intermed.", "CustoIntermediario"},
                            {"Mark up", "LISTA6"},              {"Preço venda", "LISTA1"},
                            {"Custo", "Pr_cus_zun"}};
    // Each box is named "DbeEst" followed by its field: QTD_MIN becomes "DbeEstQTD_MIN". Labels go
    // through fromUtf8 because some have accents, such as "Preço".
    for (const Campo& c : campos)
        g.field(QString::fromUtf8(c.rotulo), QStringLiteral("DbeEst%1").arg(QLatin1String(c.campo)), TEstProma,
                QLatin1String(c.campo));
    // The markup list is bound to Codigo_Markup, but nothing fills its entries here.
    DbcMarkup = new QComboBox(TsEstatisticos);
    DbcMarkup->setObjectName(QStringLiteral("DbcCodigo_Markup"));
    fields().bind(DbcMarkup, TEstProma, QStringLiteral("Codigo_Markup"));
    // The "$" button sits beside the list in one grid cell; the list takes the row's spare width
    // through its stretch factor of 1.
    BtnMarkup = makeButton(TsEstatisticos, QStringLiteral("BtnMarkup"), QStringLiteral("$"), [this] { BtnMarkupClick(); });
    BtnMarkup->setMaximumWidth(24);
    auto* markup = new QWidget;
    auto* linhaMarkup = new QHBoxLayout(markup);
    linhaMarkup->setContentsMargins(0, 0, 0, 0);
    linhaMarkup->addWidget(DbcMarkup, 1);
    linhaMarkup->addWidget(BtnMarkup);
    g.add(QStringLiteral("Markup"), markup);
    DbeFisicos << g.text(QStringLiteral("Fisico"), QStringLiteral("DbeFisicoEstatisticos"), 0);
    DbeFisicos.last()->setReadOnly(true);
    layout->addLayout(g.layout());
    foundation::FieldGrid markUp2(TsEstatisticos, fields(), 2);
    markUp2.field(QStringLiteral("Mark Up 2"), QStringLiteral("DbeLista7MarkUp"), TEstProma, QStringLiteral("LISTA7"));
    markUp2.field(QStringLiteral("Preço Venda 2"), QStringLiteral("DbeLista2Venda"), TEstProma, QStringLiteral("LISTA2"));
    // The group has no title; PnlMarkUp2 keeps it for later use. It holds LISTA7 and LISTA2.
    PnlMarkUp2 = foundation::groupBox({}, QStringLiteral("PnlMarkUp2"), markUp2.layout());
    layout->addWidget(PnlMarkUp2);
    layout->addStretch(1);
}

// Only registers the four pages and keeps them in members; nothing is placed on them here.
void TFoCadProduto::criaPaginasSeguintes()
{
    TsPrecos = addPage(kPaginaPrecos, QStringLiteral("Preços"));
    TsRegiaoFiscal = addPage(kPaginaRegiaoFiscal, QStringLiteral("Região Fiscal"));
    TsTamanho = addPage(kPaginaTamanho, QStringLiteral("Tamanho"));
    TsObservacoes = addPage(kPaginaObservacoes, QStringLiteral("Observações"));
}

}  // namespace plexon::products
