#pragma once
// Fixtures of the customer register's tests: a temporary install whose company folder has a
// dozen customers of branch 1 (and one of branch 2), the customer data module, every message
// box recorded and every modal form handed to the test.
#include "core/Contexto.h"
#include "customers/CadastroCliFor.h"
#include "data/DMClifor.h"
#include "data/DataTables.h"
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

namespace plexon::test {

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
    void SetUp() override
    {
        data::registerDataTables();
        foundation::registerParametrosEmpresaTable();
        db::aliases::set(QStringLiteral("Brixel"), install.companyFolder(QStringLiteral("Plexon\\Emp1")));
        core::contexto().FilialAtual = 1;
        core::contexto().DirEmpresa = QStringLiteral("C:\\Plexon\\Emp1");
        core::contexto().SistemaClifor = QStringLiteral("0");
        for (const Cliente& c : clientes()) cliente(1, c);
        cliente(2, {2, "ZULEICA DE OUTRA FILIAL", "Z", "CANOAS", "", 1, 0, true});
        data::DMClifor = new data::TDMClifor;
        showModalsTo(dialogos, modal);
    }
    void TearDown() override
    {
        if (customers::FoCadastroCliFor) customers::FoCadastroCliFor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete customers::FoCadastroCliFor;
        delete std::exchange(data::DMClifor, nullptr);
    }

    // Twelve customers of branch 1: codes, names, fantasy names, cities, CPF/CNPJ with their
    // kind, seller 1 and the active flag (one never set, one inactive).
    static QList<Cliente> clientes()
    {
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
        if (!c.ativo.isNull()) v.insert("Ativo", c.ativo);
        insertRow("Brixel", "Clifor", v);
    }
    void parametro(const QString& nome, bool valor) { insertCompanyParameter(++parametros_, nome, valor); }
    void senha(int operacao, const QString& conteudo) { insertFunctionPassword(operacao, conteudo); }

    customers::TFoCadastroCliFor& abre()
    {
        customers::AbreCadastroCliFor();
        return *customers::FoCadastroCliFor;
    }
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
        return t.active() && !t.isEmpty() ? t.value(QStringLiteral("Cod_Clifor")).toInt() : -1;
    }
    void escolheOrdem(int item) { filho<QComboBox>("ComboBox1")->setCurrentIndex(item); }
    void digita(const QString& texto) { filho<QLineEdit>("EdClifor")->setText(texto); }
    void posiciona(int codigo)
    {
        ASSERT_TRUE(data::DMClifor->TClifor->locate(QStringLiteral("Cod_Clifor"), codigo)) << codigo;
    }
    void liberaExclusoes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QVariant valor(const QString& sql, const QVariantList& parametros = {})
    {
        db::Query q(QStringLiteral("Brixel"), sql);
        for (const QVariant& p : parametros) q.addBindValue(p);
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0).value();
    }

    StateGuard estado;
    TestInstall install;
    RecordedDialogs dialogos;
    QStringList& mensagens = dialogos.texts;
    std::function<void(QDialog&)> modal;

private:
    int parametros_ = 0;
};

}  // namespace plexon::test
