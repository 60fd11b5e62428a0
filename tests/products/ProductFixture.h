#pragma once
// Fixtures of the product register's tests: a temporary install whose company folder has
// half a dozen products of branch 1 (two of them inactive) and one of branch 2, every message
// box recorded and every modal form handed to the test.
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "foundation/LogSistema.h"
#include "foundation/ParametrosEmpresa.h"
#include "platform/os/Clock.h"
#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "products/CadProduto.h"
#include "support/RecordedDialogs.h"
#include "support/RegisterSettings.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

// Texts read in a failure message.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace plexon::test {

struct Produto {
    int codigo;
    QString nome;
    QString referencia;
    QString marca;
    QVariant ncm;  // null: never set
    QString nivel1, nivel2, nivel3;
    QVariant situacao;  // null: never set
    QString formula;
};

class ProductFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::registerDataTables();
        foundation::registerParametrosEmpresaTable();
        db::aliases::set(QStringLiteral("Brixel"), install.companyFolder(QStringLiteral("Plexon\\Emp1")));
        core::contexto().FilialAtual = 1;
        core::contexto().DirEmpresa = QStringLiteral("C:\\Plexon\\Emp1");
        for (const Produto& p : produtos()) produto(1, p);
        produto(2, {101, "PRODUTO DE OUTRA FILIAL", "OF-1", "MANN", "84212300", "01", "010", "", "1", ""});
        insertRow("Brixel", "Estniv3", {{"Filial", 1}, {"Nivel3", "0001"}, {"Descric3", "PEÇAS LEVES"}});
        showModalsTo(dialogos, modal);
    }
    void TearDown() override
    {
        if (products::FoCadProduto) products::FoCadProduto->close();
        liberaExclusoes();
        delete products::FoCadProduto;
    }

    // Six products of branch 1: 104 inactive, 105 with no situation at all.
    static QList<Produto> produtos()
    {
        return {
            {101, "FILTRO DE OLEO", "FO-2210", "MANN", "84212300", "01", "010", "0001", "1", "ab12"},
            {102, "CORREIA DENTADA", "CD-114", "GATES", "", "01", "020", "", "1", "XY9"},
            {103, "OLEO LUBRIFICANTE", "O'BRIEN", "MOBIL", "27101932", "02", "010", "", "1", ""},
            {104, "LUVA DE PROTECAO", "LV-01", "VOLK", QVariant(), "01", "030", "", "0", ""},
            {105, "ÁGUA DESTILADA", "AG-1", "MANN", "28510000", "03", "010", "", QVariant(), ""},
            {110, "BOMBA DAGUA", "BD-7", "SCHULZ", "84137080", "01", "025", "", "1", ""},
        };
    }
    void produto(int filial, const Produto& p)
    {
        QVariantMap v{{"Filial", filial},     {"Cod_Reduz", p.codigo}, {"NOME1", p.nome},
                      {"REFERENCIA", p.referencia}, {"MARCA", p.marca}, {"Nivel1", p.nivel1},
                      {"Nivel2", p.nivel2},   {"Nivel3", p.nivel3},    {"Formula", p.formula},
                      {"UNID_PAD", "UN"},     {"QTD_FIS", 10.0},       {"QTD_EMP1", 2.5}};
        if (!p.ncm.isNull()) v.insert("CLAS_FISC", p.ncm);
        if (!p.situacao.isNull()) v.insert("SITUACAO", p.situacao);
        insertRow("Brixel", "Estproma", v);
    }
    void parametro(const QString& nome, bool valor)
    {
        insertCompanyParameter(++parametros_, nome, valor);
        foundation::FechaCacheParametros();
    }
    void senha(int operacao, const QString& conteudo) { insertFunctionPassword(operacao, conteudo); }

    // Opens the register from the menu's entry and lets its first paint run.
    products::TFoCadProduto& abre()
    {
        products::AbreCadProduto();
        QCoreApplication::processEvents();
        if (products::FoCadProduto) products::FoCadProduto->FormPaint();
        return *products::FoCadProduto;
    }
    template <class T>
    T* filho(const char* nome)
    {
        T* w = products::FoCadProduto->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // The product on which the list stands.
    int atual() const
    {
        db::Table& t = *products::FoCadProduto->TEstProma;
        return t.active() && !t.isEmpty() ? t.value(QStringLiteral("Cod_Reduz")).toInt() : -1;
    }
    // The codes the list shows, in its order.
    QList<int> listados()
    {
        QAbstractItemModel* m = filho<QTableView>("DbGrid_FoCadProduto")->model();
        QList<int> codigos;
        for (int r = 0; r < m->rowCount(); ++r) codigos << m->index(r, 1).data().toInt();
        return codigos;
    }
    QList<int> listadosEmOrdem()
    {
        QList<int> c = listados();
        std::sort(c.begin(), c.end());
        return c;
    }
    void escolheOrdem(int item) { filho<QComboBox>("ComboBox1")->setCurrentIndex(item); }
    void digita(const QString& texto) { filho<QLineEdit>("EdPesquisa")->setText(texto); }
    void liberaExclusoes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The enabled state of the bar's buttons, in the order of the state table, as "1"/"0".
    QString botoes()
    {
        QString s;
        for (const char* b : {"BotaoIncluir", "BotaoAlterar", "BotaoExcluir", "BotaoGravar", "BotaoCancelar",
                              "BotaoConsultar", "BotaoFechar", "BotaoImprimir"})
            s += filho<QPushButton>(b)->isEnabled() ? u'1' : u'0';
        return s;
    }

    QVariant valor(const QString& sql, const QVariantList& parametros = {})
    {
        const QStringList r = readRows("Brixel", sql, parametros);
        return r.isEmpty() ? QVariant() : QVariant(r.first());
    }
    // The action log's lines of today with this letter, as "letter|text".
    QStringList logAcoes(const QString& acao)
    {
        return readRows("Brixel", "SELECT Acao, Log FROM " + foundation::tabelaLogSistema(os::Clock::today()).name +
                                      " WHERE Acao = ? ORDER BY Log",
                        {acao});
    }
    // Fills what "Gravar" requires of the record shown.
    void preencheObrigatorios(const QString& nome)
    {
        filho<QLineEdit>("DbeUnid_Pad")->setText("UN");
        filho<QComboBox>("DbcSubst_Trib")->setCurrentIndex(1);
        filho<QLineEdit>("DbeConversao")->setText("1");
        filho<QLineEdit>("DbeSit_Tribut")->setText("0");
        filho<QComboBox>("DbcTipoItemSped")->setCurrentIndex(0);
        filho<QLineEdit>("DbeNome1")->setText(nome);
    }
    // "Incluir" with the code typed.
    void inclui(const QString& codigo)
    {
        dialogos.inputs = {codigo};
        filho<QPushButton>("BotaoIncluir")->click();
    }
    void clica(const char* botao) { filho<QPushButton>(botao)->click(); }

    StateGuard estado;
    TestInstall install;
    RecordedDialogs dialogos;
    QStringList& mensagens = dialogos.texts;
    std::function<void(QDialog&)> modal;

private:
    int parametros_ = 0;
};

}  // namespace plexon::test
