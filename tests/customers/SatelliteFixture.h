#pragma once
// The register's fixture with what its satellite forms add: the e-mail and address rows of a
// customer, the action log of the day.
#include "RegisterFixture.h"

#include "foundation/TabelasAcesso.h"
#include "platform/os/Clock.h"

namespace plexon::test {

class SatelliteFixture : public RegisterFixture {
protected:
    void email(int ordem, const QString& tipo, const QString& endereco, int cliente = 5)
    {
        insertRow("Brixel", "Nfe_email_clientes",
                  {{"Filial", 1}, {"Cliente", cliente}, {"Ordem", ordem}, {"Tipo", tipo}, {"Email", endereco}});
    }
    void endereco(int codigo, const QString& rua, int cliente = 5)
    {
        insertRow("Brixel", "Endereco",
                  {{"Filial", 1}, {"Cod_Clifor", cliente}, {"Codigo", codigo}, {"Endereco", rua}, {"Cidade", "CANOAS"}});
    }
    QStringList logDoDia(const QString& janela)
    {
        const QString tabela = foundation::tabelaLogSistema(os::Clock::today()).name;
        if (!db::Database::at("Brixel").tableExists(tabela)) return {};
        return readRows("Brixel", "SELECT Acao, Log FROM " + tabela + " WHERE Janela = ?", {janela});
    }
    QString emailPrincipal(int codigo)
    {
        return valor("SELECT E_Mail FROM Clifor WHERE Filial = 1 AND Cod_Clifor = ?", {codigo}).toString();
    }
};

}  // namespace plexon::test
