#pragma once
// Fixtures of the stock consultations' tests: the product register's company (ProductFixture)
// with stock histories, two suppliers, invoices of product 101 and the previous month's balances
// written by the test, today fixed at 15/03/2026 and amounts shown in Portuguese.
#include "ProductFixture.h"

#include "foundation/Permissoes.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "support/ControlledPermissions.h"

#include <QLocale>

namespace plexon::test {

// One invoice item of product 101 with its header; what a test does not give is empty or 0.
struct ItemNota {
    int nota = 0;
    QDate data;
    double quantidade = 0;
    int historico = 1;  // the header's Est_Hist (its Param_Hist is the same number)
    QString tamanho{};
    int deposito = 1;
    double quantidade2 = 0;
    double vlrMedio = 0;
    double vlrCusto = 0;
    std::array<double, 3> bases{};  // BT_ICMS, BI_ICMS, BO_ICMS
    int cliente = 500;
    bool comNota = true;  // write the header
    QString ordem{};      // the header's OC_DOCLIE
    int numItem = 1;
    int produto = 101;
};

class StockFixture : public ProductFixture {
protected:
    void SetUp() override
    {
        ProductFixture::SetUp();
        localeAnterior_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        os::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        for (int h : {1, 2, 49, 50, 51, 60})
            insertRow("Brixel", "HISTEST", {{"Est_Hist", h}, {"DESCR_HIST", QStringLiteral("HIST %1").arg(h)}, {"Param_Hist", h}});
        insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 500}, {"Sistema", "1"}, {"NOME", "FORNECEDOR ALFA"}});
        insertRow("Brixel", "Clifor", {{"Filial", 1}, {"Cod_Clifor", 501}, {"Sistema", "1"}, {"NOME", "FORNECEDOR BETA"}});
    }
    void TearDown() override
    {
        os::Clock::reset();
        QLocale::setDefault(localeAnterior_);
        ProductFixture::TearDown();
    }

    void item(const ItemNota& i)
    {
        if (i.comNota && i.numItem == 1)
            insertRow("Brixel", "Notas",
                      {{"Filial", 1}, {"Num_Nota", i.nota}, {"Tipo_Nota", 1}, {"Cod_Clifor", i.cliente},
                       {"DT_ENTRADA", i.data}, {"Est_Hist", i.historico}, {"OC_DOCLIE", i.ordem}});
        insertRow("Brixel", "Notai",
                  {{"Filial", 1},
                   {"Num_Nota", i.nota},
                   {"Tipo_Nota", 1},
                   {"Cod_Clifor", i.cliente},
                   {"DT_ENTRADA", i.data},
                   {"Num_Item", i.numItem},
                   {"Cod_Reduz", i.produto},
                   {"ANO_MES", i.data.toString("yyyyMM")},
                   {"TAMANHO", i.tamanho},
                   {"Cod_Deposi", i.deposito},
                   {"QUANTIDADE", i.quantidade},
                   {"Quantidade2", i.quantidade2},
                   {"VLR_MEDIO", i.vlrMedio},
                   {"VLR_CUSTO", i.vlrCusto},
                   {"BT_ICMS", i.bases[0]},
                   {"BI_ICMS", i.bases[1]},
                   {"BO_ICMS", i.bases[2]}});
    }
    void saldo(const QString& anoMes, int deposito, double fisico, double medio, const QString& tamanho = {},
               double fisico2 = 0)
    {
        insertRow("Brixel", "SLDPR",
                  {{"Filial", 1}, {"Ano_Mes", anoMes}, {"Cod_Reduz", 101}, {"Tamanho", tamanho}, {"Cod_Deposi", deposito},
                   {"Fisico", fisico}, {"Fisico2", fisico2}, {"Medio", medio}});
    }

    static void executa(const QString& sql)
    {
        db::Database& banco = db::Database::at("Brixel");
        banco.ensureTablesOf(sql);
        banco.exec(sql);
    }

private:
    QLocale localeAnterior_;
};

}  // namespace plexon::test
