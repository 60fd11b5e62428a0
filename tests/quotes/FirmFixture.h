/*
 * Builds on QuoteFixture with branch-1 customers 5 (with a CGC) and 6 (without one), technician 2,
 * equipment 3, brand 4, and a clock fixed at 14/12/2026 09:41:30 so that date checks give the same
 * result on every run. Before each test, modal is set to answer the password and type dialogs with
 * BtnOk. The handler gets pointers to senhaDigitada and tipoEscolhido rather than copies, so it
 * works with the values they hold when a dialog appears. abre() creates the editor, stores it both
 * in the fixture's QPointer and in the editor's global pointer, and shows it; the other helpers
 * position its list, fill its header or read stored rows back.
 */
#pragma once
// Fixtures of the firm editor's tests: customers with and without CPF/CNPJ, a technician, an
// equipment and a brand, the editor opened on the list, its password and type dialogs
// answered, and a header filled so that it passes every check.
#include "QuoteFixture.h"
#include "foundation/TabelasAcesso.h"
#include "platform/os/Clock.h"
#include "quotes/CadOrcamentosFervolinhoseCia.h"
#include "quotes/FirmItemsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

namespace plexon::test {

class FirmFixture : public QuoteFixture {
protected:
    void SetUp() override
    {
        QuoteFixture::SetUp();
        cliente(1, 5, "ANA SILVA", "12345678901");
        cliente(1, 6, "BRUNO SEM DOC", "");
        insere("Resptec", {{"Codigo", 2}, {"Nome", "CARLOS"}, {"Qualificacao", "TÉCNICO"}});
        insere("Compress", {{"Filial", 1}, {"Codigo", 3}, {"Descricao", "AR CONDICIONADO"}});
        insere("Marcas", {{"Codigo", 4}, {"Descricao", "FRIO"}});
        modal = respondeSenhaETipo(&senhaDigitada, &tipoEscolhido, "BtnOk");
    }
    void TearDown() override
    {
        // If the editor has already been destroyed, the QPointer is null and deleting null does
        // nothing.
        delete form.data();
        QuoteFixture::TearDown();
    }

    void cliente(int filial, int codigo, const QString& nome, const QString& cgc)
    {
        insere("Clifor", {{"Filial", filial},
                          {"Cod_Clifor", codigo},
                          {"NOME", nome},
                          {"CGC", cgc},
                          {"TELEFONE1", "3333-1111"},
                          {"TELEFONE2", "9999-2222"}});
    }
    // A header that passes the checks, on branch 1 unless given.
    void documento(const QString& tipo, int codigo, const QVariantMap& extra = {})
    {
        // The dates sit around the fixed clock: entry 10/12 is before today, 14/12, and the
        // planned exit 20/12 is after it, so neither date check fails.
        QVariantMap v{{"Filial", 1},
                      {"Tipo", tipo},
                      {"Codigo", codigo},
                      {"Cod_Clifor", 5},
                      {"Situacao", "A"},
                      {"DataEntrada", QDate(2026, 12, 10)},
                      {"DataPrevSai", QDate(2026, 12, 20)},
                      {"HoraPrevSai", QTime(8, 30)},
                      {"Iluminacao", "LED"},
                      {"Cod_Equipto", 3},
                      {"Cod_MarcaEquip", 4},
                      {"ModeloEquip", "X1"},
                      {"Serie_Equipto", "S-9"},
                      {"AnoFabricEquip", "2010"},
                      {"TempoInstalacaoEquip", "2 ANOS"},
                      {"Observacao", "ESCADA"}};
        // Entries in extra replace base columns that have the same key.
        for (auto it = extra.begin(); it != extra.end(); ++it) v.insert(it.key(), it.value());
        insere("OrcaOfic", v);
    }
    void item(const QString& tipo, int numero, int item, const QString& tipoItem, int codReduz, double quantidade,
              double preco, int filial = 1)
    {
        // TotalItem is stored as quantity times price, for example 2 × 12.5 = 25, and the net
        // price equals the gross one.
        insere("OrcaOfii", {{"Filial", filial},
                            {"Tipo", tipo},
                            {"NumOrca", numero},
                            {"Item", item},
                            {"TipoItem", tipoItem},
                            {"Cod_Reduz", codReduz},
                            {"Quantidade", quantidade},
                            {"PrecoUniBru", preco},
                            {"PrecoUniLiq", preco},
                            {"TotalItem", quantidade * preco}});
    }
    void produto(int codigo, double reservado, int filial = 1)
    {
        // Every product gets QTD_FIS 100, so only the reserved quantity in QTD_EMP1 differs
        // between tests.
        insere("Estproma", {{"Filial", filial},
                            {"Cod_Reduz", codigo},
                            {"NOME1", QStringLiteral("PRODUTO %1").arg(codigo)},
                            {"QTD_FIS", 100},
                            {"QTD_EMP1", reservado}});
    }
    double reservado(int codigo, int filial = 1)
    {
        // Reads QTD_EMP1 back so that a test can compare the reservation before and after an
        // action.
        return valor("SELECT QTD_EMP1 FROM Estproma WHERE Filial = ? AND Cod_Reduz = ?", {filial, codigo}).toDouble();
    }
    void senha(int operacao, const QString& conteudo)
    {
        banco().ensureTable(foundation::tabelaUsuarios());  // the password dialog reads the users
        insere("Acesso", {{"Codigo", operacao}, {"Descricao", "TESTE"}, {"Conteudo", conteudo}, {"Inf_Usuario", "N"}});
    }

    quotes::TFoCadOrcamentosFervolinhoseCia& abre()
    {
        form = new quotes::TFoCadOrcamentosFervolinhoseCia;
        quotes::FoCadOrcamentosFervolinhoseCia = form;
        form->show();
        return *form;
    }
    // The list on the document (the list holds every branch).
    void posiciona(int codigo, int filial = 1)
    {
        // Walks the list from its first row and stops on the row that matches both code and
        // branch, leaving the query positioned there. FAIL() records a fatal failure and returns
        // from the helper when no row matches.
        auto& q = *form->qrOrc;
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName("Codigo").asInteger() == codigo && q.fieldByName("Filial").asInteger() == filial) return;
        FAIL() << "document " << codigo << " not in the list";
    }
    // Fills the header page so that it passes every check.
    void preencheCabecalho()
    {
        // The combos are chosen by item data (customer 5, equipment 3, brand 4) and the year by
        // its text, matching the rows inserted in SetUp.
        form->CbxCliente->setCurrentIndex(form->CbxCliente->findData(5));
        // 20/12/2026 is after the fixed day, so the scheduling check passes.
        form->EdDataServico->setText("20/12/2026");
        form->EdHoraServico->setText("08:30");
        form->EdIluminacao->setText("LED");
        form->CbxEquipamento->setCurrentIndex(form->CbxEquipamento->findData(3));
        form->CbxMarca->setCurrentIndex(form->CbxMarca->findData(4));
        form->EdModelo->setText("X1");
        form->EdSerie->setText("S-9");
        form->CbxAnoFabric->setCurrentIndex(form->CbxAnoFabric->findText("2010"));
        form->EdTempoInstalacao->setText("2 ANOS");
        form->MmMaterial->setPlainText("ESCADA");
    }
    QWidget* pagina() { return form->PageControl1->currentWidget(); }
    quotes::FirmItemsPage& itens() { return *form->Itens; }
    QString cabecalho(const QString& campo, const QString& tipo, int codigo, int filial = 1)
    {
        // The column name is pasted into the SQL text while the keys are bound, so campo must be
        // an OrcaOfic column.
        return valor(QStringLiteral("SELECT %1 FROM OrcaOfic WHERE Filial = ? AND Tipo = ? AND Codigo = ?").arg(campo),
                     {filial, tipo, codigo})
            .toString();
    }

    QPointer<quotes::TFoCadOrcamentosFervolinhoseCia> form;
    // The radio the type dialog answer picks; a test changes it before the dialog appears.
    const char* tipoEscolhido = "RbConserto";
    QString senhaDigitada;
    os::ScopedFixedClock relogio{QDateTime(QDate(2026, 12, 14), QTime(9, 41, 30))};
};

}  // namespace plexon::test
