/*
 * Sets up the customer register's tests around a temporary install. SetUp registers the data
 * tables, points the "Brixel" alias at a fresh company folder and sets the context to branch 1. It
 * then inserts the customers and creates the global DMClifor data module. Each modal dialog is
 * passed to the `modal` callback, and `respondeDialogos` decides how it answers. The helpers drive
 * the global FoCadastroCliFor form after `abre` has created it. TearDown closes the form, drains
 * deferred deletes and frees the form and the data module, in that order.
 */
#pragma once
// Fixtures of the customer register's tests: a temporary install whose company folder has a
// dozen customers of branch 1 (and one of branch 2), the customer data module, every message
// box recorded and every modal form handed to the test.
#include "core/Contexto.h"
#include "customers/CadastroCliFor.h"
#include "data/DMClifor.h"
#include "data/DataTables.h"
#include "foundation/LimiteCodigo.h"
#include "foundation/ParametrosEmpresa.h"
#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/QtPrint.h"
#include "support/RecordedDialogs.h"
#include "support/RegisterSettings.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <functional>
#include <optional>

namespace plexon::test {

// One customer row as `cliente` writes it. `tipo` is the CPF/CNPJ kind, which is 1 or 2 for the
// CPF and CNPJ rows below (47 has 3). `vendedor` goes to Cod_Vend1.
struct Cliente {
    int codigo;
    QString nome;
    QString fantasia;
    QString cidade;
    QString cgc;
    int tipo;
    int vendedor;
    QVariant ativo;  // null: never set
};

class RegisterFixture : public ::testing::Test {
protected:
    // Tables are registered and the alias is set before any row is inserted, because insertRow
    // writes through "Brixel". The data module is created after the rows exist.
    void SetUp() override
    {
        data::registerDataTables();
        foundation::registerParametrosEmpresaTable();
        db::aliases::set(QStringLiteral("Brixel"), install.companyFolder(QStringLiteral("Plexon\\Emp1")));
        core::contexto().FilialAtual = 1;
        core::contexto().DirEmpresa = QStringLiteral("C:\\Plexon\\Emp1");
        core::contexto().SistemaClifor = QStringLiteral("0");
        for (const Cliente& c : clientes()) cliente(1, c);
        // Customer code 2 exists only in branch 2. Searches and counts that are filtered to branch
        // 1 must not find it.
        cliente(2, {2, "ZULEICA DE OUTRA FILIAL", "Z", "CANOAS", "", 1, 0, true});
        data::DMClifor = new data::TDMClifor;
        // From here on, every modal dialog goes through `modal`. While `modal` is empty, nothing
        // answers the dialogs.
        showModalsTo(dialogos, modal);
    }
    void TearDown() override
    {
        // A form left in insert or alter mode is closed by giving up, so no pending edit is saved
        // or left open. Posted deletes are then delivered before the pointers are deleted.
        // `std::exchange` leaves DMClifor null for the next test.
        if (customers::FoCadastroCliFor) closeGivingUp(*customers::FoCadastroCliFor, dialogos);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete customers::FoCadastroCliFor;
        delete std::exchange(data::DMClifor, nullptr);
    }

    // Twelve customers of branch 1: codes, names, fantasy names, cities, CPF/CNPJ with their
    // kind, seller 1 and the active flag (one never set, one inactive).
    static QList<Cliente> clientes()
    {
        // Codes 120, 121, 300 and 450 lie inside the 1-999 customer range set by `limites`. Code
        // 900001 lies outside every range.
        return {
            {1, "ANA SILVA", "ANINHA", "PORTO ALEGRE", "12345678901", 1, 0, true},
            {5, "BRUNO COSTA", "BC MOVEIS", "CANOAS", "11222333000181", 2, 3, true},
            {12, "CARLA D'AVILA", "CARLINHA", "PELOTAS", "98765432000110", 2, 0, true},
            {20, "DANIEL ROCHA", "DR", "PORTO ALEGRE", "", 1, 3, false},
            {33, "EDUARDO LIMA", "ED", "CANOAS", "22333444000155", 2, 0, QVariant()},
            {47, "FABIO NUNES", "FN", "ALVORADA", "33444555000100", 3, 2, true},
            {58, "GISELE PRADO", "GP", "VIAMAO", "44555666000111", 2, 2, true},
            {120, "HELENA MOTA", "HM", "ALVORADA", "55666777000122", 2, 0, true},
            {121, "IGOR TEIXEIRA", "IT", "GRAVATAI", "66777888000133", 2, 5, true},
            {300, "JULIA RAMOS", "JR", "ESTEIO", "98765432100", 1, 0, true},
            {450, "KLEBER SOUZA", "KS", "SAPUCAIA", "77888999000144", 2, 0, true},
            {900001, "LUCAS WEB", "LW", "PORTO ALEGRE", "88999000000155", 2, 0, true},
        };
    }
    void cliente(int filial, const Cliente& c)
    {
        QVariantMap v{{"Filial", filial}, {"Cod_Clifor", c.codigo}, {"Sistema", "0"}, {"NOME", c.nome},
                      {"FANTASIA", c.fantasia}, {"CIDADE", c.cidade}, {"CGC", c.cgc}, {"Tipo", c.tipo},
                      {"Cod_Vend1", c.vendedor}, {"ESTADO", "RS"}};
        // The Ativo column is written only when the flag was set, so customer 33 keeps the table's
        // default or null.
        if (!c.ativo.isNull()) v.insert("Ativo", c.ativo);
        insertRow("Brixel", "Clifor", v);
    }
    // Each call takes the next parameter number (1, 2, 3, ...), so two parameters never share a
    // key within a test.
    void parametro(const QString& nome, bool valor) { insertCompanyParameter(++parametros_, nome, valor); }
    void senha(int operacao, const QString& conteudo) { insertFunctionPassword(operacao, conteudo); }

    // Code ranges of branch 1: customers 1-999 (last 450), sellers 1000-1999, suppliers
    // 20000-39999 (last 20005), carriers 3000-3999, banks 940000-959999 (last 940000) and
    // sundry creditors 900-1100 (last 950), overlapping the customers.
    void limites()
    {
        // The customer range 1-999 overlaps the sundry creditors range 900-1100. Codes from 900 to
        // 999 therefore fall in both.
        insertRow("Brixel", "LIMITCOD",
                  {{"Filial", 1},          {"Cod_IniCli", 1},      {"Cod_FimCli", 999},    {"UltCod_Cli", 450},
                   {"Cod_IniVen", 1000},   {"Cod_FimVen", 1999},   {"UltCod_Ven", 1000},   {"Cod_IniFor", 20000},
                   {"Cod_FimFor", 39999},  {"UltCod_For", 20005},  {"Cod_IniTra", 3000},   {"Cod_FimTra", 3999},
                   {"UltCod_Tra", 3000},   {"Cod_IniBan", 940000}, {"Cod_FimBan", 959999}, {"UltCod_Ban", 940000},
                   {"Cod_IniDiv", 900},    {"Cod_FimDiv", 1100},   {"UltCod_Div", 950}});
    }
    QString ultimos()
    {
        // Joins the single row with ';' separators. Right after `limites` it gives
        // "450;1000;20005;3000;940000;950".
        return readRows("Brixel", "SELECT UltCod_Cli, UltCod_Ven, UltCod_For, UltCod_Tra, UltCod_Ban, UltCod_Div "
                                  "FROM LIMITCOD WHERE Filial = 1")
            .join(';')
            .replace('|', ';');
    }
    // The function password dialog gets `senhaDigitada` (rejected when null); the code ranges
    // dialog takes the row `linhaLimite` (none when negative); anything else is rejected.
    void respondeDialogos(std::optional<QString> senhaDigitada, int linhaLimite = -1)
    {
        // The lambda captures by value, so it keeps the password and row it was given even after
        // this call returns.
        modal = [=](QDialog& d) {
            if (auto* senha = d.findChild<QLineEdit*>("EdSenha")) {
                // When no password is given, the dialog is rejected. The login fails as if the
                // user had cancelled.
                if (!senhaDigitada) return d.reject();
                senha->setText(*senhaDigitada);
                d.findChild<QPushButton*>("btnOK")->click();
            } else if (auto* limite = qobject_cast<foundation::TLimiteCodigo*>(&d); limite && linhaLimite >= 0) {
                limite->SetItemIndex(linhaLimite);
                // The click handler is called directly after setting the index, because setting
                // the index alone does not run it.
                limite->RadioGroup1Click();
                limite->BotaoOK->click();
            } else {
                d.reject();
            }
        };
    }
    // "Incluir" with the code typed.
    void inclui(const QString& codigo)
    {
        // The queued input answers the code prompt that BotaoIncluirClick opens.
        dialogos.inputs = {codigo};
        customers::FoCadastroCliFor->BotaoIncluirClick();
    }
    // Puts the customer into alteration as "Alterar" does.
    void altera(int codigo)
    {
        // Follows the steps of "Alterar": position the record, start the edit and remember the old
        // concept for comparison. Then switch to mode "A", load the fields and copy the record to
        // the screen. Running these out of order would show stale values.
        customers::TFoCadastroCliFor& f = *customers::FoCadastroCliFor;
        posiciona(codigo);
        data::TDMClifor& dm = *data::DMClifor;
        dm.TClifor->edit();
        f.ConceitoAnteriorClifor = dm.TClifor->value("Cod_Conc").toInt();
        f.AplicaEstado("A");
        f.fields().load();
        f.RegistroParaTela();
    }
    // Fills what every save asks for.
    void preencheObrigatorios(const QString& nome = "NOVO CLIENTE")
    {
        filho<QLineEdit>("EdNome")->setText(nome);
        filho<QLineEdit>("EdEstado")->setText("RS");
        filho<QLineEdit>("edCodPais")->setText("1058");
    }
    void grava() { filho<QPushButton>("BotaoGravar")->click(); }
    db::DatasetState estadoClifor() const { return data::DMClifor->TClifor->state(); }

    customers::TFoCadastroCliFor& abre()
    {
        customers::AbreCadastroCliFor();
        return *customers::FoCadastroCliFor;
    }
    // EXPECT_NE records a failure but still returns the null pointer. A missing widget then also
    // fails at the caller.
    template <class T>
    T* filho(const char* nome)
    {
        T* w = customers::FoCadastroCliFor->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // The customer on which the list stands.
    int atual() const
    {
        db::Table& t = *data::DMClifor->TClifor;
        // Returns -1 when the table is closed or empty. Customer code 0 is never used here, so -1
        // cannot clash with a real code.
        return t.active() && !t.isEmpty() ? t.value(QStringLiteral("Cod_Clifor")).toInt() : -1;
    }
    void escolheOrdem(int item) { filho<QComboBox>("ComboBox1")->setCurrentIndex(item); }
    void digita(const QString& texto) { filho<QLineEdit>("EdClifor")->setText(texto); }
    void posiciona(int codigo)
    {
        // Inside a void helper, ASSERT only ends the helper. The calling test goes on unless it
        // checks HasFatalFailure.
        ASSERT_TRUE(data::DMClifor->TClifor->locate(QStringLiteral("Cod_Clifor"), codigo)) << codigo;
    }
    // Delivers pending deleteLater calls, so forms closed by the code under test are really freed.
    void liberaExclusoes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QVariant valor(const QString& sql, const QVariantList& parametros = {})
    {
        db::Query q(QStringLiteral("Brixel"), sql);
        for (const QVariant& p : parametros) q.addBindValue(p);
        q.open();
        // Gives a null QVariant when the query returns no row, instead of failing.
        return q.isEmpty() ? QVariant() : q.field(0).value();
    }

    StateGuard estado;
    TestInstall install;
    RecordedDialogs dialogos;
    // Aliases the recorded message texts, so tests can read `mensagens` directly.
    QStringList& mensagens = dialogos.texts;
    std::function<void(QDialog&)> modal;

private:
    int parametros_ = 0;
};

}  // namespace plexon::test
