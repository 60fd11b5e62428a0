// The copies of a saved customer into the other places that share the register: the other
// companies of the list (a register shared by the companies, and installation 172), the fixed
// sibling folders of installations 7, 123, 65 and 111, and branch 3 of installation 78. Each
// target is copied whole or not at all; the first that fails is named and ends the copies.
#include "core/Contexto.h"
#include "customers/CadastroCliFor.h"
#include "data/DMClifor.h"
#include "foundation/CopiaRegistrosEmpresa.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

namespace plexon::customers {

using core::contexto;
using foundation::RecordCopyResult;
using foundation::RecordCopyTable;
using foundation::RecordCopyTarget;

namespace {

// The customer's tables each copy takes, read where the register keeps them.
QList<RecordCopyTable> tabelasDaCopia(const TFoCadastroCliFor& f, bool comContatos)
{
    const data::TDMClifor& dm = *data::DMClifor;
    QList<RecordCopyTable> tabelas{{QStringLiteral("Clifor"), dm.TClifor->database().folder()},
                                   {QStringLiteral("Clifor2"), dm.TCliFor2->database().folder()}};
    if (comContatos)
        tabelas << RecordCopyTable{QStringLiteral("CttCliFo"), f.tbPess->database().folder()}
                << RecordCopyTable{QStringLiteral("ObserCli"), f.tbObsCli->database().folder()};
    return tabelas;
}

QVariantMap chaveDoCliente(int filial, int codigo)
{
    return {{QStringLiteral("Filial"), filial}, {QStringLiteral("Cod_Clifor"), codigo}};
}

// A fixed sibling folder below the alias drive.
RecordCopyTarget pastaFixa(const QString& diretorio, const QString& rotulo)
{
    const data::CompanyFolder pasta = data::driveFolder(diretorio);
    return {QStringLiteral("a pasta ") + pasta.windowsFolder, rotulo, pasta, {}};
}

// The numbered sibling folders "<prefixo>0", "<prefixo>1"... but the company's own.
QList<RecordCopyTarget> pastasNumeradas(const QString& prefixo, int quantas)
{
    QList<RecordCopyTarget> destinos;
    for (int n = 0; n < quantas; ++n)
        if (n != contexto().LojaAtual) destinos << pastaFixa(prefixo + QString::number(n), QString::number(n));
    return destinos;
}

}  // namespace

void TFoCadastroCliFor::CopiaCliforGravado(const QString& modo, int codigo)
{
    // The copies run in this order, and one that fails ends them.
    const core::Contexto& c = contexto();
    const int instalacao = c.NumeroClienteInstalacao;
    QList<RecordCopyTarget> pastas;
    if (instalacao == 7)
        pastas << pastaFixa(QStringLiteral("Brixel\\Filial"), QString());
    else if (instalacao == 123)
        pastas = pastasNumeradas(QStringLiteral("Brixel\\Varno0"), 3);
    else if (instalacao == 65 || instalacao == 111)
        pastas = pastasNumeradas(QStringLiteral("Brixel\\Tolmo0"), 2);
    if (!pastas.isEmpty() &&
        !copiaCliente(tabelasDaCopia(*this, instalacao == 7), pastas, chaveDoCliente(1, codigo), modo, codigo))
        return;
    if ((instalacao == 172 || c.ClienteUnico) && !ReplicaCliforEmpresas(modo, codigo)) return;
    if (instalacao == 78 && c.FilialAtual == 1) ReplicaCliforFilial3(modo, codigo);
}

bool TFoCadastroCliFor::ReplicaCliforEmpresas(const QString& modo, int codigo)
{
    // Every listed company but the one each table was saved in: at installation 172 the
    // customer and its personal data live in the head office and the contacts in the company.
    const core::Contexto& c = contexto();
    QList<RecordCopyTarget> empresas;
    QStringList pastas;
    for (int i = 0; i < std::min(c.QtdEmpresas, core::kMaxEmpresas); ++i) {
        const core::EmpresaDaTabela& e = c.TabelaEmpresas[i];
        const data::CompanyFolder pasta = data::companyFolder(e.Diretorio);
        if (pasta && pastas.contains(pasta.folder)) continue;
        pastas << pasta.folder;
        empresas << RecordCopyTarget{QStringLiteral("a empresa %1 - %2").arg(e.Codigo, e.Nome), e.Codigo, pasta, {}};
    }
    return copiaCliente(tabelasDaCopia(*this, true), empresas, chaveDoCliente(c.FilialAtual, codigo), modo, codigo);
}

bool TFoCadastroCliFor::ReplicaCliforFilial3(const QString& modo, int codigo)
{
    const core::Contexto& c = contexto();
    db::Database& banco = data::DMClifor->TClifor->database();
    const RecordCopyTarget filial3{
        QStringLiteral("a filial 3"), QString(), {banco.folder(), c.DirEmpresa, {}}, {{QStringLiteral("Filial"), 3}}};
    return copiaCliente({{QStringLiteral("Clifor"), banco.folder()}}, {filial3}, chaveDoCliente(c.FilialAtual, codigo),
                        modo, codigo);
}

bool TFoCadastroCliFor::copiaCliente(const QList<RecordCopyTable>& tabelas, const QList<RecordCopyTarget>& destinos,
                                     const QVariantMap& chave, const QString& modo, int codigo)
{
    const auto progresso = [this](const RecordCopyTarget& destino) {
        if (!destino.label.isEmpty()) setWindowTitle(QStringLiteral("Cadastro de Clientes ") + destino.label);
    };
    const QList<RecordCopyResult> resultados = foundation::copyRecord(
        tabelas, destinos, chave,
        modo == foundation::kAlterMode ? foundation::RecordCopyMode::Replace : foundation::RecordCopyMode::Insert,
        progresso);
    for (int i = 0; i < resultados.size(); ++i) {
        if (resultados[i].outcome != RecordCopyResult::Failed) continue;
        QString texto = QStringLiteral("O cliente %1 não foi copiado para %2:\n%3")
                            .arg(QString::number(codigo), destinos[i].name, resultados[i].message);
        if (i + 1 < resultados.size()) texto += QStringLiteral("\nAs cópias seguintes não foram feitas.");
        ui::error(texto);
        return false;
    }
    return true;
}

}  // namespace plexon::customers
