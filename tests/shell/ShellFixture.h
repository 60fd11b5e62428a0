#pragma once
// A temporary install with the start-up forms and the branch data module, dialogs answered
// by the test, the program's end recorded instead of leaving the event loop and the global
// state reset around each test.
#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "data/DMFilial.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/os/QtPrint.h"  // readable texts in failures
#include "platform/ui/Dialogs.h"
#include "shell/MenuEmpresa.h"
#include "shell/MenuFilial.h"
#include "shell/ProgramControl.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace plexon::test {

struct Empresa {
    int codigo;
    QString nome;
    QString diretorio;
    QVariant grupo = 1;
    QVariant loja = {};  // empty: the code
    bool criaPasta = true;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::setQuitAction([this] { ++encerramentos; });
        dialogs.answer = [this](const ui::MessageRequest& r) {
            return r.kind == ui::MsgKind::Confirmation ? respostaConfirmacao : ui::Ok;
        };
        dialogs.modal = [this](QDialog& d) {
            ++formsModais;
            if (d.objectName() == "MenuFilial") {
                d.show();
                if (aoMostrarFilial) aoMostrarFilial(static_cast<shell::TMenuFilial&>(d));
            }
            return int(QDialog::Rejected);
        };
        data::DMFilial = new data::TDMFilial;
        shell::foMenuEmpresa = new shell::TfoMenuEmpresa;
    }

    void TearDown() override
    {
        shell::quitProgram();  // the forms' release shows nothing more
        delete shell::MenuFilial;
        delete shell::foMenuEmpresa;
        delete data::DMFilial;
        data::DMFilial = nullptr;
        for (int id : ganchos) core::removeContextAction(id);
        shell::setQuitAction({});
    }

    static void insere(const QString& pasta, const QString& tabela, const QVariantMap& valores)
    {
        insertRow(pasta, tabela, valores);
    }

    void empresa(const Empresa& e)
    {
        insere(install.installDir(), "Empresa",
               {{"Codigo", e.codigo},
                {"Nome", e.nome},
                {"Diretorio", e.diretorio},
                {"Grupo", e.grupo},
                {"LOJA", e.loja.isValid() ? e.loja : QVariant(e.codigo)}});
        if (e.criaPasta) install.companyFolder(e.diretorio);
    }

    void filial(const QString& diretorio, int codigo, const QString& nome, QVariantMap outros = {})
    {
        outros.insert("Filial", codigo);
        outros.insert("NOME", nome);
        insere(install.companyFolder(diretorio), "Filial", outros);
    }

    // The company form shown; its show sequence has run.
    shell::TfoMenuEmpresa& mostraEmpresas()
    {
        shell::foMenuEmpresa->show();
        QCoreApplication::processEvents();
        return *shell::foMenuEmpresa;
    }

    // Show and the timer's turn.
    shell::TfoMenuEmpresa& iniciaEmpresas()
    {
        mostraEmpresas().Timer1Timer();
        return *shell::foMenuEmpresa;
    }

    void gancho(core::ContextEvent evento, std::function<void()> acao)
    {
        ganchos << core::onContextChange(evento, std::move(acao));
    }

    QStringList itensFilial() const
    {
        QStringList out;
        if (shell::MenuFilial)
            for (int i = 0; i < shell::MenuFilial->ComboBox1->count(); ++i)
                out << shell::MenuFilial->ComboBox1->itemText(i);
        return out;
    }

    QString nomeAtual() const { return shell::foMenuEmpresa->Table1->fieldByName("Nome").asString(); }

    // Closes the branch form and lets its release run.
    static void fechaFilial()
    {
        shell::MenuFilial->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    StateGuard state;
    TestInstall install;
    RecordedDialogs dialogs;
    QStringList& mensagens = dialogs.texts;
    QStringList& perguntas = dialogs.prompts;  // "title/prompt" of the input boxes
    QStringList& respostas = dialogs.inputs;   // typed in turn; none left cancels
    ui::Button respostaConfirmacao = ui::Yes;
    int formsModais = 0;
    int encerramentos = 0;
    std::function<void(shell::TMenuFilial&)> aoMostrarFilial;
    QList<int> ganchos;
};

}  // namespace plexon::test
