#pragma once
// Fixtures of the service module's tests: a temporary install with one company folder, branch 1
// current, the tables of the data model, every message box recorded and every modal form
// handed to the test.
#include "core/Contexto.h"
#include "data/DataTables.h"
#include "foundation/RegisterForm.h"
#include "foundation/TabelasAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "services/ServiceRegisterTables.h"
#include "support/RecordedDialogs.h"
#include "support/Rows.h"
#include "support/StateGuard.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace plexon::test {

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        localeAnterior_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        data::registerDataTables();
        pasta = install.companyFolder(QStringLiteral("Plexon\\Emp1"));
        db::aliases::set(QStringLiteral("Brixel"), pasta);
        core::contexto().FilialAtual = 1;
        core::contexto().DirEmpresa = QStringLiteral("C:\\Plexon\\Emp1");
        dialogos.modal = [this](QDialog& d) {
            d.setResult(QDialog::Rejected);
            d.show();
            if (modal) modal(d);
            const int resultado = d.result();
            if (d.isVisible()) d.reject();
            return resultado;
        };
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLocale::setDefault(localeAnterior_);
    }

    // Confirmation boxes answered Yes from now on.
    void confirmaTudo()
    {
        dialogos.answer = [](const ui::MessageRequest& m) {
            return (m.buttons & ui::Yes) ? ui::Yes : ui::Ok;
        };
    }
    // The function password of an operation, asked without a user.
    void senha(int operacao, const QString& conteudo)
    {
        db::Database::at(QStringLiteral("Brixel")).ensureTable(foundation::tabelaUsuarios());
        insertRow("Brixel", "Acesso",
                  {{"Codigo", operacao}, {"Descricao", "TESTE"}, {"Conteudo", conteudo}, {"Inf_Usuario", "N"}});
    }
    QStringList linhas(const QString& sql, const QVariantList& parametros = {})
    {
        return readRows(QStringLiteral("Brixel"), sql, parametros);
    }
    template <class T>
    static T* filho(QWidget* form, const char* nome)
    {
        T* w = form->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Moves a list's dataset to the first row whose field holds the value.
    static bool vaiPara(db::Dataset& lista, const QString& campo, const QVariant& valor)
    {
        for (lista.first(); !lista.eof(); lista.next())
            if (lista.value(campo) == valor) return true;
        return false;
    }
    // The list's row whose field holds the value, taken for altering by a click on "Alterar".
    static void altera(foundation::RegisterForm& form, db::Dataset& lista, const QString& campo, const QVariant& valor,
                       QPushButton* alterar)
    {
        ASSERT_TRUE(vaiPara(lista, campo, valor)) << valor.toString().toStdString();
        QTest::mouseClick(alterar, Qt::LeftButton);
        ASSERT_EQ(form.ModoDocumento, foundation::kAlterMode);
    }
    // A click on "Gravar" that ends the edit; "Cancelar" ends one it refused to save.
    void grava(foundation::RegisterForm& form, QPushButton* gravar, QPushButton* cancelar)
    {
        QTest::mouseClick(gravar, Qt::LeftButton);
        EXPECT_TRUE(form.ModoDocumento.isEmpty()) << mensagens.join('|').toStdString();
        if (!form.ModoDocumento.isEmpty()) QTest::mouseClick(cancelar, Qt::LeftButton);
    }
    static void clica(QWidget* form, const char* botao) { filho<QPushButton>(form, botao)->click(); }
    static void digita(QWidget* form, const char* caixa, const QString& texto)
    {
        filho<QLineEdit>(form, caixa)->setText(texto);
    }

    StateGuard estado;
    TestInstall install;
    QString pasta;
    RecordedDialogs dialogos;
    QStringList& mensagens = dialogos.texts;
    std::function<void(QDialog&)> modal;

private:
    QLocale localeAnterior_;
};

}  // namespace plexon::test
