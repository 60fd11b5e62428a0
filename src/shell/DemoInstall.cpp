#include "shell/DemoInstall.h"

#include "foundation/ParametrosEmpresa.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QVariantMap>

namespace plexon::shell {

namespace {

// Adds the rows to a table that is still empty.
void insere(const QString& pasta, const QString& tabela, const QList<QVariantMap>& linhas)
{
    db::Table t(pasta, tabela);
    t.open();
    if (t.recordCount() > 0) return;
    for (const QVariantMap& valores : linhas) {
        t.insert();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) t.setValue(it.key(), it.value());
        t.post();
    }
}

void insere(const QString& pasta, const QString& tabela, const QVariantMap& valores)
{
    insere(pasta, tabela, QList<QVariantMap>{valores});
}

QVariantMap cliente(int codigo, const QString& nome, const QString& bairro, const QString& fone, const QString& email)
{
    return {{"Filial", 1},
            {"Cod_Clifor", codigo},
            {"Sistema", QStringLiteral("0")},
            {"Tipo", 1},
            {"NOME", nome},
            {"CIDADE", QStringLiteral("CAMPINAS")},
            {"ESTADO", QStringLiteral("SP")},
            {"BAIRRO", bairro},
            {"TELEFONE1", fone},
            {"E_Mail", email}};
}

// A quote ("Orc") or service order ("Osv") entered `entrada` days ago; `previsao` days from
// today (negative: past), or no forecast date when null.
// A part (with its stock) or, in group "90", a service, priced on list 1.
QVariantMap produto(int codigo, const QString& nome, const QString& unidade, double preco, double estoque = 0,
                    const QString& grupo = QStringLiteral("10"), const QString& referencia = {})
{
    return {{"Filial", 1},         {"Cod_Reduz", codigo}, {"NOME1", nome},
            {"UNID_PAD", unidade}, {"LISTA1", preco},     {"QTD_FIS", estoque},
            {"QTD_EMP1", 0.0},     {"NIVEL1", grupo},     {"REFERENCIA", referencia}};
}

QVariantMap documento(const QString& tipo, int codigo, int cliente, int entrada, const QVariant& previsao,
                      const QString& situacao)
{
    const QDate hoje = os::Clock::today();
    QVariantMap d{{"Filial", 1},
                  {"Tipo", tipo},
                  {"Codigo", codigo},
                  {"Cod_Clifor", cliente},
                  {"DataEntrada", hoje.addDays(-entrada)},
                  {"HoraEntrada", QTime(8, 30)},
                  {"Situacao", situacao}};
    if (previsao.isValid()) {
        d.insert("DataPrevSai", hoje.addDays(previsao.toInt()));
        d.insert("HoraPrevSai", QTime(17, 0));
    }
    return d;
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
           {{"Filial", 1},
            {"FATMODNF", 0},
            {"NOME", QStringLiteral("EMPRESA DEMONSTRAÇÃO LTDA")},
            {"FIL_ENDERE", QStringLiteral("RUA DAS OFICINAS")},
            {"FIL_NUMERO", 100},
            {"FIL_BAIRRO", QStringLiteral("CENTRO")},
            {"FIL_CIDADE", QStringLiteral("CAMPINAS")},
            {"FIL_ESTADO", QStringLiteral("SP")},
            {"FIL_CEP", QStringLiteral("13010000")},
            {"FIL_FONE", QStringLiteral("1932310000")},
            {"CGC", QStringLiteral("11.222.333/0001-81")},
            {"Email", QStringLiteral("contato@demonstracao.com.br")},
            {"DATAPROCES", inicioDoAno},
            {"BLOQSLDNEG", QStringLiteral("N")},
            {"TermServ", false},
            {"Cod_Deposi", 1}});
    insere(pasta, QStringLiteral("Filial2"), {{"Filial", 1}});
    insere(pasta, QStringLiteral("Estoqcfg"),
           {{"Filial", 1}, {"Data", inicioDoAno}, {"CONTABIL", QStringLiteral("N")}});
    for (const char* tabela : {"Escricfg", "CRECFG", "FATURCFG"})
        insere(pasta, QLatin1String(tabela), {{"Filial", 1}, {"Data", inicioDoAno}});
    insere(pasta, QStringLiteral("PEDIDCFG"), {{"Filial", 1}, {"UltPedido", 0}});
    insere(pasta, QStringLiteral("CONTCFG"), {{"Filial", 1}});
    // Code ranges: customers, sellers, suppliers, carriers, banks and other creditors.
    insere(pasta, QStringLiteral("LIMITCOD"),
           {{"Filial", 1},
            {"Cod_IniCli", 1},
            {"Cod_FimCli", 49999},
            {"Cod_IniVen", 50000},
            {"Cod_FimVen", 50999},
            {"Cod_IniFor", 60000},
            {"Cod_FimFor", 79999},
            {"Cod_IniTra", 80000},
            {"Cod_FimTra", 80999},
            {"Cod_IniBan", 81000},
            {"Cod_FimBan", 81999},
            {"Cod_IniDiv", 82000},
            {"Cod_FimDiv", 89999}});

    // A few customers with open and closed documents, and the open-orders panel on at start.
    insere(pasta, QStringLiteral("Clifor"),
           {cliente(1, QStringLiteral("OFICINA SÃO JORGE LTDA"), QStringLiteral("CENTRO"), QStringLiteral("1932311111"),
                    QStringLiteral("compras@saojorge.com.br")),
            cliente(2, QStringLiteral("MARIA APARECIDA SILVA"), QStringLiteral("TAQUARAL"),
                    QStringLiteral("19991234567"), {}),
            cliente(3, QStringLiteral("TRANSPORTES RODOVALE"), QStringLiteral("JARDIM CHAPADÃO"),
                    QStringLiteral("1932422222"), QStringLiteral("frota@rodovale.com.br"))});
    insere(pasta, QStringLiteral("Estproma"),
           {produto(101, QStringLiteral("FILTRO DE OLEO"), QStringLiteral("UN"), 38.9, 25, QStringLiteral("10"),
                    QStringLiteral("FO-2210")),
            produto(102, QStringLiteral("CORREIA DENTADA"), QStringLiteral("UN"), 129.5, 6, QStringLiteral("10"),
                    QStringLiteral("CD-114")),
            produto(103, QStringLiteral("OLEO LUBRIFICANTE 1L"), QStringLiteral("LT"), 42.75, 40, QStringLiteral("10"),
                    QStringLiteral("OL-15W40")),
            produto(901, QStringLiteral("MAO DE OBRA MECANICA"), QStringLiteral("HR"), 120, 0, QStringLiteral("90")),
            produto(902, QStringLiteral("REVISAO PREVENTIVA"), QStringLiteral("SV"), 350, 0, QStringLiteral("90"))});
    insere(pasta, QStringLiteral("OrcaOfic"),
           {documento(QStringLiteral("Orc"), 1, 1, 2, 5, QStringLiteral("A")),
            documento(QStringLiteral("Osv"), 1, 2, 30, -20, QStringLiteral("A")),
            documento(QStringLiteral("Osv"), 2, 3, 4, {}, QStringLiteral("A")),
            documento(QStringLiteral("Osv"), 3, 1, 10, -3, QString()),
            documento(QStringLiteral("Orc"), 2, 3, 40, -30, QStringLiteral("E"))});
    foundation::registerParametrosEmpresaTable();
    insere(pasta, QStringLiteral("ParametrosEmpresa"),
           {{"Filial", 1},
            {"CodParametro", 1},
            {"NomeParametro", QStringLiteral("ExibeOsAbertoInicializacao")},
            {"DescParametro", QStringLiteral("ExibeOsAbertoInicializacao")},
            {"ValorBoolean", true}});

    // The company row last: a half-made install is created again at the next start.
    insere(instalacao, QStringLiteral("Empresa"),
           {{"Codigo", 1},
            {"Nome", QStringLiteral("EMPRESA DEMONSTRAÇÃO")},
            {"Diretorio", kDiretorioDemo},
            {"Grupo", 1},
            {"LOJA", 1},
            {"MULTIEMPRESAS", false},
            {"CLIENTEUNICO", false},
            {"PRODUTOUNICO", false}});
    return true;
}

}  // namespace plexon::shell
