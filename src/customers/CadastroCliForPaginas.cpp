// The record pages of the customer register: the boxes, their groups and the lookups.
#include "customers/CadastroCliFor.h"
#include "customers/CadastroCliForSatelites.h"
#include "data/DMClifor.h"
#include "foundation/CodeLookups.h"
#include "foundation/FieldGrid.h"
#include "foundation/FormControls.h"
#include "platform/db/Table.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DigitsBox.h"
#include "platform/ui/FormBlocks.h"
#include "platform/ui/LeaveCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::customers {

namespace {

// Two boxes side by side (area code and number) under one group.
QGroupBox* fone(const QString& titulo, const QString& nome, QLineEdit* ddd, QLineEdit* numero)
{
    // Builds one phone group: when an area-code box is given, it is capped at 60 wide and comes
    // first; a null area code leaves only the number, as for Fone 3.
    auto* linha = new QHBoxLayout;
    if (ddd) {
        ddd->setMaximumWidth(60);
        linha->addWidget(ddd);
    }
    linha->addWidget(numero);
    return foundation::groupBox(titulo, nome, linha);
}

}  // namespace

// Creates a combo for a code lookup: when a dataset is given, the combo is bound to that field
// through fields(), and the combo is queued in lookups_ with its query; no item is loaded here, so
// carregaLookups must run afterwards to fill it.
QComboBox* TFoCadastroCliFor::lookup(const QString& nome, db::Dataset* dataset, const QString& campo,
                                     const QString& sql)
{
    auto* c = new QComboBox;
    c->setObjectName(nome);
    c->setMinimumWidth(180);
    // A null dataset leaves the combo unbound, as DblCodPais is.
    if (dataset) fields().bind(c, dataset, campo);
    lookups_.append({c, sql});
    return c;
}

// Fills each queued lookup combo from its own query, passing the parameter values that
// foundation::branchValues gives for that query's text.
void TFoCadastroCliFor::carregaLookups()
{
    for (const Lookup& l : lookups_) {
        // The blocker keeps the combo silent while its items are replaced and its selection is
        // cleared, so neither step reaches its signal connections; it is released at the end of
        // each pass.
        const QSignalBlocker bloqueio(l.combo);
        foundation::fillLookupItems(l.combo, l.sql, foundation::branchValues(l.sql), {.trimmed = false});
        // Index -1 leaves the combo with no item chosen after each load.
        l.combo->setCurrentIndex(-1);
    }
}

// Collects the line edits of the record pages; findChildren searches recursively, so boxes inside
// groups and scroll areas are included, while the list page and TabSheet5 are not searched.
QList<QLineEdit*> TFoCadastroCliFor::caixasTexto() const
{
    QList<QLineEdit*> caixas;
    for (QWidget* pagina : {TabSheet2, TabSheet3, TabSheet15, TabSheet4, TabSheet6, TabSheet7, TabSheet8})
        caixas += pagina->findChildren<QLineEdit*>();
    return caixas;
}

// Builds the "Endereço" page: a header of three fields per row with codes, names, documents and
// flags, then a row of phone groups, then the normal, billing and delivery addresses in groups of
// four fields per row. Boxes made with field() are bound to TClifor, and those made with text() or
// edit() get no table here.
void TFoCadastroCliFor::criaEndereco()
{
    data::TDMClifor& dm = *data::DMClifor;
    db::Table* cli = dm.TClifor;
    TabSheet2 = addPage(QStringLiteral("TabSheet2"), QStringLiteral("Endereço"));
    QVBoxLayout* layout = foundation::scrollingContent(TabSheet2);

    // The third argument is the number of fields per row, four for the address groups below.
    foundation::FieldGrid cabecalho(TabSheet2, fields(), 3);
    EdCodigo = cabecalho.field(QStringLiteral("Código"), QStringLiteral("DbeCodigo"), cli, QStringLiteral("Cod_Clifor"));
    // The code is marked with kSempreSomenteLeitura, as are Sistema, Vendedor, Contato and the
    // name boxes of the personal pages.
    EdCodigo->setProperty(kSempreSomenteLeitura, true);
    EdNome = cabecalho.text(QStringLiteral("Nome"), QStringLiteral("EdNome"), 40, 2);
    EdFantasia = cabecalho.text(QStringLiteral("Fantasia"), QStringLiteral("EdFantasia"), 40, 2);
    EdEmail = foundation::edit(QStringLiteral("EdEmail"), 60);
    // textEdited fires only on typing, so the setText here does not call this lambda again; the
    // cursor is saved and put back because setText moves it to the end.
    connect(EdEmail, &QLineEdit::textEdited, EdEmail, [this](const QString& texto) {
        const int cursor = EdEmail->cursorPosition();
        EdEmail->setText(texto.toLower());
        EdEmail->setCursorPosition(cursor);
    });
    EdEmail->installEventFilter(this);
    // The "+" button opens the same e-mails form as the pop-up menu's "Cadastro de Emails" entry.
    auto* emails = new QPushButton(QStringLiteral("+"));
    emails->setObjectName(QStringLiteral("BtnEmails"));
    emails->setToolTip(QStringLiteral("Cadastro de Emails"));
    emails->setMaximumWidth(30);
    connect(emails, &QPushButton::clicked, this, [this] { runGuarded([this] { AbreEmailsDoCadastro(*this); }); });
    // The e-mail box and its button share one container so they fill a single header cell, with
    // the box taking the spare width.
    auto* caixaEmail = new QWidget;
    auto* linhaEmail = new QHBoxLayout(caixaEmail);
    linhaEmail->setContentsMargins(0, 0, 0, 0);
    linhaEmail->addWidget(EdEmail, 1);
    linhaEmail->addWidget(emails);
    cabecalho.add(QStringLiteral("E-mail"), caixaEmail);
    MeCGC_Frente =
        cabecalho.field(QStringLiteral("CPF/CNPJ"), QStringLiteral("MeCGC_Frente"), cli, QStringLiteral("CGC"), 14);
    // An empty label in the cell after CPF/CNPJ; its text is not set in these methods.
    LblCgcFormatado = new QLabel;
    LblCgcFormatado->setObjectName(QStringLiteral("LblCgcFormatado"));
    cabecalho.add({}, LblCgcFormatado);
    cabecalho.field(QStringLiteral("Insc. Estadual"), QStringLiteral("DBEdit82"), cli, QStringLiteral("INSC_EST"), 16);
    // A new row starts here so that the formatted state registration label begins it.
    cabecalho.newRow();
    LblInscEstFormatada = new QLabel;
    LblInscEstFormatada->setObjectName(QStringLiteral("LblInscEstFormatada"));
    cabecalho.add({}, LblInscEstFormatada);
    cabecalho.field(QStringLiteral("Insc. Municipal"), QStringLiteral("DbeInscMunicipal"), cli,
                    QStringLiteral("InscMunicipal"), 20);
    cabecalho.field(QStringLiteral("Home Page"), QStringLiteral("DbeHomePage"), cli, QStringLiteral("HomePage"), 40);
    QLineEdit* sistema =
        cabecalho.field(QStringLiteral("Sistema"), QStringLiteral("DbeSistema"), cli, QStringLiteral("Sistema"), 1);
    sistema->setProperty(kSempreSomenteLeitura, true);
    // Sistema can't be typed here; the pop-up menu's "Trocar Sistema" entry, behind its
    // permission, runs MnTrocarSistemaClick.
    sistema->setToolTip(QStringLiteral("Sistema 0 = Cliente 1 = Fornecedor"));
    const QString hintComplementar = QStringLiteral("Altere estes campos na aba DADOS COMPLEMENTARES");
    QLineEdit* vendedor = cabecalho.field(QStringLiteral("Vendedor"), QStringLiteral("DbeVendedorFrente"), cli,
                                          QStringLiteral("Cod_Vend1"));
    QLineEdit* contato = cabecalho.field(QStringLiteral("Contato"), QStringLiteral("DbeContatoFrente"), cli,
                                         QStringLiteral("NOM_CONTAT"));
    // Both boxes show TClifor fields that the "Dados Complementares" page edits, where
    // DBLCBoxVendedor is bound to Cod_Vend1; here they stay read-only and the tooltip points the
    // user there.
    for (QLineEdit* e : {vendedor, contato}) {
        e->setProperty(kSempreSomenteLeitura, true);
        e->setToolTip(hintComplementar);
    }
    cabecalho.newRow();
    cabecalho.logical(QStringLiteral("Ativo"), QStringLiteral("DbcAtivo"), cli, QStringLiteral("Ativo"));
    cabecalho.logical(QStringLiteral("Optante pelo simples"), QStringLiteral("DbcSimples"), cli, QStringLiteral("Simples"));
    cabecalho.logical(QStringLiteral("Revenda"), QStringLiteral("DbcRevenda"), cli, QStringLiteral("Revenda"));
    // Consumidor Final is a plain check box, recorded in caixasSN_ with its table and field, while
    // the three flags above are handed their table and field through logical().
    caixasSN_.append({cabecalho.checkBox(QStringLiteral("Consumidor Final"), QStringLiteral("DbcConsumidorFinal")), cli,
                      QStringLiteral("ConsumidorFinal")});
    layout->addLayout(cabecalho.layout());

    EdDDDFone1 = foundation::edit(QStringLiteral("EdDDDFone1"), 4);
    EdFone1 = foundation::edit(QStringLiteral("EdFone1"), 15);
    EdDDDFone2 = foundation::edit(QStringLiteral("EdDDDFone2"), 4);
    EdFone2 = foundation::edit(QStringLiteral("EdFone2"), 15);
    edFone3 = foundation::edit(QStringLiteral("edFone3"), 11);
    EdDDDFax = foundation::edit(QStringLiteral("EdDDDFax"), 4);
    EdFax = foundation::edit(QStringLiteral("EdFax"), 15);
    GbFone1 = fone(QStringLiteral("Fone 1"), QStringLiteral("GbFone1"), EdDDDFone1, EdFone1);
    GbFone2 = fone(QStringLiteral("Fone 2"), QStringLiteral("GbFone2"), EdDDDFone2, EdFone2);
    // Fone 3 gets no area-code box.
    GbFone3 = fone(QStringLiteral("Fone 3"), QStringLiteral("GbFone3"), nullptr, edFone3);
    GbFax = fone(QStringLiteral("Fax"), QStringLiteral("GbFax"), EdDDDFax, EdFax);
    auto* fones = new QHBoxLayout;
    for (QGroupBox* g : {GbFone1, GbFone2, GbFone3, GbFax}) fones->addWidget(g);
    layout->addLayout(fones);

    // The addresses four fields to a row, so that the page needs no scrolling.
    foundation::FieldGrid normal(TabSheet2, fields(), 4);
    EdEndereco = normal.text(QStringLiteral("Endereço"), QStringLiteral("EdEndereco"), 40, 2);
    // The normal address number is bound to NUMERO, while the billing and delivery numbers below
    // are unbound text boxes.
    MeNumero = normal.field(QStringLiteral("Número"), QStringLiteral("MeNumero"), cli, QStringLiteral("NUMERO"));
    normal.field(QStringLiteral("Complemento"), QStringLiteral("DbeComplemento"), cli, QStringLiteral("COMPLEMENTO"), 20);
    EdBairro = normal.text(QStringLiteral("Bairro"), QStringLiteral("EdBairro"), 20);
    EdCidade = normal.text(QStringLiteral("Cidade"), QStringLiteral("EdCidade"), 40);
    EdEstado = normal.text(QStringLiteral("UF"), QStringLiteral("EdEstado"), 2);
    EdCepEnd = normal.text(QStringLiteral("CEP"), QStringLiteral("EdCepEnd"), 8);
    // All three CEP boxes go through ui::keepDigits with 8, the same value each box is created
    // with.
    ui::keepDigits(EdCepEnd, 8);
    DbeCodunicipioEndClifor = normal.field(QStringLiteral("Cód. Município"), QStringLiteral("DbeCodunicipioEndClifor"),
                                           cli, QStringLiteral("CodMunicipio"), 7);
    // The city code box and the country box get the form's event filter, as do several other boxes
    // and combos on these pages.
    DbeCodunicipioEndClifor->installEventFilter(this);
    DblCodMunicEndCliente = new QComboBox;
    DblCodMunicEndCliente->setObjectName(QStringLiteral("DblCodMunicEndCliente"));
    // QComboBox::activated is emitted only when the user picks an item, not on setCurrentIndex or
    // when items are loaded, so the close-up handler runs only for real choices.
    connect(DblCodMunicEndCliente, &QComboBox::activated, this,
            [this] { runGuarded([this] { DblCodMunicEndClienteCloseUp(); }); });
    normal.add({}, DblCodMunicEndCliente);
    auto* enderecos = new QPushButton(QStringLiteral("+ Endereços"));
    enderecos->setObjectName(QStringLiteral("BtnEnderecos"));
    // Opens the extra addresses form for this record, the same way the "+" button does for
    // e-mails.
    connect(enderecos, &QPushButton::clicked, this, [this] { runGuarded([this] { AbreEnderecosDoCadastro(*this); }); });
    normal.add({}, enderecos);
    edCodPais = normal.text(QStringLiteral("País"), QStringLiteral("edCodPais"), 4);
    edCodPais->installEventFilter(this);
    // Unbound: the country box holds the code, the lookup only shows its name.
    DblCodPais = lookup(QStringLiteral("DblCodPais"), nullptr, QString(),
                        QStringLiteral("SELECT CODIGO, NOME FROM PAISES ORDER BY NOME"));
    // As with the city code, only a user's pick of a country runs DblCodPaisCloseUp.
    connect(DblCodPais, &QComboBox::activated, this, [this] { runGuarded([this] { DblCodPaisCloseUp(); }); });
    normal.add({}, DblCodPais);
    layout->addWidget(foundation::groupBox(QStringLiteral("Endereco Normal"), QStringLiteral("GbEnderecoNormal"), normal.layout()));

    // The billing group has no city code; the delivery group below binds CodMuniEnt, but that box
    // gets neither an event filter nor a lookup combo as the normal address's does.
    foundation::FieldGrid cobranca(TabSheet2, fields(), 4);
    EdEndCob = cobranca.text(QStringLiteral("Endereço"), QStringLiteral("EdEndCob"), 40, 2);
    MeNumeroCob = cobranca.text(QStringLiteral("Número"), QStringLiteral("MeNumeroCob"), 5);
    cobranca.field(QStringLiteral("Complemento"), QStringLiteral("DbeComplCob"), cli, QStringLiteral("COMPLCOB"), 20);
    EdBaiCob = cobranca.text(QStringLiteral("Bairro"), QStringLiteral("EdBaiCob"), 20);
    EdCidCob = cobranca.text(QStringLiteral("Cidade"), QStringLiteral("EdCidCob"), 40);
    EdEstCob = cobranca.text(QStringLiteral("UF"), QStringLiteral("EdEstCob"), 2);
    EdCepCob = cobranca.text(QStringLiteral("CEP"), QStringLiteral("EdCepCob"), 8);
    ui::keepDigits(EdCepCob, 8);
    layout->addWidget(
        foundation::groupBox(QStringLiteral("Endereco de Cobranca"), QStringLiteral("GbEnderecoCobranca"), cobranca.layout()));

    foundation::FieldGrid entrega(TabSheet2, fields(), 4);
    EdEndEnt = entrega.text(QStringLiteral("Endereço"), QStringLiteral("EdEndEnt"), 40, 2);
    MeNumeroEnt = entrega.text(QStringLiteral("Número"), QStringLiteral("MeNumeroEnt"), 5);
    entrega.field(QStringLiteral("Complemento"), QStringLiteral("DbeComplEnt"), cli, QStringLiteral("COMPLENT"), 20);
    EdBaiEnt = entrega.text(QStringLiteral("Bairro"), QStringLiteral("EdBaiEnt"), 20);
    EdCidEnt = entrega.text(QStringLiteral("Cidade"), QStringLiteral("EdCidEnt"), 40);
    EdEstEnt = entrega.text(QStringLiteral("UF"), QStringLiteral("EdEstEnt"), 2);
    EdCepEnt = entrega.text(QStringLiteral("CEP"), QStringLiteral("EdCepEnt"), 8);
    ui::keepDigits(EdCepEnt, 8);
    entrega.field(QStringLiteral("Cód. Município"), QStringLiteral("DbeCodunicipioEndEntregaClifor"), cli,
                  QStringLiteral("CodMuniEnt"), 7);
    layout->addWidget(
        foundation::groupBox(QStringLiteral("Endereco de Entrega"), QStringLiteral("GbEnderecoEntrega"), entrega.layout()));
    // The stretch keeps the groups at the top of the scrolling page.
    layout->addStretch(1);
}

// Builds "Dados Complementares": a grid of commercial data and lookups at three fields per row, a
// CPF/CNPJ box mirrored with the header's, then the "Impostos e NF-e" group; fields come from
// TClifor unless TCliFor2 is named.
void TFoCadastroCliFor::criaComplementares()
{
    data::TDMClifor& dm = *data::DMClifor;
    db::Table* cli = dm.TClifor;
    // addPage returns the new page widget, which caixasTexto later searches.
    TabSheet3 = addPage(QStringLiteral("TabSheet3"), QStringLiteral("Dados Complementares"));
    QVBoxLayout* layout = foundation::scrollingContent(TabSheet3);
    foundation::FieldGrid g(TabSheet3, fields(), 3);
    EdContato = g.text(QStringLiteral("Contato"), QStringLiteral("EdContato"), 20);
    EdCifFob = g.text(QStringLiteral("CIF/FOB"), QStringLiteral("EdCifFob"), 1);
    MeDataCad = g.text(QStringLiteral("Data Cadastro"), QStringLiteral("MeDataCad"), 10);
    // In a Qt input mask 9 is an optional digit and 0 a required one, so only the first digit of
    // day and month may stay blank and the year takes all four.
    MeDataCad->setInputMask(QStringLiteral("90/90/0000"));
    // One query feeds both seller combos; its "?" is the Filial in the WHERE clause and gets its
    // value only when carregaLookups runs.
    const QString vendedores = QStringLiteral("SELECT Cod_Vende, NOME_VENDE FROM VENDEDOR WHERE Filial = ? ORDER BY NOME_VENDE");
    // Each lookup() call adds to lookups_, so these combos stay empty until carregaLookups.
    DBLCBoxVendedor = lookup(QStringLiteral("DBLCBoxVendedor"), cli, QStringLiteral("Cod_Vend1"), vendedores);
    g.add(QStringLiteral("Vendedor 1"), DBLCBoxVendedor);
    DBLCBoxVendedor2 = lookup(QStringLiteral("DBLCBoxVendedor2"), cli, QStringLiteral("Cod_Vend2"), vendedores);
    g.add(QStringLiteral("Vendedor 2"), DBLCBoxVendedor2);
    DBLCBoxRegiao = lookup(QStringLiteral("DBLCBoxRegiao"), cli, QStringLiteral("Cod_Regiao"),
                           QStringLiteral("SELECT Cod_Regiao, DESCR_REGI FROM Regiao ORDER BY DESCR_REGI"));
    g.add(QStringLiteral("Região"), DBLCBoxRegiao);
    DBLCBoxBanco = lookup(QStringLiteral("DBLCBoxBanco"), cli, QStringLiteral("Cod_Banco"),
                          QStringLiteral("SELECT Cod_Banco, NOME FROM Banco WHERE FILIAL = ? ORDER BY NOME"));
    g.add(QStringLiteral("Banco"), DBLCBoxBanco);
    DBLCBoxTranspor = lookup(QStringLiteral("DBLCBoxTranspor"), cli, QStringLiteral("Cod_Transp"),
                             QStringLiteral("SELECT Tr_Codigo, TR_NOME FROM Transpor ORDER BY TR_NOME"));
    g.add(QStringLiteral("Transportadora"), DBLCBoxTranspor);
    g.field(QStringLiteral("Moeda"), QStringLiteral("DbeMoeda"), cli, QStringLiteral("Cod_Moeda"));
    g.field(QStringLiteral("Comissão"), QStringLiteral("DbeComissao"), cli, QStringLiteral("COMISSAO"));
    g.field(QStringLiteral("Desp. Financeira"), QStringLiteral("DbeDespFinan"), cli, QStringLiteral("DESP_FINAN"));
    g.field(QStringLiteral("Visitas"), QStringLiteral("DbeVisitas"), cli, QStringLiteral("QTD_VISITA"));
    g.field(QStringLiteral("Caixa Postal"), QStringLiteral("DbeCaixaPostal"), cli, QStringLiteral("CaixaPostal"));
    // Bound to Vct_Codigo with the same query as DBLCBoxVenc on the credit page, so a choice in
    // either combo edits the same field.
    DBLookupCPag =
        lookup(QStringLiteral("DBLookupCPag"), cli, QStringLiteral("Vct_Codigo"),
               QStringLiteral("SELECT Vct_Codigo, Descricao FROM Vencto WHERE Filial = ? ORDER BY Descricao"));
    g.add(QStringLiteral("Prazo de Pagamento"), DBLookupCPag);
    // A local label that can be reached only through its object name, STPrazo.
    auto* prazo = new QLabel;
    prazo->setObjectName(QStringLiteral("STPrazo"));
    g.add({}, prazo);
    g.field(QStringLiteral("Cód. EDI"), QStringLiteral("DbeCodSintel"), cli, QStringLiteral("Cod_Sintel"), 8);
    g.field(QStringLiteral("Sigla AVEB"), QStringLiteral("DbeSiglaAveb"), cli, QStringLiteral("Sigla_AVEB"), 3);
    g.field(QStringLiteral("Tipo Contrato"), QStringLiteral("DbeTipoContrato"), cli, QStringLiteral("TipoContrato"), 20);
    g.field(QStringLiteral("Contrato"), QStringLiteral("DbeContrato"), cli, QStringLiteral("Contrato"));
    auto* praca = lookup(QStringLiteral("DBLCBoxPraca"), cli, QStringLiteral("Praca_Banc"),
                         QStringLiteral("SELECT Cod_Praca, Praca_Nome FROM Praca ORDER BY Praca_Nome"));
    g.add(QStringLiteral("Praça"), praca);
    const QString ramos = QStringLiteral("SELECT Codigo, Descricao FROM RamoAtiv ORDER BY Descricao");
    Dbl_RamoAtiv1 = lookup(QStringLiteral("Dbl_RamoAtiv1"), cli, QStringLiteral("Cod_RamoAtiv"), ramos);
    g.add(QStringLiteral("Ramo de Atividade 1"), Dbl_RamoAtiv1);
    Dbl_RamoAtiv2 = lookup(QStringLiteral("Dbl_RamoAtiv2"), cli, QStringLiteral("Cod_RamoAtiv2"), ramos);
    g.add(QStringLiteral("Ramo de Atividade 2"), Dbl_RamoAtiv2);
    Dbl_RamoAtiv3 = lookup(QStringLiteral("Dbl_RamoAtiv3"), cli, QStringLiteral("Cod_RamoAtiv3"), ramos);
    g.add(QStringLiteral("Ramo de Atividade 3"), Dbl_RamoAtiv3);
    g.field(QStringLiteral("Nº Rádio"), QStringLiteral("DbeNumRadio"), cli, QStringLiteral("NumRadio"), 10);
    g.field(QStringLiteral("Num. On Line"), QStringLiteral("DbeNumOnLine"), cli, QStringLiteral("NumOnLine"), 10);
    g.field(QStringLiteral("Data Renovação"), QStringLiteral("DbeDataRenov"), cli, QStringLiteral("Data_Renov"));
    g.field(QStringLiteral("E-mail Compras"), QStringLiteral("DbeEmailCompr"), cli, QStringLiteral("EmailCompr"), 60);
    DblCodContab = lookup(QStringLiteral("DblCodContab"), cli, QStringLiteral("Cod_Contab"),
                          QStringLiteral("SELECT Cod_Reduz, NOME FROM Contas WHERE Filial = ? ORDER BY NOME"));
    // add() returns the label it makes for the cell, kept here as LblCodContab.
    LblCodContab = g.add(QStringLiteral("Conta Contábil"), DblCodContab);
    LblCodContab->setObjectName(QStringLiteral("LblCodContab"));
    g.field(QStringLiteral("Cód. Contábil"), QStringLiteral("DbeCodContabil2"), cli, QStringLiteral("CODCONTABI"), 15);
    g.field(QStringLiteral("Abertura Empresa"), QStringLiteral("DbeDataAbertura"), cli, QStringLiteral("DataAberturaEmp"));
    // MeCgc itself is unbound; the loop below ties it to MeCGC_Frente, which is bound to CGC.
    MeCgc = g.text(QStringLiteral("CPF/CNPJ"), QStringLiteral("MeCgc"), 14);
    // Bound as the "Endereço" page's box is: both show one registration as it is typed or filled.
    EdInscEst = g.field(QStringLiteral("Insc. Estadual"), QStringLiteral("EdInscEst"), cli, QStringLiteral("INSC_EST"), 16);
    // The two CPF/CNPJ boxes show one number: what is typed in one shows in the other, and
    // leaving either checks it.
    for (auto [caixa, outra] : {std::pair{MeCgc, MeCGC_Frente}, std::pair{MeCGC_Frente, MeCgc}}) {
        ui::keepDigits(caixa, 14);
        connect(caixa, &QLineEdit::textEdited, outra, &QLineEdit::setText);
        // The init-capture copies caixa because a structured binding cannot be captured by name
        // before C++20.
        ui::checkOnLeave(caixa, [this, caixa = caixa] { return verificaAoSair([this, caixa] { return MeCgcExit(caixa); }); });
    }
    ui::checkOnLeave(MeDataCad, [this] { return verificaAoSair([this] { return MeDataCadExit(); }); });
    CbxListaPrecoPref = new QComboBox;
    CbxListaPrecoPref->setObjectName(QStringLiteral("CbxListaPrecoPref"));
    // Ten items, "Lista 1" to "Lista 10", each carrying its number as item data, are added before
    // the combo is bound to ListaPrecoPref.
    for (int i = 1; i <= 10; ++i) CbxListaPrecoPref->addItem(QStringLiteral("Lista %1").arg(i), i);
    fields().bind(CbxListaPrecoPref, cli, QStringLiteral("ListaPrecoPref"));
    g.add(QStringLiteral("Lista de Preço Preferencial"), CbxListaPrecoPref);
    // The responsible person's name and CPF are TCliFor2 fields, even though this page's other
    // fields are TClifor's.
    g.field(QStringLiteral("Responsável"), QStringLiteral("DbeNomeResponsavel"), dm.TCliFor2,
            QStringLiteral("NomeResponsavel"), 60);
    g.field(QStringLiteral("CPF Responsável"), QStringLiteral("DbeCpfResponsavel"), dm.TCliFor2,
            QStringLiteral("CpfResponsavel"), 15);
    layout->addLayout(g.layout());

    foundation::FieldGrid nfe(TabSheet3, fields(), 3);
    CbxIcmsBaseReduzida = nfe.checkBox(QStringLiteral("Não calcular icms com base reduzida"), QStringLiteral("CbxIcmsBaseReduzida"));
    nfe.logical(QStringLiteral("Ipi Suspenso"), QStringLiteral("DbcIpiSuspenso"), cli, QStringLiteral("IpiSuspenso"));
    nfe.field(QStringLiteral("Concessão Susp. IPI"), QStringLiteral("DbeDataConcedeSuspIPI"), dm.TCliFor2,
              QStringLiteral("DataConcedeSuspIPI"));
    nfe.field(QStringLiteral("Carimbos NF-e"), QStringLiteral("DbeCodCarimbosAdiNFE"), cli,
              QStringLiteral("CodCarimbosAdiNFE"), 100);
    nfe.field(QStringLiteral("Insc. Suframa"), QStringLiteral("DbeInscSuframa"), cli, QStringLiteral("InscSuframa"), 9);
    nfe.field(QStringLiteral("% Transf. ICMS"), QStringLiteral("DbeTransfIcms"), cli, QStringLiteral("Transf_ICMS"));
    // The PIS and COFINS flags are TCliFor2 fields, recorded in caixasSN_ like Consumidor Final
    // and Web Factoring.
    caixasSN_.append({nfe.checkBox(QStringLiteral("Pis Suspenso"), QStringLiteral("DbcPisSuspenso")), dm.TCliFor2,
                      QStringLiteral("PisSuspenso")});
    caixasSN_.append({nfe.checkBox(QStringLiteral("Cofins Suspenso"), QStringLiteral("DbcCofinsSuspenso")), dm.TCliFor2,
                      QStringLiteral("CofinsSuspenso")});
    DblWebServiceNFe = lookup(QStringLiteral("DblWebServiceNFe"), cli, QStringLiteral("CodigoWebServiceNFe"),
                              QStringLiteral("SELECT Codigo, Descricao FROM WebServiceCliNFe ORDER BY Descricao"));
    nfe.add(QStringLiteral("Web Service NF-e"), DblWebServiceNFe);
    nfe.field(QStringLiteral("Região Fiscal"), QStringLiteral("DbeCodRegiaoFiscal"), cli, QStringLiteral("CodRegiaoFiscal"), 1);
    // The choice values here are the integers 0, 1 and 2, while the personal page's choices store
    // letters.
    nfe.choice(QStringLiteral("Obs. Item Benefício"), QStringLiteral("DbrgTipoObsItemBenefSaida"), dm.TCliFor2,
                QStringLiteral("TipoObsItemBenefSaida"),
                {{QStringLiteral("Nenhum"), 0}, {QStringLiteral("Morvetá"), 1}, {QStringLiteral("Costa Alva"), 2}});
    layout->addWidget(foundation::groupBox(QStringLiteral("Impostos e NF-e"), QStringLiteral("GbImpostosNFe"), nfe.layout()));
    layout->addStretch(1);
    // The first seller combo gets the form's event filter, and the second does not.
    DBLCBoxVendedor->installEventFilter(this);
}

// Builds "Observações": a memo bound to Observacoes of tbObsCli, whose row abreObservacoes
// prepares and gravaObservacoes saves (skipping a new row whose memo is empty), with two unbound
// one-line observation boxes below it.
void TFoCadastroCliFor::criaObservacoes()
{
    TabSheet15 = addPage(QStringLiteral("TabSheet15"), QStringLiteral("Observações"));
    auto* layout = new QVBoxLayout(TabSheet15);
    DBMemoObsCli = foundation::memo(QStringLiteral("DBMemoObsCli"));
    fields().bind(DBMemoObsCli, tbObsCli, QStringLiteral("Observacoes"));
    layout->addWidget(new QLabel(QStringLiteral("Apontamentos diversos sobre o cliente")));
    layout->addWidget(DBMemoObsCli, 1);
    foundation::FieldGrid g(TabSheet15, fields(), 1);
    EdObserv = g.text(QStringLiteral("Observação"), QStringLiteral("EdObserv"), 80);
    // The second observation box gets an empty label.
    edObserv2 = g.text(QString(), QStringLiteral("edObserv2"), 80);
    layout->addLayout(g.layout());
}

// Builds "Crédito" as a grid of TClifor fields at two per row, then adds the "Contabilidade" page,
// which this method leaves empty.
void TFoCadastroCliFor::criaCredito()
{
    data::TDMClifor& dm = *data::DMClifor;
    db::Table* cli = dm.TClifor;
    TabSheet4 = addPage(QStringLiteral("TabSheet4"), QStringLiteral("Crédito"));
    QVBoxLayout* layout = foundation::scrollingContent(TabSheet4);
    foundation::FieldGrid g(TabSheet4, fields(), 2);
    DBLCBoxConceito = lookup(QStringLiteral("DBLCBoxConceito"), cli, QStringLiteral("Cod_Conc"),
                             QStringLiteral("SELECT Cod_Conc, DESC_CONC FROM Conceito ORDER BY DESC_CONC"));
    g.add(QStringLiteral("Conceito"), DBLCBoxConceito);
    // The last purchase date, which the list also shows as "Últ. Compra", is displayed here but
    // marked read-only.
    g.field(QStringLiteral("Últ. Compra"), QStringLiteral("DbeDataUltCompra"), cli, QStringLiteral("DATA_ULTC"))
        ->setProperty(kSempreSomenteLeitura, true);
    DbeValorCredito =
        g.field(QStringLiteral("Limite de Crédito"), QStringLiteral("DbeValorCredito"), cli, QStringLiteral("LIMITCRED"));
    g.field(QStringLiteral("Máx. Dias Atraso"), QStringLiteral("DbeMaxDiasAtr"), cli, QStringLiteral("MAXDIASATR"));
    g.field(QStringLiteral("Início Atraso"), QStringLiteral("DbeDtIniLimAt"), cli, QStringLiteral("DTINILIMAT"));
    g.field(QStringLiteral("Máx. Dias Prazo"), QStringLiteral("DbeMaxDiasPrz"), cli, QStringLiteral("MaxDiasPrz"));
    g.field(QStringLiteral("Validade Conceito"), QStringLiteral("DbeDtValConc"), cli, QStringLiteral("DT_VALCONC"));
    g.field(QStringLiteral("Obs. Crédito"), QStringLiteral("DbeObservCred"), cli, QStringLiteral("OBSERVCRED"), 50);
    DBLCBoxVenc =
        lookup(QStringLiteral("DBLCBoxVenc"), cli, QStringLiteral("Vct_Codigo"),
               QStringLiteral("SELECT Vct_Codigo, Descricao FROM Vencto WHERE Filial = ? ORDER BY Descricao"));
    // A user's choice of payment term runs DBLCBoxVencClick; StaticText1 beside it is not written
    // here.
    connect(DBLCBoxVenc, &QComboBox::activated, this, [this] { runGuarded([this] { DBLCBoxVencClick(); }); });
    DBLCBoxVenc->installEventFilter(this);
    g.add(QStringLiteral("Prazo de Pagamento"), DBLCBoxVenc);
    StaticText1 = new QLabel;
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    g.add({}, StaticText1);
    g.field(QStringLiteral("Valor Mín. Pedido"), QStringLiteral("DbeVlrMinPed"), cli, QStringLiteral("VlrMinPed"));
    DbcWebFactoring = g.checkBox(QStringLiteral("Cliente Web Factoring"), QStringLiteral("DbcWebFactoring"));
    // Web Factoring is held both in the DbcWebFactoring member and in caixasSN_, with TClifor's
    // Web_Factoring field.
    caixasSN_.append({DbcWebFactoring, cli, QStringLiteral("Web_Factoring")});
    layout->addLayout(g.layout());
    layout->addStretch(1);

    TabSheet5 = addPage(QStringLiteral("TabSheet5"), QStringLiteral("Contabilidade"));
}

// Builds the two personal pages, whose bound fields all come from TCliFor2. Their name boxes are
// unbound and read-only, and entering either page runs TabSheet6Show or TabSheet7Show through the
// page-change handler set up in criaLista.
void TFoCadastroCliFor::criaPessoais()
{
    db::Table* c2 = data::DMClifor->TCliFor2;
    TabSheet6 = addPage(QStringLiteral("TabSheet6"), QStringLiteral("Dados Pessoais"));
    QVBoxLayout* layout = foundation::scrollingContent(TabSheet6);
    foundation::FieldGrid g(TabSheet6, fields(), 3);
    EdNomePessoais = g.text(QStringLiteral("Nome"), QStringLiteral("EdNomePessoais"), 40, 3);
    EdNomePessoais->setProperty(kSempreSomenteLeitura, true);
    DbeDataNasc = g.field(QStringLiteral("Nascimento"), QStringLiteral("DbeDataNasc"), c2, QStringLiteral("DATANASC"));
    g.field(QStringLiteral("Local Nasc."), QStringLiteral("DbeLocalNasc"), c2, QStringLiteral("LOCALNASC"), 20);
    g.field(QStringLiteral("Estado Civil"), QStringLiteral("DbeEstCivil"), c2, QStringLiteral("ESTCIVIL"), 20);
    // Moradia stores "P" or "A" in CASA, and a user's choice runs DBRGMoraClick.
    DBRGMora = g.choice(QStringLiteral("Moradia"), QStringLiteral("DBRGMora"), c2, QStringLiteral("CASA"),
                         {{QStringLiteral("Própria"), QStringLiteral("P")}, {QStringLiteral("Alugada"), QStringLiteral("A")}});
    connect(DBRGMora, &QComboBox::activated, this, [this] { runGuarded([this] { DBRGMoraClick(); }); });
    DbeVlrAluga = g.field(QStringLiteral("Aluguel"), QStringLiteral("DbeVlrAluga"), c2, QStringLiteral("VlrAluga"));
    DbeTempoResid = g.field(QStringLiteral("Tempo Residência"), QStringLiteral("DbeTempoResid"), c2,
                            QStringLiteral("TempoResid"), 10);
    // Sexo stores "M" or "F", and a user's choice runs DBRGSexoClick.
    DBRGSexo = g.choice(QStringLiteral("Sexo"), QStringLiteral("DBRGSexo"), c2, QStringLiteral("Sexo"),
                         {{QStringLiteral("Masculino"), QStringLiteral("M")}, {QStringLiteral("Feminino"), QStringLiteral("F")}});
    connect(DBRGSexo, &QComboBox::activated, this, [this] { runGuarded([this] { DBRGSexoClick(); }); });
    layout->addLayout(g.layout());

    // The spouse, job and document groups each have their own grid of three fields per row inside
    // a titled group.
    foundation::FieldGrid conjuge(TabSheet6, fields(), 3);
    conjuge.field(QStringLiteral("Cônjuge"), QStringLiteral("DbeConjuge"), c2, QStringLiteral("CONJUGE"), 35, 2);
    conjuge.field(QStringLiteral("Nascimento"), QStringLiteral("DbeDtNasConj"), c2, QStringLiteral("DTNASCONJ"));
    conjuge.field(QStringLiteral("CPF"), QStringLiteral("DbeCpfConjuge"), c2, QStringLiteral("CpfConjuge"), 14);
    conjuge.field(QStringLiteral("Trabalho"), QStringLiteral("DbeLTrabConj"), c2, QStringLiteral("LTRABCONJ"), 35);
    conjuge.field(QStringLiteral("Salário"), QStringLiteral("DbeSalarConj"), c2, QStringLiteral("SALARCONJ"));
    layout->addWidget(foundation::groupBox(QStringLiteral("Cônjuge"), QStringLiteral("GbConjuge"), conjuge.layout()));

    foundation::FieldGrid emprego(TabSheet6, fields(), 3);
    emprego.field(QStringLiteral("Local de Trabalho"), QStringLiteral("DbeLocalTrab"), c2, QStringLiteral("LOCALTRAB"), 35);
    emprego.field(QStringLiteral("Endereço"), QStringLiteral("DbeEnderTrab"), c2, QStringLiteral("ENDERTRAB"), 35);
    emprego.field(QStringLiteral("Cargo"), QStringLiteral("DbeCargo"), c2, QStringLiteral("CARGO"), 20);
    emprego.field(QStringLiteral("Admissão"), QStringLiteral("DbeDataAdmis"), c2, QStringLiteral("DATAADMIS"));
    emprego.field(QStringLiteral("Profissão"), QStringLiteral("DbeProfissao"), c2, QStringLiteral("PROFISSAO"), 20);
    emprego.field(QStringLiteral("Salário"), QStringLiteral("DbeSalario"), c2, QStringLiteral("SALARIO"));
    layout->addWidget(foundation::groupBox(QStringLiteral("Emprego"), QStringLiteral("GbEmprego"), emprego.layout()));

    foundation::FieldGrid documentos(TabSheet6, fields(), 3);
    documentos.field(QStringLiteral("Pai"), QStringLiteral("DbeNomePai"), c2, QStringLiteral("NOMEPAI"), 35);
    documentos.field(QStringLiteral("Mãe"), QStringLiteral("DbeNomeMae"), c2, QStringLiteral("NOMEMAE"), 35);
    documentos.field(QStringLiteral("Identidade"), QStringLiteral("DbeCartIden"), c2, QStringLiteral("CART_IDEN"));
    documentos.field(QStringLiteral("Órgão Emissor"), QStringLiteral("DbeOrgEmisRg"), c2, QStringLiteral("Org_EmisRg"), 4);
    documentos.field(QStringLiteral("Cart. Profissional"), QStringLiteral("DbeCprofNr"), c2, QStringLiteral("CPROF_NR"));
    documentos.field(QStringLiteral("Série"), QStringLiteral("DbeCprofSeri"), c2, QStringLiteral("CPROF_SERI"));
    layout->addWidget(foundation::groupBox(QStringLiteral("Documentos"), QStringLiteral("PnlDocumentos"), documentos.layout()));
    layout->addStretch(1);

    // The second personal page has two fields per row in its own scrolling area.
    TabSheet7 = addPage(QStringLiteral("TabSheet7"), QStringLiteral("Dados Pess.Adicionais"));
    QVBoxLayout* adicionais = foundation::scrollingContent(TabSheet7);
    foundation::FieldGrid a(TabSheet7, fields(), 2);
    EdNomeAdicionais = a.text(QStringLiteral("Nome"), QStringLiteral("EdNomeAdicionais"), 40, 2);
    EdNomeAdicionais->setProperty(kSempreSomenteLeitura, true);
    DbeParente = a.field(QStringLiteral("Parente"), QStringLiteral("DbeParente"), c2, QStringLiteral("PARENTE"), 35);
    a.field(QStringLiteral("Endereço do Parente"), QStringLiteral("DbeEndParent"), c2, QStringLiteral("ENDPARENT"), 35);
    a.field(QStringLiteral("Informações"), QStringLiteral("DbeInformaco"), c2, QStringLiteral("INFORMACO"), 70, 2);
    a.field(QStringLiteral("SPC"), QStringLiteral("DbeSpc"), c2, QStringLiteral("SPC"), 70, 2);
    a.field(QStringLiteral("Outra Renda"), QStringLiteral("DbeOutraRend"), c2, QStringLiteral("OUTRAREND"), 70, 2);
    a.field(QStringLiteral("Empregador Anterior"), QStringLiteral("DbeEmpreAnt"), c2, QStringLiteral("EMPREANT"), 42);
    a.field(QStringLiteral("Tempo"), QStringLiteral("DbeEmpreAntT"), c2, QStringLiteral("EMPREANTT"), 15);
    a.field(QStringLiteral("Endereço Anterior"), QStringLiteral("DbeEnderAnt"), c2, QStringLiteral("ENDERANT"), 42);
    a.field(QStringLiteral("Tempo"), QStringLiteral("DbeEnderAntT"), c2, QStringLiteral("ENDERANTT"), 15);
    a.field(QStringLiteral("Tempo de Trabalho"), QStringLiteral("DbeTempoTrab"), c2, QStringLiteral("TempoTrab"), 10);
    a.field(QStringLiteral("Ref. Comerciais"), QStringLiteral("DbeRefComerc"), c2, QStringLiteral("REFCOMERC"), 65, 2);
    a.field(QStringLiteral("Ref. Bancárias"), QStringLiteral("DbeBancos"), c2, QStringLiteral("BANCOS"), 65, 2);
    adicionais->addLayout(a.layout());
    adicionais->addStretch(1);
}

}  // namespace plexon::customers
