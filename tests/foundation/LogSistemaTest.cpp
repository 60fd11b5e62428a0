// The action log: monthly tables created on first use, the catalogue without repeats, texts
// cut to their sizes, and a failing write that the caller survives.
#include "AccessFixture.h"

#include "foundation/LogSistema.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/db/WriteTransaction.h"

using namespace plexon;
using foundation::GravaLogSistema;

namespace {

class LogSistemaTest : public test::AccessFixture {
protected:
    void SetUp() override
    {
        AccessFixture::SetUp();
        relogio.emplace(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }

    QStringList entradas(const QString& tabela = QStringLiteral("LogSys_03_2024"))
    {
        return linhas(tabela, "Filial, Data, Hora, Janela, Acao, Usuario, AutoInc, Tabela, Log", "AutoInc");
    }
    QStringList catalogo() { return linhas("LogSys_Tipos", "Tipo, Campo", "Tipo, Campo"); }

    std::optional<os::ScopedFixedClock> relogio;
};

TEST_F(LogSistemaTest, FirstEntryCreatesTheTables)
{
    EXPECT_FALSE(existe("LogSys_Tipos"));
    GravaLogSistema(3, "FoCadastroCliFor", "X", "JOAO", "Clifor", "Exclusão de Cliente: 12 |Motivo: duplicado");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
    EXPECT_EQ(entradas(), QStringList{"3|05/03/2024|14:07:09|FoCadastroCliFor|X|JOAO|1|Clifor|"
                                      "Exclusão de Cliente: 12 |Motivo: duplicado"});
    EXPECT_EQ(catalogo(), (QStringList{"A|Excluir", "J|FoCadastroCliFor", "T|Clifor"}));
}

TEST_F(LogSistemaTest, EmptyUserIsNenhum)
{
    GravaLogSistema(1, "foCadOrcamentos", "A", "", "", "");
    GravaLogSistema(1, "foCadOrcamentos", "A", "  ", "", "");
    const QStringList e = entradas();
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0], "1|05/03/2024|14:07:09|foCadOrcamentos|A|Nenhum|1||");
    EXPECT_EQ(e[1], "1|05/03/2024|14:07:09|foCadOrcamentos|A|Nenhum|2||");
    // The empty table name is catalogued once, as any name.
    EXPECT_EQ(catalogo(), (QStringList{"A|Acesso", "J|foCadOrcamentos", "T|"}));
}

TEST_F(LogSistemaTest, RepeatedNamesAddNoCatalogueRows)
{
    const QString janelaLonga = QString(70, QLatin1Char('J'));
    for (int i = 0; i < 3; ++i) {
        GravaLogSistema(1, "FoCadProduto", "E", "ANA", "Estproma", "Alteração");
        GravaLogSistema(1, janelaLonga, "E", "ANA", "Estproma", "Alteração");
    }
    GravaLogSistema(1, "FoCadProduto", "R", "ANA", "Estproma", "Relatório");
    EXPECT_EQ(entradas().size(), 7);
    EXPECT_EQ(catalogo(), (QStringList{"A|Editar", "A|Relatorio", "J|FoCadProduto",
                                       "J|" + QString(60, QLatin1Char('J')), "T|Estproma"}));
}

TEST_F(LogSistemaTest, TextsAreCutToTheirSizes)
{
    const QString log = QString(250, QLatin1Char('a')) + QString(50, QLatin1Char('b'));
    GravaLogSistema(1, QString(61, QLatin1Char('w')), "I", "USUARIO7", QString(31, QLatin1Char('t')), log);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
    db::Query q(QStringLiteral("Brixel"), QStringLiteral("SELECT Janela, Usuario, Tabela, Log FROM LogSys_03_2024"));
    q.open();
    EXPECT_EQ(q.value("Janela").toString(), QString(60, QLatin1Char('w')));
    EXPECT_EQ(q.value("Usuario").toString(), "USUARI");
    EXPECT_EQ(q.value("Tabela").toString(), QString(30, QLatin1Char('t')));
    EXPECT_EQ(q.value("Log").toString(), QString(250, QLatin1Char('a')));
}

TEST_F(LogSistemaTest, EachMonthHasItsTable)
{
    GravaLogSistema(1, "FoCadastroCliFor", "C", "ANA", "Clifor", "");
    os::Clock::setFixed(QDateTime(QDate(2024, 4, 1), QTime(0, 0, 1)));
    GravaLogSistema(1, "FoCadastroCliFor", "C", "ANA", "Clifor", "");
    os::Clock::setFixed(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
    GravaLogSistema(1, "FoCadastroCliFor", "C", "ANA", "Clifor", "");
    EXPECT_EQ(entradas().size(), 1);
    EXPECT_EQ(entradas("LogSys_04_2024"), QStringList{"1|01/04/2024|00:00:01|FoCadastroCliFor|C|ANA|1|Clifor|"});
    EXPECT_EQ(entradas("LogSys_12_2025"), QStringList{"1|31/12/2025|23:59:59|FoCadastroCliFor|C|ANA|1|Clifor|"});
    EXPECT_EQ(catalogo().size(), 3);
}

TEST_F(LogSistemaTest, UnknownLetterIsStoredWithoutDescription)
{
    GravaLogSistema(1, "foRelOS", "Z", "ANA", "", "");
    EXPECT_EQ(entradas(), QStringList{"1|05/03/2024|14:07:09|foRelOS|Z|ANA|1||"});
    // Its empty description is catalogued; the empty table name then finds that row.
    EXPECT_EQ(catalogo(), (QStringList{"A|", "J|foRelOS"}));
    EXPECT_EQ(foundation::DescricaoAcaoLog("S"), "Autentica Senha");
    EXPECT_EQ(foundation::DescricaoAcaoLog("L"), "Login");
    EXPECT_EQ(foundation::DescricaoAcaoLog("x"), "");
}

TEST_F(LogSistemaTest, FailingWriteIsShownAndTheCallerGoesOn)
{
    // A month table that no entry can fill: a required column the log does not know.
    db::TableDef quebrada = foundation::tabelaLogSistema(QDate(2024, 3, 1)).longInt("Terminal");
    quebrada.primaryKey << "Terminal";
    db::Database::at(QStringLiteral("Brixel")).ensureTable(quebrada);

    // The caller: logs a deletion, then deletes.
    db::Database::at(QStringLiteral("Brixel")).ensureTable(db::TableDef("Cadastro").longInt("Codigo").key({"Codigo"}));
    db::Query(QStringLiteral("Brixel"), QStringLiteral("INSERT INTO Cadastro (Codigo) VALUES (7)")).execSql();
    auto exclui = [] {
        GravaLogSistema(1, "FoCadastro", "X", "ANA", "Cadastro", "Exclusão: 7");
        db::Query(QStringLiteral("Brixel"), QStringLiteral("DELETE FROM Cadastro WHERE Codigo = 7")).execSql();
    };
    EXPECT_NO_THROW(exclui());

    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Erro ao gravar log de sistema : \n")) << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].endsWith("\n"));
    // The engine's text (a server reports names folded to lower case).
    EXPECT_TRUE(mensagens[0].contains("Terminal", Qt::CaseInsensitive));
    EXPECT_EQ(tipos[0], ui::MsgKind::Plain);
    EXPECT_TRUE(entradas().isEmpty());
    EXPECT_TRUE(linhas("Cadastro", "Codigo", "Codigo").isEmpty());

    // The next entry, once the table is sound, is written as usual.
    db::Database::at(QStringLiteral("Brixel")).dropTable(QStringLiteral("LogSys_03_2024"));
    mensagens.clear();
    GravaLogSistema(1, "FoCadastro", "X", "ANA", "Cadastro", "Exclusão: 8");
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(entradas().size(), 1);
}

// A line of its own (an access, a report) is written where nothing else may be (a record in
// "Consultar"), first month table and catalogue made as ever; a line inside a unit of work there
// goes with the unit, which is refused.
TEST_F(LogSistemaTest, ALineOfItsOwnIsWrittenWhileARecordIsConsultedAndOneInAUnitIsNot)
{
    db::Database& banco = db::Database::at(QStringLiteral("Brixel"));
    {
        const db::ReadOnlyScope consultando(db::ReadOnlyScope::always());
        EXPECT_TRUE(GravaLogSistema(1, "FoCadProduto", "R", "ANA", "Estproma", "Relatório"));
        EXPECT_THROW(db::WriteTransaction unidade(banco), db::DbError);
        EXPECT_THROW(foundation::GravaComLogSistema(
                         banco, [] {}, 1, "FoCadProduto", "E", "ANA", "Alteração"),
                     db::DbError);
    }
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
    EXPECT_EQ(entradas(), QStringList{"1|05/03/2024|14:07:09|FoCadProduto|R|ANA|1|Estproma|Relatório"});
    EXPECT_EQ(catalogo(), (QStringList{"A|Relatorio", "J|FoCadProduto", "T|Estproma"}));
}

}  // namespace
