// The copies of a saved customer: into the other companies of a shared register (and of
// installation 172, whose register lives in the head office), into the fixed sibling folders of
// installations 7, 123, 65 and 111, and into branch 3 at installation 78. Each target whole or
// not at all; the first that fails is named and the later ones are not made.
#include "RegisterFixture.h"

#include <QProcess>

namespace plexon::test {
namespace {

using customers::FoCadastroCliFor;
using customers::TFoCadastroCliFor;

// Filial comes first so callers can drop it with section('|', 1), and NOME is field 3, read with
// section('|', 3, 3).
const QString kCamposClifor = QStringLiteral("Filial, Cod_Clifor, Sistema, NOME, ESTADO, Cod_Pais, Tipo, Data_Cad");

// Setup makes store 1 current, the register shared and company 01 (ALFA at Plexon\Emp1) offered;
// rows written through "Brixel" are read back through emp1(), the same data.
class CustomerCopyTest : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        limites();
        core::Contexto& c = core::contexto();
        c.LojaAtual = 1;
        c.ClienteUnico = true;
        empresa("01", "Plexon\\Emp1", "ALFA");
    }
    // A company of the offered list (its data folder and database made when `comBanco`).
    QString empresa(const QString& codigo, const QString& diretorio, const QString& nome, bool comBanco = true)
    {
        core::Contexto& c = core::contexto();
        // Appends to the offered list at QtdEmpresas and raises the count, so cases that add
        // companies must reset it, as the failing-company test does.
        c.TabelaEmpresas[c.QtdEmpresas++] = {codigo, diretorio, nome};
        insertRow(install.installDir(), "Empresa",
                  {{"Codigo", codigo.toInt()}, {"Nome", nome}, {"Diretorio", diretorio}});
        // Without a database an empty string comes back and the folder stays missing.
        if (!comBanco) return {};
        const QString pasta = install.companyFolder(diretorio);
        db::Database::at(pasta);
        return pasta;
    }
    // A data folder below the drive that no company names.
    QString pastaFixa(const QString& diretorio)
    {
        const QString pasta = install.companyFolder(diretorio);
        db::Database::at(pasta);
        return pasta;
    }
    // The customer's rows in the four tables of a folder, one text per table.
    QStringList linhasDoCliente(const QString& pasta, int codigo, int filial = 1)
    {
        const QVariantList chave{filial, codigo};
        return {
            readRows(pasta, "SELECT " + kCamposClifor + " FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?", chave)
                .join(';'),
            readRows(pasta, "SELECT Filial, Cod_Clifor, Sexo, Casa FROM Clifor2 WHERE Filial = ? AND Cod_Clifor = ?",
                     chave)
                .join(';'),
            readRows(pasta,
                     "SELECT Filial, Cod_CliFor, Sequencia, Nome FROM CttCliFo WHERE Filial = ? AND Cod_CliFor = ? "
                     "ORDER BY Sequencia",
                     chave)
                .join(';'),
            readRows(pasta, "SELECT Observacoes FROM ObserCli WHERE Filial = ? AND Cod_Clifor = ?", chave).join(';')};
    }
    void contato(const QString& pasta, int codigo, int sequencia, const QString& nome)
    {
        insertRow(pasta, "CttCliFo", {{"Filial", 1}, {"Cod_CliFor", codigo}, {"Sequencia", sequencia}, {"Nome", nome}});
    }
    void observacao(const QString& pasta, int codigo, const QString& texto)
    {
        insertRow(pasta, "ObserCli", {{"Filial", 1}, {"Cod_Clifor", codigo}, {"Observacoes", texto}});
    }
    // A new customer saved under the code, with a contact and an observation.
    void novoCliente(int codigo, const QString& nome = "NOVO CLIENTE")
    {
        // Opens the form only when it is not open, so later calls reuse the same window.
        if (!FoCadastroCliFor) abre();
        inclui(QString::number(codigo));
        ASSERT_EQ(estadoClifor(), db::DatasetState::Insert);
        // Contact and observation are written while the insert is pending, before the save, so the
        // copies made by the save carry them.
        contato("Brixel", codigo, 1, "CONTATO UM");
        observacao("Brixel", codigo, "PAGA EM DIA");
        preencheObrigatorios(nome);
        grava();
    }
    // "Alterar" on the customer, the name changed, saved.
    void alteraNome(int codigo, const QString& nome)
    {
        if (!FoCadastroCliFor) abre();
        posiciona(codigo);
        filho<QPushButton>("BotaoAlterar")->click();
        ASSERT_EQ(estadoClifor(), db::DatasetState::Edit);
        filho<QLineEdit>("EdNome")->setText(nome);
        // The country is set because the save asks for it.
        filho<QLineEdit>("edCodPais")->setText("1058");
        grava();
    }
    QString emp1() const { return install.companyFolder("Plexon\\Emp1"); }
    // Installation 172, its customer register in the head office's folder (given back), which
    // holds customer 5 and the code ranges.
    QString registroNaMatriz172()
    {
        core::Contexto& c = core::contexto();
        c.NumeroClienteInstalacao = 172;
        const QString matriz = empresa("00", "Plexon\\Matriz", "MATRIZ");
        c.DirMatriz = "Plexon\\Matriz";
        insertRow(matriz, "Clifor",
                  {{"Filial", 1}, {"Cod_Clifor", 5}, {"Sistema", "0"}, {"NOME", "BRUNO COSTA"}, {"ESTADO", "RS"}, {"Tipo", 1}});
        insertRow(matriz, "LIMITCOD", {{"Filial", 1}, {"Cod_IniCli", 1}, {"Cod_FimCli", 999}, {"UltCod_Cli", 450}});
        return matriz;
    }
    // The customer gone from the four tables of a folder, and the code back to the range.
    void apagaCliente(const QString& pasta, int codigo)
    {
        db::Database& banco = db::Database::at(pasta);
        for (const char* tabela : {"Clifor", "Clifor2", "CttCliFo", "ObserCli"})
            if (banco.tableExists(tabela))
                banco.exec(QString("DELETE FROM %1 WHERE Cod_Clifor = ?").arg(tabela), {codigo});
        db::Database::at("Brixel").exec("UPDATE LIMITCOD SET UltCod_Cli = 450 WHERE Filial = 1");
    }
};

TEST_F(CustomerCopyTest, ANewCustomerAndItsAlterationReachTheOtherCompanies)
{
    const QString emp2 = empresa("02", "Plexon\\Emp2", "BETA");
    const QString emp3 = empresa("03", "Plexon\\Emp3", "GAMA");
    // A stale contact with sequence 3 in BETA before the customer exists.
    contato(emp2, 460, 3, "CONTATO ANTIGO");  // a stale row the alteration removes
    novoCliente(460);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    const QStringList salvo = linhasDoCliente(emp1(), 460);
    // The company's own copy is checked first so the comparisons below have something real to
    // match.
    ASSERT_EQ(salvo[0].section('|', 3, 3), "NOVO CLIENTE");
    ASSERT_EQ(salvo[2], "1|460|1|CONTATO UM");
    ASSERT_EQ(salvo[3], "PAGA EM DIA");
    EXPECT_EQ(linhasDoCliente(emp3, 460), salvo);
    QStringList comAntigo = salvo;
    comAntigo[2] += ";1|460|3|CONTATO ANTIGO";
    EXPECT_EQ(linhasDoCliente(emp2, 460), comAntigo);  // an insert adds, deleting nothing
    EXPECT_EQ(FoCadastroCliFor->windowTitle(), "Cadastro de Clientes");

    // The contact is renamed in the company's data before the alteration, so the copies must carry
    // the new name.
    db::Database::at("Brixel").exec("UPDATE CttCliFo SET Nome = 'CONTATO NOVO' WHERE Cod_CliFor = 460");
    alteraNome(460, "NOME ALTERADO");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    const QStringList alterado = linhasDoCliente(emp1(), 460);
    ASSERT_EQ(alterado[0].section('|', 3, 3), "NOME ALTERADO");
    // After the alteration BETA matches exactly, so the stale sequence 3 contact is gone.
    EXPECT_EQ(linhasDoCliente(emp2, 460), alterado);
    EXPECT_EQ(linhasDoCliente(emp3, 460), alterado);
    // Only customer 460 exists in BETA.
    EXPECT_EQ(readRows(emp2, "SELECT COUNT(*) FROM Clifor"), QStringList{"1"});  // no other customer
}

TEST_F(CustomerCopyTest, ACompanyListWithOnlyTheCurrentCompanyCopiesNothing)
{
    // Company 02 is in the Empresa table and has a database but is never added to the offered
    // list, which keeps only company 01.
    const QString emp2 = install.companyFolder("Plexon\\Emp2");
    db::Database::at(emp2);
    insertRow(install.installDir(), "Empresa", {{"Codigo", 2}, {"Nome", "BETA"}, {"Diretorio", "Plexon\\Emp2"}});
    novoCliente(460);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(readRows(emp2, "SELECT COUNT(*) FROM Clifor"), QStringList{"0"});
    EXPECT_EQ(linhasDoCliente(emp1(), 460)[2], "1|460|1|CONTATO UM");
}

TEST_F(CustomerCopyTest, AFailingCompanyIsNamedKeptAsItWasAndEndsTheCopies)
{
    struct Caso {
        const char* caso;
        bool comBanco;      // the third company's folder and database exist
        bool jaTemCliente;  // the third company has a customer of that code
        QString motivo;
    };
    // The third company fails either because its folder is missing or because it already holds
    // code 460.
    const QList<Caso> casos{
        {"missing folder", false, false, "Pasta da empresa não encontrada: C:\\Plexon\\Emp3"},
        {"code taken", true, true, "Key violation."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString emp2 = empresa("02", "Plexon\\Emp2", "BETA");
        const QString emp3 = empresa("03", "Plexon\\Emp3", "GAMA", c.comBanco);
        const QString emp4 = empresa("04", "Plexon\\Emp4", "DELTA");
        if (c.jaTemCliente) {
            insertRow(emp3, "Clifor", {{"Filial", 1}, {"Cod_Clifor", 460}, {"NOME", "JA EXISTIA"}});
            observacao(emp3, 460, "OBSERVACAO ANTIGA");
        }
        // The second company before the failure gets its copy and the fourth after it gets none.
        novoCliente(460);
        EXPECT_EQ(mensagens, QStringList{"O cliente 460 não foi copiado para a empresa 03 - GAMA:\n" + c.motivo +
                                         "\nAs cópias seguintes não foram feitas."});
        EXPECT_EQ(linhasDoCliente(emp1(), 460)[0].section('|', 3, 3), "NOVO CLIENTE");  // saved all the same
        EXPECT_EQ(linhasDoCliente(emp2, 460), linhasDoCliente(emp1(), 460));
        EXPECT_EQ(readRows(emp4, "SELECT COUNT(*) FROM Clifor"), QStringList{"0"});
        if (c.jaTemCliente) {
            EXPECT_EQ(readRows(emp3, "SELECT NOME FROM Clifor"), QStringList{"JA EXISTIA"});
            // mid(1) skips the Clifor row: no Clifor2 row or contact was added and the old
            // observation remains.
            EXPECT_EQ(linhasDoCliente(emp3, 460).mid(1), (QStringList{"", "", "OBSERVACAO ANTIGA"}));
        } else {
            // A missing folder is not created by the copy attempt.
            EXPECT_FALSE(db::Database::hasDatabase(install.companyFolder("Plexon\\Emp3")));
        }
        FoCadastroCliFor->close();
        liberaExclusoes();
        mensagens.clear();
        // Back to company 01 only, so the next case can add companies 02 to 04 again.
        core::contexto().QtdEmpresas = 1;
        db::Database::at(install.installDir()).exec("DELETE FROM Empresa WHERE Codigo > 1");
        for (const QString& pasta : {emp1(), emp2, emp3, emp4})
            if (db::Database::hasDatabase(pasta)) apagaCliente(pasta, 460);
    }
}

TEST_F(CustomerCopyTest, InstallationsWithFixedFoldersCopyBranch1IntoThem)
{
    // With the register not shared, the fixed folders chosen by installation and store are the
    // targets.
    core::contexto().ClienteUnico = false;
    struct Caso {
        int instalacao;
        int loja;
        QStringList comCopia, semCopia;
        bool contatos;  // the contacts and observations go too
    };
    // At 123 store 1 copies into Varno00 and Varno02 but not Varno01; 65 at store 0 into Tolmo01;
    // 111 at store 1 into Tolmo00; 7 into Filial, the only one that also takes contacts and
    // observations.
    const QList<Caso> casos{
        {123, 1, {"Brixel\\Varno00", "Brixel\\Varno02"}, {"Brixel\\Varno01"}, false},
        {65, 0, {"Brixel\\Tolmo01"}, {"Brixel\\Tolmo00"}, false},
        {111, 1, {"Brixel\\Tolmo00"}, {"Brixel\\Tolmo01"}, false},
        {7, 1, {"Brixel\\Filial"}, {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.instalacao);
        core::contexto().NumeroClienteInstalacao = c.instalacao;
        core::contexto().LojaAtual = c.loja;
        // Every fixed folder, target or not, starts with a stale contact for code 460.
        for (const QString& d : c.comCopia + c.semCopia) {
            const QString pasta = pastaFixa(d);
            contato(pasta, 460, 3, "CONTATO ANTIGO");
        }
        novoCliente(460);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        alteraNome(460, "NOME ALTERADO");  // replaces the rows there
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        QStringList esperado = linhasDoCliente(emp1(), 460);
        ASSERT_EQ(esperado[0].section('|', 3, 3), "NOME ALTERADO");
        // Where contacts are not copied the stale contact stays and the observation text is empty.
        esperado[2] = c.contatos ? esperado[2] : "1|460|3|CONTATO ANTIGO";
        if (!c.contatos) esperado[3].clear();
        for (const QString& d : c.comCopia)
            EXPECT_EQ(linhasDoCliente(install.companyFolder(d), 460), esperado) << d.toStdString();
        for (const QString& d : c.semCopia)
            EXPECT_EQ(readRows(install.companyFolder(d), "SELECT COUNT(*) FROM Clifor"), QStringList{"0"})
                << d.toStdString();
        FoCadastroCliFor->close();
        liberaExclusoes();
        // Code 460 is removed from every folder of the case and from the company so the next case
        // can insert it again.
        for (const QString& d : c.comCopia + c.semCopia) apagaCliente(install.companyFolder(d), 460);
        apagaCliente(emp1(), 460);
    }
}

TEST_F(CustomerCopyTest, AMissingFixedFolderIsNamed)
{
    core::Contexto& c = core::contexto();
    c.ClienteUnico = false;
    c.NumeroClienteInstalacao = 123;
    c.LojaAtual = 2;
    // At 123 store 2 only Varno01 exists; Varno00 is tried first and fails, so Varno01 gets
    // nothing.
    const QString varno1 = pastaFixa("Brixel\\Varno01");
    novoCliente(460);
    EXPECT_EQ(mensagens,
              QStringList{"O cliente 460 não foi copiado para a pasta C:\\Brixel\\Varno00:\nPasta da "
                          "empresa não encontrada: C:\\Brixel\\Varno00\nAs cópias seguintes não foram feitas."});
    EXPECT_EQ(readRows(varno1, "SELECT COUNT(*) FROM Clifor"), QStringList{"0"});
}

TEST_F(CustomerCopyTest, Installation78CopiesBranch1IntoBranch3)
{
    core::Contexto& c = core::contexto();
    c.ClienteUnico = false;
    c.NumeroClienteInstalacao = 78;
    novoCliente(460);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    // Drops the first field, the branch, so the rows of branches 1 and 3 compare equal.
    const auto semFilial = [](QStringList linhas) {
        for (QString& l : linhas) l = l.section('|', 1);
        return linhas;
    };
    const QString campos = kCamposClifor + ", FANTASIA, CIDADE, CGC, Cod_Vend1, Ativo";
    const QString sql = "SELECT " + campos + " FROM Clifor WHERE Filial = ? AND Cod_Clifor = 460";
    ASSERT_EQ(readRows("Brixel", sql, {3}).size(), 1);
    EXPECT_EQ(semFilial(readRows("Brixel", sql, {3})), semFilial(readRows("Brixel", sql, {1})));
    // Only the Clifor row is copied to branch 3, not its Clifor2 row.
    EXPECT_EQ(readRows("Brixel", "SELECT COUNT(*) FROM Clifor2 WHERE Filial = 3"), QStringList{"0"});

    alteraNome(460, "NOME ALTERADO");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    // The alteration on branch 1 is copied to branch 3 again.
    EXPECT_EQ(semFilial(readRows("Brixel", sql, {3})), semFilial(readRows("Brixel", sql, {1})));
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Filial = 3"), QStringList{"NOME ALTERADO"});
    FoCadastroCliFor->close();
    liberaExclusoes();

    // Saved on branch 2: nothing reaches branch 3.
    c.FilialAtual = 2;
    // Customer 2 of branch 2 is altered; branch 3 still holds only code 460.
    alteraNome(2, "ZULEICA ALTERADA");
    EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Filial = 2"), QStringList{"ZULEICA ALTERADA"});
    EXPECT_EQ(readRows("Brixel", "SELECT Cod_Clifor FROM Clifor WHERE Filial = 3"), QStringList{"460"});
}

// At 172 the customer consulted is read from the head office's folder: nothing the register does
// while it is consulted writes there (nor in the company's folder), and the refusal is told once;
// given up, the same action writes.
TEST_F(CustomerCopyTest, Installation172ConsultedCustomerWritesNothingInTheHeadOffice)
{
    const QString matriz = registroNaMatriz172();
    abre();
    posiciona(5);
    // An action of the register's window that writes the customer through the register's table.
    auto* escreve = new QPushButton(FoCadastroCliFor);
    QObject::connect(escreve, &QPushButton::clicked, [] {
        try {
            db::Database::at(data::DMClifor->TClifor->databaseName())
                .exec("UPDATE Clifor SET NOME = 'ESCRITO' WHERE Cod_Clifor = 5");
        } catch (const db::DbError& e) {
            ui::error(e.message());
        }
    });
    filho<QPushButton>("BotaoConsultar")->click();
    ASSERT_EQ(FoCadastroCliFor->ModoDocumento, "C");
    mensagens.clear();
    QTest::mouseClick(escreve, Qt::LeftButton);
    // The write is refused with exactly one message and the head office keeps the name.
    EXPECT_EQ(mensagens, QStringList{db::kConsultRefusal});
    EXPECT_EQ(readRows(matriz, "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"BRUNO COSTA"});
    filho<QPushButton>("BotaoCancelar")->click();
    // After "Cancelar" leaves consult, the same click writes.
    QTest::mouseClick(escreve, Qt::LeftButton);
    EXPECT_EQ(readRows(matriz, "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"), QStringList{"ESCRITO"});
    FoCadastroCliFor->close();
}

TEST_F(CustomerCopyTest, Installation172CopiesFromTheHeadOfficeOnce)
{
    // The register lives in the head office; company 01 keeps a stale copy of customer 5 and
    // its own contacts.
    const QString matriz = registroNaMatriz172();
    const QString emp2 = empresa("02", "Plexon\\Emp2", "BETA");
    // A contact written in company 01 for customer 5 before the alteration.
    contato("Brixel", 5, 1, "CONTATO DA ALFA");
    // The alteration at 172 writes the head office once, with company 01's contact, and both
    // companies then equal it.
    alteraNome(5, "BRUNO ALTERADO");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    const QStringList naMatriz = linhasDoCliente(matriz, 5);
    ASSERT_EQ(naMatriz[0].section('|', 3, 3), "BRUNO ALTERADO");
    EXPECT_EQ(naMatriz[2], "1|5|1|CONTATO DA ALFA");
    // The head office still holds one customer after the alteration.
    EXPECT_EQ(readRows(matriz, "SELECT COUNT(*) FROM Clifor"), QStringList{"1"});
    EXPECT_EQ(linhasDoCliente(emp1(), 5), naMatriz);
    EXPECT_EQ(linhasDoCliente(emp2, 5), naMatriz);

    // A new customer saved in the head office reaches every company.
    novoCliente(460);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    const QStringList novo = linhasDoCliente(matriz, 460);
    ASSERT_EQ(novo[0].section('|', 3, 3), "NOVO CLIENTE");
    EXPECT_EQ(linhasDoCliente(emp1(), 460), novo);
    EXPECT_EQ(linhasDoCliente(emp2, 460), novo);

    // A new customer given up takes with it the contact written for it in the company, and its
    // reservation in the head office.
    inclui("461");
    ASSERT_EQ(estadoClifor(), db::DatasetState::Insert);
    // A contact written in the company for the pending insert; cancelling must remove it there,
    // and no trace of 461 may remain in the head office.
    contato("Brixel", 461, 1, "CONTATO PERDIDO");
    filho<QPushButton>("BotaoCancelar")->click();
    const QStringList nada{"", "", "", ""};
    EXPECT_EQ(linhasDoCliente(emp1(), 461), nada);
    EXPECT_EQ(linhasDoCliente(matriz, 461), nada);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(CustomerCopyTest, ACustomerHeldInAnotherCompanyKeepsItsRowsThere)
{
    const QString emp2 = empresa("02", "Plexon\\Emp2", "BETA");
    const QString emp3 = empresa("03", "Plexon\\Emp3", "GAMA");
    for (const QString& pasta : {emp2, emp3}) {
        insertRow(pasta, "Clifor", {{"Filial", 1}, {"Cod_Clifor", 5}, {"NOME", "BRUNO COSTA"}, {"ESTADO", "RS"}});
        insertRow(pasta, "Clifor2", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Sexo", "F"}});
        observacao(pasta, 5, "OBSERVACAO ANTIGA");
    }
    const QStringList antes = linhasDoCliente(emp2, 5);
    ASSERT_EQ(linhasDoCliente(emp3, 5), antes);
    // The customer itself held, or only its observations (the last table copied): either way
    // nothing of the company changes.
    for (const QString tabela : {"Clifor", "ObserCli"}) {
        SCOPED_TRACE(tabela.toStdString());
        // A helper process holds the named table's row of customer 5 in BETA; the test waits for
        // its "pronto" line before altering and closes its input afterwards to let it end with
        // code 0.
        QProcess outra;
        outra.start(QStringLiteral(CUSTOMER_WORKER_PATH), {"segura", emp2, "5", tabela});
        ASSERT_TRUE(outra.waitForReadyRead(30000)) << outra.readAllStandardError().toStdString();
        ASSERT_EQ(outra.readAllStandardOutput().trimmed(), "pronto");
        // The alteration still saves in the company, but the copy into BETA is refused and GAMA,
        // which comes after it, is not touched.
        alteraNome(5, "BRUNO " + tabela.toUpper());
        EXPECT_EQ(mensagens, QStringList{"O cliente 5 não foi copiado para a empresa 02 - BETA:\nExiste outro "
                                         "usuário alterando este registro\nAs cópias seguintes não foram feitas."});
        outra.closeWriteChannel();
        ASSERT_TRUE(outra.waitForFinished(30000));
        EXPECT_EQ(outra.exitCode(), 0);
        EXPECT_EQ(readRows("Brixel", "SELECT NOME FROM Clifor WHERE Cod_Clifor = 5"),
                  QStringList{"BRUNO " + tabela.toUpper()});
        EXPECT_EQ(linhasDoCliente(emp2, 5), antes);
        EXPECT_EQ(linhasDoCliente(emp3, 5), antes);
        // Cleared so the next table's case checks its own message.
        mensagens.clear();
    }
}

}  // namespace
}  // namespace plexon::test
