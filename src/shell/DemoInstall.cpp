#include "shell/DemoInstall.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"

#include <QDate>
#include <QVariantMap>

namespace plexon::shell {

namespace {

// Adds the row to a table that is still empty.
void insere(const QString& pasta, const QString& tabela, const QVariantMap& valores)
{
    db::Table t(pasta, tabela);
    t.open();
    if (t.recordCount() > 0) return;
    t.insert();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) t.setValue(it.key(), it.value());
    t.post();
}

}  // namespace

bool CriaInstalacaoDemo()
{
    const QString instalacao = os::Paths::installDir();
    {
        db::Table empresas(instalacao, QStringLiteral("Empresa"));
        empresas.open();
        if (empresas.recordCount() > 0) return false;
    }
    const QString pasta = os::Paths::localPath(os::Paths::aliasDrive() + kDiretorioDemo);
    if (!os::Paths::ensureDir(pasta)) throw db::DbError(QStringLiteral("Cannot create folder %1").arg(pasta));

    const QDate inicioDoAno(os::Clock::today().year(), 1, 1);
    insere(pasta, QStringLiteral("Filial"),
           {{"Filial", 1}, {"FATMODNF", 0}, {"NOME", QStringLiteral("EMPRESA DEMONSTRAÇÃO LTDA")},
            {"FIL_ENDERE", QStringLiteral("RUA DAS OFICINAS")}, {"FIL_NUMERO", 100},
            {"FIL_BAIRRO", QStringLiteral("CENTRO")}, {"FIL_CIDADE", QStringLiteral("CAMPINAS")},
            {"FIL_ESTADO", QStringLiteral("SP")}, {"FIL_CEP", QStringLiteral("13010000")},
            {"FIL_FONE", QStringLiteral("1932310000")}, {"CGC", QStringLiteral("11.222.333/0001-81")},
            {"Email", QStringLiteral("contato@demonstracao.com.br")}, {"DATAPROCES", inicioDoAno},
            {"BLOQSLDNEG", QStringLiteral("N")}, {"TermServ", false}, {"Cod_Deposi", 1}});
    insere(pasta, QStringLiteral("Filial2"), {{"Filial", 1}});
    insere(pasta, QStringLiteral("Estoqcfg"), {{"Filial", 1}, {"Data", inicioDoAno}, {"CONTABIL", QStringLiteral("N")}});
    for (const char* tabela : {"Escricfg", "CRECFG", "FATURCFG"})
        insere(pasta, QLatin1String(tabela), {{"Filial", 1}, {"Data", inicioDoAno}});
    insere(pasta, QStringLiteral("PEDIDCFG"), {{"Filial", 1}, {"UltPedido", 0}});
    insere(pasta, QStringLiteral("CONTCFG"), {{"Filial", 1}});
    // Code ranges: customers, sellers, suppliers, carriers, banks and other creditors.
    insere(pasta, QStringLiteral("LIMITCOD"),
           {{"Filial", 1},
            {"Cod_IniCli", 1}, {"Cod_FimCli", 49999},
            {"Cod_IniVen", 50000}, {"Cod_FimVen", 50999},
            {"Cod_IniFor", 60000}, {"Cod_FimFor", 79999},
            {"Cod_IniTra", 80000}, {"Cod_FimTra", 80999},
            {"Cod_IniBan", 81000}, {"Cod_FimBan", 81999},
            {"Cod_IniDiv", 82000}, {"Cod_FimDiv", 89999}});

    // The company row last: a half-made install is created again at the next start.
    insere(instalacao, QStringLiteral("Empresa"),
           {{"Codigo", 1}, {"Nome", QStringLiteral("EMPRESA DEMONSTRAÇÃO")}, {"Diretorio", kDiretorioDemo},
            {"Grupo", 1}, {"LOJA", 1}, {"MULTIEMPRESAS", false}, {"CLIENTEUNICO", false},
            {"PRODUTOUNICO", false}});
    return true;
}

}  // namespace plexon::shell
