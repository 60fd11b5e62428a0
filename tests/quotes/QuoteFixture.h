#pragma once
// Fixtures of the quote tests: a temporary install with a company folder behind the alias
// "Brixel", branch 1 accepted, every message box recorded and answered by the test, and small
// writers for the rows a test needs.
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "support/TestInstall.h"
#include "support/Workers.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Readable texts in the failure messages of the assertions.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace plexon::test {

#ifdef QUOTE_WORKER_PATH
// The quote worker program (QuoteWorker.cpp), once per argument list, all at once.
inline QList<QByteArray> rodaWorkers(const QList<QStringList>& argumentos)
{
    return runWorkers(QStringLiteral(QUOTE_WORKER_PATH), argumentos);
}
// `programas` quote workers with the same arguments.
inline QList<QByteArray> rodaWorkers(int programas, const QStringList& argumentos)
{
    return runWorkers(QStringLiteral(QUOTE_WORKER_PATH), programas, argumentos);
}
#endif

// The Brazilian locale for the numbers a test types, as long as it lives.
class LocaleBrasileiro {
public:
    LocaleBrasileiro() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    ~LocaleBrasileiro() { QLocale::setDefault(anterior_); }
    LocaleBrasileiro(const LocaleBrasileiro&) = delete;
    LocaleBrasileiro& operator=(const LocaleBrasileiro&) = delete;

private:
    QLocale anterior_;
};

class QuoteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::registerDataTables();
        db::aliases::set(QStringLiteral("Brixel"), install.companyFolder(QStringLiteral("Plexon\\Emp1")));
        core::contexto() = {};
        core::contexto().FilialAtual = 1;
        ui::setDialogHandler(manipulador());
    }
    // Records every message and answers it through `resposta`; shows modal forms to `modal`.
    ui::DialogHandler manipulador()
    {
        ui::DialogHandler h;
        h.message = [this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return resposta ? resposta(r) : ui::Button(r.buttons & ui::Yes ? ui::Yes : ui::Ok);
        };
        h.modal = [this](QDialog& d) {
            d.setResult(QDialog::Rejected);  // a dialog kept alive starts each show afresh, as exec() does
            d.show();
            if (modal) modal(d);
            const int resultado = d.result();
            if (d.isVisible()) d.reject();
            return resultado;
        };
        return h;
    }
    // A modal answer for the editors' dialogs: the function password gets `senha` (read when
    // the dialog shows), the document-type chooser the radio button `tipo` and its OK button
    // `botaoTipo`; any other dialog is rejected.
    static std::function<void(QDialog&)> respondeSenhaETipo(const QString* senha, const char* const* tipo,
                                                            const char* botaoTipo)
    {
        return [=](QDialog& d) {
            if (auto* edSenha = d.findChild<QLineEdit*>("EdSenha")) {
                edSenha->setText(*senha);
                d.findChild<QPushButton*>("btnOK")->click();
            } else if (auto* escolha = d.findChild<QRadioButton*>(*tipo)) {
                escolha->setChecked(true);
                d.findChild<QPushButton*>(botaoTipo)->click();
            } else {
                d.reject();
            }
        };
    }
    // An answer given as a real message box gives it: the box first takes the focus from the
    // window, so the control that has it loses it (a window focus change, no leaving).
    static ui::Button respondeComoCaixaReal(const ui::MessageRequest& r)
    {
        if (QWidget* foco = QApplication::focusWidget()) {
            QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(foco, &saida);
        }
        return ui::Button(r.buttons & ui::Yes ? ui::Yes : ui::Ok);
    }
    void TearDown() override { ui::setDialogHandler({}); }

    db::Database& banco() { return db::Database::at(QStringLiteral("Brixel")); }

    // A user's hands: a click, a tab of a page control, a box's text typed over.
    static void clica(QWidget* alvo) { QTest::mouseClick(alvo, Qt::LeftButton); }
    static void clicaAba(QTabWidget* paginas, QWidget* pagina)
    {
        QTabBar* abas = paginas->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(paginas->indexOf(pagina)).center());
        ASSERT_EQ(paginas->currentWidget(), pagina);
    }
    static void digita(QLineEdit* caixa, const QString& texto)
    {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
    }
    // The part or service `codigo` picked in the item picker opened by `botao`.
    void escolheNoSeletor(QWidget* botao, int codigo, bool servico = false)
    {
        const auto anterior = modal;
        modal = [codigo, servico](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(servico ? "EdCodServ" : "EdCodPec"), QString::number(codigo));
            QTest::mouseClick(d.findChild<QPushButton*>(servico ? "BtOkServ" : "BtOkPec"), Qt::LeftButton);
        };
        clica(botao);
        modal = anterior;
        QApplication::processEvents();
        QApplication::setActiveWindow(botao->window());  // back from the picker's window
    }

    // Appends a row to a table of the company folder.
    void insere(const QString& tabela, const QVariantMap& valores)
    {
        db::Table t(QStringLiteral("Brixel"), tabela);
        t.open();
        t.insert();
        for (auto it = valores.begin(); it != valores.end(); ++it) t.setValue(it.key(), it.value());
        t.post();
    }

    // A receivable of branch 1, system "0": its customer, number, entry date and value.
    void duplicata(int codClifor, const QString& numero, const QDate& entrada, double valor)
    {
        insere("Duplicat", {{"Filial", 1},
                            {"SISTEMA", "0"},
                            {"Cod_Clifor", codClifor},
                            {"DUPLICATA", numero},
                            {"DATA_ENT", entrada},
                            {"VALOR", valor}});
    }

    // The first column of the first row of a query with bound values.
    QVariant valor(const QString& sql, const QVariantList& parametros = {})
    {
        db::Query q(QStringLiteral("Brixel"), sql);
        for (const QVariant& p : parametros) q.addBindValue(p);
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0).value();
    }
    int conta(const QString& sql, const QVariantList& parametros = {}) { return valor(sql, parametros).toInt(); }
    // Runs a statement with bound values on the company folder.
    void executa(const QString& sql, const QVariantList& parametros = {})
    {
        db::Query q(QStringLiteral("Brixel"), sql);
        for (const QVariant& p : parametros) q.addBindValue(p);
        q.execSql();
    }

#ifdef QUOTE_WORKER_PATH
    // Runs `programas` workers (QuoteWorker.cpp) at once on the company folder, each with
    // `comando <folder> <argumentos...>`, and returns the lines they printed; each must end well.
    QList<QByteArray> rodaWorkers(int programas, const QString& comando, const QStringList& argumentos)
    {
        banco();  // the folder exists before the programs start
        QList<QByteArray> linhas;
        const QStringList todos = QStringList{comando, db::aliases::resolve(QStringLiteral("Brixel"))} + argumentos;
        for (const QByteArray& saida : rodaWorkers(programas, todos))
            for (const QByteArray& linha : saida.split('\n'))
                if (!linha.isEmpty()) linhas << linha;
        return linhas;
    }
    // The same with the whole argument list given; the output of each program whole.
    QList<QByteArray> rodaWorkers(int programas, const QStringList& argumentos)
    {
        return test::rodaWorkers(programas, argumentos);
    }
#endif

    TestInstall install;
    QStringList mensagens;
    std::function<ui::Button(const ui::MessageRequest&)> resposta;
    std::function<void(QDialog&)> modal;
};

}  // namespace plexon::test
