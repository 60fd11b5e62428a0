// Every document of the main editor's printout forms laid out with the texts real firms type:
// memos of ten lines (some in CR LF), names and addresses as long as their fields, e-mail and web
// addresses of one word, 60 items at 9.999.999,99. No two texts overlap, none passes the
// printable area, and none fails a reader (see ReaderChecks.h).
#include "LayoutCheck.h"
#include "LettersFixture.h"
#include "LongTexts.h"
#include "platform/print/BandedReport.h"
#include "platform/print/ReportBlocks.h"
#include "platform/print/ReportDocument.h"
#include "platform/print/ReportOutput.h"
#include "support/AmountCheck.h"

#include "core/Arredonda.h"
#include "foundation/ParametrosEmpresa.h"
#include "quotes/LevelPrintChoice.h"
#include "quotes/PrintChoice.h"
#include "support/GridInput.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <map>
#include <set>

namespace plexon::test {
namespace {

class LayoutCheckTest : public LettersTest {
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        salvaPdf = false;
        alongaCampos("Filial", {"NOME", "FIL_ENDERE", "FIL_COMPLE", "FIL_BAIRRO", "FIL_CIDADE", "Email", "Site_HomePage"});
        alongaCampos("Clifor", {"NOME", "FANTASIA", "ENDERECO", "COMPLEMENTO", "BAIRRO", "CIDADE", "NOM_CONTAT", "E_Mail"});
        alongaCampos("OrcaOfic", {"NomeCondut", "CondPgto", "Prioridade", "Descricao", "ModeloEquip", "Serie_Equipto",
                            "TipoSeg", "Observacoes", "Observacao", "ServSolic", "ServExec"});
        alongaCampos("OrcaOfic_2", {"Nome_Clifor", "End_Clifor", "Cidade_Clifor", "Email_Clifor", "Autorizante",
                              "RetiradoPor", "Acessorios", "Mecanico", "Obra", "CidadeObra", "ObsComplementar",
                              "DefeitoDetectado"});
        alongaCampos("Resptec", {"Nome"});
        alongaCampos("VENDEDOR", {"NOME_VENDE"});
        alongaCampos("Compress", {"Descricao", "Modelo"});
        alongaCampos("Marcas", {"Descricao"});
        alongaCampos("OrcaDesloc", {"Veiculo", "Despesas"});
        alongaCampos("ESTNIV2", {"Descric2"});
        alongaCampos("Endereco", {"Obra"});
        // 60 items a document at 9.999.999,99.
        for (const auto& [tipo, codigo] : {std::pair{"Orc", 15}, std::pair{"Osv", 16}})
            for (int n = 10; n < 70; ++n)
                PrintoutFixture::item(tipo, codigo, QLatin1String(n % 3 ? "Peca" : "Serv"), n, n % 3 ? 101 : 900,
                                      textoLongo(60), 1, 9999999.99, 9999999.99);
        totaliza("Orc", 15);
        totaliza("Osv", 16);
        alongaCampos("OrcaOfii", {"Descr_Prod", "Descr_Prod2", "Referencia"});
    }

    // Lays out the document the form's item `documento` chooses, at the installation, with the
    // approver's name as long as its box takes (where the document has it).
    void confereDocumento(int instalacao, const QString& tipo, int codigo, int documento = -1)
    {
        watch.context = QStringLiteral("instalação %1").arg(instalacao);
        imprime(instalacao, tipo, codigo, documento < 0 ? Escolha{} : item(documento, textoLongo(40)));
        EXPECT_EQ(previews, 1);
    }

    LayoutWatch watch;
};

TEST_F(LayoutCheckTest, NoTextOfAnyDocumentPrintsOverAnotherOrPastThePage)
{
    for (int documento = 0; documento < 8; ++documento) confereDocumento(7, "Osv", 16, documento);
    for (int documento = 0; documento < 6; ++documento) confereDocumento(8, "Osv", 16, documento);
    for (int documento = 0; documento < 3; ++documento) confereDocumento(302, "Osv", 16, documento);
    // The production order with all it can show: the sales order's number and its purpose ticked.
    executa("UPDATE OrcaOfic SET Num_Pdcp = 2147483647, Origem = 'PED' WHERE Codigo = 15");
    confereDocumento(207, "Orc", 15);
    // The first letter with its product groups ("Imprimir Grupos..." ticked at first) and without.
    const std::pair<const char*, bool> cartas[] = {{"MATRIZ", false}, {"MATRIZ", true}, {"DALVO-TEC FILIAL", false}};
    for (const auto& [filial, semGrupos] : cartas) {
        watch.context = QStringLiteral("instalação 191, filial ") + QLatin1String(filial);
        carta(QLatin1String(filial), [semGrupos](printouts::FirmPrintoutFrame& f) {
            if (semGrupos) f.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
            if (auto* material = f.findChild<QLineEdit*>(QStringLiteral("Edit1"))) material->setText(textoLongo(80));
        });
        EXPECT_EQ(previews, 1);
    }
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
    const QStringList documentos{
        "instalação 7: Comprovante de Entrega",
        "instalação 7: Ficha de Assistência Técnica",
        "instalação 7: Ficha Ass. Técnica Completa",
        "instalação 7: Ficha de Conserto",
        "instalação 7: Ficha de Conserto Completa",
        "instalação 7: Orçamento",
        "instalação 7: Ordem de Serviço",
        "instalação 7: Requisição de Materiais",
        "instalação 8: Ordem Serviço Oficina",
        "instalação 8: Ordem Serviço Cliente",
        "instalação 8: Ficha de Serviço",
        "instalação 8: Entrada para Conserto",
        "instalação 8: Orçamento",  // simple
        "instalação 8: Orçamento",  // detailed
        "instalação 302: Ordem de Serviço",
        "instalação 302: Resumo Serviços/Deslocamentos",
        "instalação 302: Orçamento",
        "instalação 207: Ordem de Produção",
        "instalação 191, filial MATRIZ: Orçamento",
        "instalação 191, filial MATRIZ: Orçamento",
        "instalação 191, filial DALVO-TEC FILIAL: Orçamento",
    };
    EXPECT_EQ(watch.documents, documentos);
}

// A paper of the main editor, as its code chooses it (papeisDoEditor).
struct Papel {
    QString nome;
    int instalacao = 0;
    QString filial;
    QString modelo;           // the parameter ModeloOs_Orcam
    QString tipo;             // of the document printed
    int documento = -1;       // the firm's form: its " Formulário " item
    bool pagina = false;      // printed from the "Impressão" page
    bool tipoTexto = false;   // with "Impressão Tipo Texto" ticked
    bool texto = false;       // a text printout, read from its spool
};

// The documents a firm's form offers: its " Formulário " items, one when it has none.
int documentosDoFormulario(const QString& formulario)
{
    const foundation::PrintoutFormUse uso = foundation::printoutForm(formulario);
    auto* form = dynamic_cast<QObject*>(uso.get());
    int n = 0;
    while (form && form->findChild<QRadioButton*>(QStringLiteral("RadioGroup1_%1").arg(n))) ++n;
    return qMax(n, 1);
}

// Every paper the main editor prints, as its code chooses them: each installation number below
// 1000, at a branch of any name and at one whose name holds "DALVO-TEC", with the parameter
// ModeloOs_Orcam empty and "Eletrônica", through the list's "Imprimir" (escolheImpressao): a
// firm's form through each of its documents; the "Impressão" page through its "Imprimir" for a
// quote and a service order, with "Impressão Tipo Texto" ticked and not (escolheSaida). The first
// installation stands for the others that get the same paper.
QList<Papel> papeisDoEditor()
{
    using namespace quotes;
    QList<Papel> papeis;
    std::set<QString> vistos;
    const auto novo = [&vistos](const QString& chave) { return vistos.insert(chave).second; };
    for (const QString& modelo : {QString(), kModeloEletronica})
        for (int instalacao = 0; instalacao < 1000; ++instalacao)
            for (const QString& filial : {QStringLiteral("MATRIZ"), QStringLiteral("DALVO-TEC MATRIZ")}) {
                const EscolhaImpressao e = escolheImpressao(modelo, instalacao, filial);
                const QString nome = QStringLiteral("instalação %1").arg(instalacao);
                if (e.tipo == Impressao::Eletronica) {
                    if (novo(QStringLiteral("Eletrônica")))
                        papeis << Papel{nome + QStringLiteral(", eletrônica"), instalacao, filial, modelo, "Osv"};
                } else if (e.tipo != Impressao::PaginaImpressao) {
                    if (!novo(e.formulario)) continue;
                    // The letters' query (qrImpress) prints quotes.
                    const QString tipo = e.consulta == QLatin1String("qrImpress") ? "Orc" : "Osv";
                    const int documentos = documentosDoFormulario(e.formulario);
                    for (int d = 0; d < documentos; ++d)
                        papeis << Papel{QStringLiteral("%1, %2 %3").arg(nome, e.formulario).arg(d), instalacao, filial,
                                        modelo, tipo, documentos > 1 ? d : -1};
                } else {
                    for (const QString& tipo : {QStringLiteral("Orc"), QStringLiteral("Osv")})
                        for (bool tipoTexto : {false, true}) {
                            if (tipoTexto && !ofereceTipoTexto(instalacao, tipo)) continue;
                            const SaidaImpressao saida = escolheSaida(instalacao, tipo, true, tipoTexto);
                            if (saida == SaidaImpressao::Nenhuma || !novo(QStringLiteral("%1 %2").arg(int(saida)).arg(tipo)))
                                continue;
                            const bool texto = saida == SaidaImpressao::TextoPadrao || saida == SaidaImpressao::Texto163 ||
                                               saida == SaidaImpressao::TextoMaoObra173;
                            papeis << Papel{QStringLiteral("%1, página Impressão, %2 %3").arg(nome, tipo).arg(int(saida)),
                                            instalacao, filial, modelo, tipo, -1, true, tipoTexto, texto};
                        }
                }
            }
    return papeis;
}

// The papers of the main editor with fractional quantities and an item typed by hand, stored by
// an earlier version without a product or a kind, each read back from its pages as a customer
// adds it up (see AmountCheck.h).
class EveryPaperTest : public LayoutCheckTest {
protected:
    void SetUp() override
    {
        LayoutCheckTest::SetUp();
        // The letters' "Desejas Imprimir?" No (the preview is enough); "Confirma Emissao" and
        // "Imprimir Preço?" of the text printouts Yes.
        resposta = [](const ui::MessageRequest& r) {
            if (r.text == QLatin1String("Desejas Imprimir?")) return ui::No;
            return ui::Button(r.buttons & ui::Yes ? ui::Yes : ui::Ok);
        };
    }

    // The documents' items: the fractional ones, with their discounts or without, and the item
    // typed by hand, stored as earlier versions stored it.
    void itens(bool desconto)
    {
        executa("DELETE FROM OrcaOfii");
        for (const auto& [tipo, numero] : {std::pair{"Orc", 15}, std::pair{"Osv", 16}}) {
            int n = 0;
            for (const FractionalItem& i : kFractionalItems) {
                ++n;
                PrintoutFixture::item(tipo, numero, QLatin1String(i.tipoItem), n, n == 2 ? 102 : n < 2 ? 101 : 900,
                                      QStringLiteral("ITEM %1").arg(n), i.quantidade, i.bruto,
                                      desconto ? i.liquido : i.bruto);
            }
            insere("OrcaOfii", {{"Filial", 1},
                                {"Tipo", tipo},
                                {"NumOrca", numero},
                                {"TipoItem", ""},
                                {"Item", 5},
                                {"Descr_Prod", kFeitoAMao},
                                {"Quantidade", 1},
                                {"PrecoUniBru", 25.01},
                                {"PrecoUniLiq", 25.01},
                                {"TotalItem", 25.01}});
            totaliza(tipo, numero);
        }
    }

    // What a paper of the document charges when the item `deixado` is left off it: the net value
    // of the others to the cent (the stored total when none is left off).
    core::Currency cobrado(const QString& tipo, int numero, const QString& deixado)
    {
        if (deixado.isEmpty())
            return core::Currency::fromDouble(valor("SELECT ValorTotal FROM OrcaOfic WHERE Tipo = ? AND Codigo = ?",
                                                    {tipo, numero}).toDouble());
        db::Query q(QStringLiteral("Brixel"),
                    QStringLiteral("SELECT Quantidade, PrecoUniLiq FROM OrcaOfii WHERE Tipo = ? AND NumOrca = ?"
                                   " AND Descr_Prod <> ?"));
        for (const QVariant& v : QVariantList{tipo, numero, deixado}) q.addBindValue(v);
        q.open();
        core::Currency soma;
        for (q.first(); !q.eof(); q.next())
            soma += core::Currency::fromDouble(q.field(0).asFloat()) * core::Currency::fromDouble(q.field(1).asFloat());
        return core::Arredonda(soma, 2);
    }

    // Prints the paper of document `numero`; on the "Impressão" page every item ticked but
    // `deixado`, clicked as the user clicks them. Returns the spool's text of a text printout.
    QString imprimePapel(const Papel& p, int numero, const QString& deixado = {})
    {
        if (p.modelo != modelo_) {
            modelo_ = p.modelo;
            foundation::GravaParametro("Brixel", 1, "ModeloOs_Orcam", 1, false, 0, p.modelo);
        }
        core::contexto().NomeFilial = p.filial;
        if (!p.pagina) {
            imprime(p.instalacao, p.tipo, numero, p.documento < 0 ? Escolha{} : item(p.documento));
            return {};
        }
        imprime(p.instalacao, p.tipo, numero);
        auto* grade = editor->findChild<QTableView*>(QStringLiteral("DBGrid3"));
        QAbstractItemModel* m = grade->model();
        const int imprimir = m->columnCount() - 1;
        for (int r = 0; r < m->rowCount(); ++r) {
            const bool marcar = m->index(r, 3).data().toString() != deixado;
            if ((m->index(r, imprimir).data(Qt::CheckStateRole) == Qt::Checked) != marcar)
                clickCheckBox(grade, r, imprimir);
        }
        if (p.tipoTexto) editor->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
        QFile::remove(spool());
        modal = [this](QDialog& d) {
            if (d.objectName() == print::kPreviewObjectName) ++previews;
            confirmaImpressao(d);
        };
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("Button19")), Qt::LeftButton);
        modal = [](QDialog& d) { confirmaImpressao(d); };
        return p.texto ? QString::fromLatin1(le(spool())).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : QString();
    }

    static inline const QString kFeitoAMao = QStringLiteral("MO TERCEIRIZADA");
    QString modelo_;
};

// Every paper of every installation with fractional quantities, with discounts and without, and
// with an item typed by hand by an earlier version: each line is its quantity times its price to
// the cent, each group adds its lines, the discount prints once, and the grand total is what the
// lines, the discount and no more than their rounding make, and the document's stored total; a
// paper that lists the services lists the item typed by hand among them. On the "Impressão" page
// the same with an item left unticked: the paper charges what it lists.
TEST_F(EveryPaperTest, EveryPaperChargesWhatItListsAndAddsUpOnItsFace)
{
    const QList<Papel> papeis = papeisDoEditor();
    core::Currency esperado;
    AmountWatch somas([&esperado] { return esperado; });
    QStringList textos;  // the texts of the banded documents laid out
    const print::LayoutObserver anterior = print::setLayoutObserver({});
    print::setLayoutObserver([&textos, &anterior](const print::ReportDocument& d) {
        anterior(d);
        for (const print::BandedReport* r : d.reports())
            for (int p = 0; p < r->pageCount(); ++p) textos << r->pageTexts(p);
    });
    const struct {
        const char* caso;
        bool desconto;
        const char* deixado;  // the item unticked on the "Impressão" page
    } casos[] = {{"com desconto", true, ""},
                 {"sem desconto", false, ""},
                 {"com desconto, ITEM 4 desmarcado", true, "ITEM 4"},
                 {"sem desconto, ITEM 4 desmarcado", false, "ITEM 4"}};
    QStringList faltas;
    int impressos = 0;
    for (const auto& c : casos) {
        itens(c.desconto);
        const QString deixado = QLatin1String(c.deixado);
        for (const Papel& p : papeis) {
            if (!deixado.isEmpty() && !p.pagina) continue;  // only the page ticks items
            const int numero = p.tipo == QLatin1String("Orc") ? 15 : 16;
            esperado = cobrado(p.tipo, numero, deixado);
            const QString nome = QStringLiteral("%1, %2").arg(QLatin1String(c.caso), p.nome);
            somas.context = nome;
            textos.clear();
            previews = 0;
            const QString texto = imprimePapel(p, numero, deixado);
            if (p.texto) {
                textos = texto.split(QLatin1Char('\n'));
                faltas << amountFaults(texto, nome, esperado);
                if (texto.contains(QStringLiteral("ITEM 1")) && !texto.contains(QStringLiteral("TOTAL GERAL"), Qt::CaseInsensitive))
                    faltas << nome + QStringLiteral(": no grand total");
            } else if (previews != 1) {
                faltas << nome + QStringLiteral(": %1 previews").arg(previews);
            }
            const QString tudo = textos.join(QLatin1Char('\n'));
            if (tudo.contains(QStringLiteral("ITEM 3")) && !tudo.contains(kFeitoAMao))
                faltas << nome + QStringLiteral(": the item typed by hand is not listed");
            if (!deixado.isEmpty() && tudo.contains(deixado)) faltas << nome + QStringLiteral(": lists the unticked item");
            ++impressos;
        }
    }
    print::setLayoutObserver(anterior);
    faltas << somas.faults;
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    // Every paper printed each time: the 20 documents of the firms' forms (8 of 7, 6 of 8, 3 of
    // 302, 207's, both letters of 191) and the electronics sheet, and the "Impressão" page's 11.
    EXPECT_EQ(impressos, 2 * (21 + 11) + 2 * 11);
    // Those with a grand total: the quote and the service order of 7, the customer's order and
    // both quotes of 8, the quote of 302, both letters of 191, and on the page the plain quote
    // of a quote and of a service order, the two letters and both documents of 113 and 253.
    EXPECT_EQ(somas.grandTotals, 2 * (8 + 6) + 2 * 6);
}

// The firm's forms of the program are the ones the main editor's papers reach (above) and the
// level editor's (LevelPrintoutsTest): a form registered without a paper of either is noticed.
TEST_F(EveryPaperTest, EveryRegisteredFormIsAPaperOfAnEditor)
{
    std::set<QString> alcancados;
    for (const Papel& p : papeisDoEditor())
        if (!p.pagina) alcancados.insert(quotes::escolheImpressao(p.modelo, p.instalacao, p.filial).formulario);
    alcancados.erase(QString());  // the electronics sheet is the editor's own
    for (int instalacao = 0; instalacao < 1000; ++instalacao)
        if (const auto f = quotes::escolheImpressaoNiveis(instalacao)) alcancados.insert(f->formulario);
    const QStringList registrados = foundation::registeredPrintoutForms();
    EXPECT_EQ(std::set<QString>(registrados.begin(), registrados.end()), alcancados);
}

// A long memo prints every line (in LF or CR LF) and what follows it comes after its last line,
// on the one-page forms too: the blank sheet runs on to a next page.
TEST_F(LettersTest, ALongMemoPrintsEveryLineBeforeWhatFollowsIt)
{
    QStringList linhas, memo;
    for (int i = 1; i <= 10; ++i) {
        linhas << QStringLiteral("DEFEITO LINHA %1").arg(i, 2, 10, QLatin1Char('0'));
        memo << linhas.last() + QStringLiteral(": RUÍDO NO MANCAL AO LIGAR");
    }
    const struct {
        int instalacao, documento;
        const char* campo;
        const char* seguinte;
        bool cortado;       // a fixed box keeps part of the memo and marks the cut
        bool crlf = false;  // the memo's lines end in CR LF
    } casos[] = {
        {8, 0, "ServSolic", "OBSERVAÇÃO:", false},
        {8, 2, "ServSolic", "HORAS TRABALHADAS:", false},
        {8, 5, "ServSolic", "Observações", false},
        {7, 0, "Observacoes", "O equipamento é desmontado", false},
        {7, 2, "ServExec", "PEÇAS UTILIZADAS", false},
        {7, 1, "Observacoes", "Solicitante:", false},
        {7, 1, "Observacoes", "Solicitante:", false, true},
        {302, 0, "ServSolic", "Serviços Executados:", false},
        {302, 0, "ServSolic", "Serviços Executados:", false, true},
        {302, 1, "ServSolic", "QUILOMETRAGENS/HORÁRIOS/ASSISTENTES", false},
        {302, 1, "ServExec", "QUILOMETRAGENS/HORÁRIOS/ASSISTENTES", false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.instalacao).arg(c.documento).arg(QLatin1String(c.campo)).toStdString());
        executa(QStringLiteral("UPDATE OrcaOfic SET %1 = ?").arg(QLatin1String(c.campo)),
                {memo.join(c.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"))});
        const QString texto = imprime(c.instalacao, QStringLiteral("Osv"), 16, item(c.documento));
        const qsizetype seguinte = texto.indexOf(QString::fromUtf8(c.seguinte));
        ASSERT_GE(seguinte, 0) << texto.toStdString();
        if (c.cortado) {
            EXPECT_TRUE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
            EXPECT_FALSE(texto.contains(linhas.last()));
            EXPECT_LT(texto.indexOf(linhas.first()), seguinte);
            continue;
        }
        qsizetype antes = -1;
        for (const QString& l : linhas) {
            const qsizetype onde = texto.indexOf(l);
            EXPECT_GT(onde, antes) << l.toStdString() << "\n" << texto.toStdString();
            antes = onde;
        }
        EXPECT_GT(seguinte, antes) << texto.toStdString();
    }
}

// The material requisition around its page breaks: the count of parts that fills a page, one
// less and one more, at full-size descriptions and references, with services (skipped) after the
// parts. Every page that continues the list has its captions, none ends with them alone, and the
// last row never goes alone to a page of its own (the layout check).
TEST_F(LayoutCheckTest, TheRequisitionAroundItsPageBreaksKeepsItsCaptionsWithItsRows)
{
    int paginas = 0;
    const print::LayoutObserver verifica = print::setLayoutObserver({});
    print::setLayoutObserver([&paginas, &verifica](const print::ReportDocument& d) {
        verifica(d);
        paginas = d.reports().front()->pageCount();
    });
    // The first page takes 44 rows under the title, the next ones 52 under the line that names
    // the requisition and their captions.
    std::map<int, int> paginasPorPartes;
    for (int partes : {43, 44, 45, 95, 96, 97}) {
        SCOPED_TRACE(partes);
        executa("DELETE FROM OrcaOfii WHERE Tipo = 'Osv' AND NumOrca = 16");
        for (int n = 1; n <= partes + 2; ++n)
            PrintoutFixture::item("Osv", 16, n <= partes ? "Peca" : "Serv", n, n <= partes ? 101 : 900, textoLongo(60), 1,
                                  9999999.99, 9999999.99);
        alongaCampos("OrcaOfii", {"Descr_Prod", "Referencia"});
        confereDocumento(7, "Osv", 16, 7);
        paginasPorPartes[partes] = paginas;
    }
    print::setLayoutObserver(verifica);
    EXPECT_EQ(paginasPorPartes, (std::map<int, int>{{43, 1}, {44, 1}, {45, 2}, {95, 2}, {96, 2}, {97, 3}}));
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
}

// Every document the firms' forms offer (counted from their choices), made long enough to run
// on: 71 items at full size and memos of sixty lines. Every page after the first says whose it
// is: the line that names the document and its number opens it, or a heading of its own names
// them (a copy that starts a page, a letterhead on every page); its first page, and the first
// page of each copy, are as they were. The documents that run on are listed.
TEST_F(LayoutCheckTest, EveryPageADocumentRunsOnToNamesTheDocument)
{
    for (int n = 70; n < 81; ++n)
        for (const auto& [tipo, codigo] : {std::pair{"Orc", 15}, std::pair{"Osv", 16}})
            PrintoutFixture::item(tipo, codigo, QStringLiteral("Peca"), n, 101, textoLongo(60), 1, 9999999.99,
                                  9999999.99);
    const QString memo = MemoDeSessentaLinhas().memo;
    executa("UPDATE OrcaOfic SET Observacoes = ?, ServSolic = ?, ServExec = ?, Observacao = ?",
            {memo, memo, memo, memo});
    executa("UPDATE OrcaOfic_2 SET ObsComplementar = ?, DefeitoDetectado = ?", {memo, memo});
    QString numero;
    QStringList semNome, continuados;
    const print::LayoutObserver verifica = print::setLayoutObserver({});
    print::setLayoutObserver([&](const print::ReportDocument& d) {
        verifica(d);
        for (const print::BandedReport* r : d.reports()) {
            const QString onde = watch.context + QStringLiteral(": ") + r->title();
            if (r->pageCount() > 1) continuados << onde;
            for (const QString& p : unnamedPages(*r, r->title(), numero)) semNome << onde + QStringLiteral(", ") + p;
            // The line that opens a page a document runs on to, and only there.
            const QString linha = print::continuationText(r->title(), numero);
            EXPECT_NE(r->pageTexts(0).value(0), linha) << onde.toStdString();
            for (int p = 0; p < r->pageCount(); ++p)
                EXPECT_EQ(r->pageTexts(p).count(linha), r->pageTexts(p).value(0) == linha ? 1 : 0)
                    << onde.toStdString();
        }
    });
    int escolhas = 0;
    aoMostrar = [&escolhas](printouts::FirmPrintoutFrame& f) {
        escolhas = 0;
        for (QRadioButton* b : f.findChildren<QRadioButton*>())
            if (b->objectName().startsWith(QStringLiteral("RadioGroup1_"))) ++escolhas;
    };
    for (int instalacao : {7, 8, 302}) {
        numero = QStringLiteral("16");
        for (int documento = 0; documento == 0 || documento < escolhas; ++documento)
            confereDocumento(instalacao, QStringLiteral("Osv"), 16, documento);
    }
    numero = QStringLiteral("15");
    confereDocumento(207, QStringLiteral("Orc"), 15);
    watch.context = QStringLiteral("instalação 191");
    carta();
    print::setLayoutObserver(verifica);
    EXPECT_TRUE(semNome.isEmpty()) << semNome.join(QLatin1Char('\n')).toStdString();
    // Every document but the two repair sheets on one page, whose boxes keep their size.
    const QStringList esperados{"instalação 7: Comprovante de Entrega",
                                "instalação 7: Ficha de Assistência Técnica",
                                "instalação 7: Ficha Ass. Técnica Completa",
                                "instalação 7: Ficha de Conserto Completa",
                                "instalação 7: Orçamento",
                                "instalação 7: Ordem de Serviço",
                                "instalação 7: Requisição de Materiais",
                                "instalação 8: Ordem Serviço Oficina",
                                "instalação 8: Ordem Serviço Cliente",
                                "instalação 8: Ficha de Serviço",
                                "instalação 8: Entrada para Conserto",
                                "instalação 8: Orçamento",  // its defect, then its items
                                "instalação 8: Orçamento",
                                "instalação 8: Orçamento",
                                "instalação 302: Ordem de Serviço",
                                "instalação 302: Resumo Serviços/Deslocamentos",
                                "instalação 302: Orçamento",
                                "instalação 207: Ordem de Produção",
                                "instalação 191: Orçamento"};
    EXPECT_EQ(continuados, esperados);
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace plexon::test
