#include "quotes/LevelRowSave.h"

#include "platform/db/Table.h"
#include "platform/db/WriteTransaction.h"
#include "quotes/TechnicalSheet.h"

#include <QVector>

namespace plexon::quotes {

using core::Currency;

namespace {

// A record as it stood before a unit of work, put back when the work is rolled back: a post
// that went through inside it is undone on disk, so the record goes back into its insert or
// edit state with the values it had.
class RecordSnapshot {
public:
    explicit RecordSnapshot(db::Dataset& d) : d_(d), estado_(d.state())
    {
        for (int i = 0; i < d.fieldCount(); ++i)
            if (!d.field(i).isCalculated()) valores_.append({d.field(i).name(), d.field(i).value()});
    }
    void restaura()
    {
        if (d_.state() == db::DatasetState::Browse) {
            d_.refresh();
            if (estado_ == db::DatasetState::Insert)
                d_.append();
            else if (estado_ == db::DatasetState::Edit)
                d_.edit();
        }
        if (d_.state() == db::DatasetState::Browse) return;
        for (const auto& [campo, valor] : valores_) d_.setValue(campo, valor);
    }

private:
    db::Dataset& d_;
    db::DatasetState estado_;
    QList<std::pair<QString, QVariant>> valores_;
};

DocumentKey documentoDe(db::Table& cabecalho)
{
    return {cabecalho.value(QStringLiteral("Filial")).toInt(), cabecalho.value(QStringLiteral("Tipo")).toString(),
            cabecalho.value(QStringLiteral("Codigo")).toInt()};
}

int inteiroNivel(db::Table& t, const char* campo)
{
    return t.value(QLatin1String(campo)).toInt();
}

// New level and item numbers, read inside the write transaction: no other workstation can
// write between the read and the post.
void renumera(db::Table& itens, const DocumentKey& doc, const QString& modoItem)
{
    const int nivel1 = inteiroNivel(itens, "Nivel1");
    const int nivel2 = inteiroNivel(itens, "Nivel2");
    db::Database& banco = itens.database();
    if (modoItem == kModoNovoGrupo)
        itens.setValue(QStringLiteral("Nivel1"), ultimoNivel1(banco, doc) + 1);
    else if (modoItem == kModoNovoSubgrupo)
        itens.setValue(QStringLiteral("Nivel2"), ultimoNivel2(banco, doc, nivel1) + 1);
    else if (modoItem == kModoNovoItem)
        itens.setValue(QStringLiteral("Nivel3"), ultimoNivel3(banco, doc, nivel1, nivel2) + 1);
    itens.setValue(QStringLiteral("Item"), ProximoItem(banco, doc));
}

Currency valorCabecalho(db::Table& cabecalho, const char* campo)
{
    return Currency::fromDouble(cabecalho.value(QLatin1String(campo)).toDouble());
}

// Prices the group and subgroup rows by the header's discounts as they stand, puts their total in
// the header and posts it, inside the caller's transaction. A row's save or deletion keeps the
// header in edit, held (a document being included stays provisional until its own "Gravar"); the
// header's own "Gravar" saves it.
enum class PostagemCabecalho { Gravar, ManterEmEdicao };
TotaisNiveis precificaCabecalho(db::Table& cabecalho, PostagemCabecalho postagem)
{
    const TotaisNiveis t =
        EspalhaDescontoCabecalho(cabecalho.database(), documentoDe(cabecalho), valorCabecalho(cabecalho, "ValDesc"),
                                 valorCabecalho(cabecalho, "PerDesc"));
    cabecalho.setValue(QStringLiteral("ValorTotal"), t.total().toDouble());
    if (postagem == PostagemCabecalho::Gravar) {
        const db::Table::RecordSave gravar(cabecalho);
        cabecalho.post();
    } else {
        cabecalho.postHeld();
    }
    return t;
}

// A refusal that ends a unit of work: nothing of it is written, and its message is the user's.
struct Recusa {
    QString mensagem;
};

// Runs the unit of work on both records; on failure both go back to where they were.
template <typename Trabalho>
auto emUmaTransacao(db::Table& itens, db::Table& cabecalho, Trabalho trabalho)
{
    RecordSnapshot linha(itens), cab(cabecalho);
    try {
        db::WriteTransaction transacao(cabecalho.database());
        auto resultado = trabalho();
        transacao.commit();
        return resultado;
    } catch (...) {
        linha.restaura();
        cab.restaura();
        throw;
    }
}

}  // namespace

GravacaoLinha gravaLinhaNivel(db::Table& itens, db::Table& cabecalho, const std::optional<ItemGuardado>& anterior,
                              const QString& modoItem, int instalacao)
{
    const DocumentKey doc = documentoDe(cabecalho);
    db::Database& banco = itens.database();
    GravacaoLinha r;
    r.recusa = recusaPorFicha(banco, instalacao, modoItem, doc.filial, inteiroNivel(itens, "Cod_Reduz"),
                              itens.value(QStringLiteral("ComplFicha")).toString());
    if (!r.recusa.isEmpty()) return r;
    r.totais = emUmaTransacao(itens, cabecalho, [&] {
        if (itens.state() == db::DatasetState::Insert) renumera(itens, doc, modoItem);
        DocumentItems(banco, doc).grava(itens, anterior, VerificacaoSaldo::Nenhuma);
        const QString tipoItem = itens.value(QStringLiteral("TipoItem")).toString();
        r.tipoItem = tipoItem;
        r.item = inteiroNivel(itens, "Item");
        if (inteiroNivel(itens, "Nivel2") == 0 && inteiroNivel(itens, "Nivel3") == 0 && tipoItem == kTipoItemPeca &&
            instalacao != kInstalacaoSemExpansao)
            ExpandeFichaTecnica(banco, doc,
                                {inteiroNivel(itens, "Nivel1"), tipoItem, inteiroNivel(itens, "Cod_Reduz"),
                                 itens.value(QStringLiteral("ComplFicha")).toString(),
                                 Currency::fromDouble(itens.value(QStringLiteral("Quantidade")).toDouble())},
                                modoItem == kModoAlteraLinha);
        return precificaCabecalho(cabecalho, PostagemCabecalho::ManterEmEdicao);
    });
    return r;
}

TotaisNiveis gravaCabecalhoNiveis(db::Table& cabecalho)
{
    return precificaCabecalho(cabecalho, PostagemCabecalho::Gravar);
}

QString excluiLinhaNivel(db::Table& itens, db::Table& cabecalho)
{
    const DocumentKey doc = documentoDe(cabecalho);
    try {
        emUmaTransacao(itens, cabecalho, [&] {
            const QString tipoItem = itens.value(QStringLiteral("TipoItem")).toString();
            if (inteiroNivel(itens, "Nivel2") == 0 && inteiroNivel(itens, "Nivel3") == 0 && tipoItem == kTipoItemPeca)
                RemoveLinhasFicha(itens.database(), doc, inteiroNivel(itens, "Nivel1"), tipoItem);
            DocumentItems(itens.database(), doc).exclui(itens);
            // The rows left must still hold the header's discount before they are priced by it.
            if (const std::optional<RecusaItem> recusa = RecusaDescontoCabecalho(
                    itens.database(), doc, valorCabecalho(cabecalho, "ValDesc"), valorCabecalho(cabecalho, "PerDesc")))
                throw Recusa{recusa->mensagem};
            return precificaCabecalho(cabecalho, PostagemCabecalho::ManterEmEdicao);
        });
    } catch (const Recusa& r) {
        return r.mensagem;
    }
    return {};
}

}  // namespace plexon::quotes
