/*
 * Holds the datasets of the customer registry: the Clifor master with its detail table and
 * queries, the lookups and the eight plan level queries, all on the kBrixel alias. AbreTabelas
 * sets the branch filters and parameters and opens everything, and FechaTabelas closes it. When
 * RegistraAlteracaoClifor is set, posting an altered customer goes through CliforTable::doPost,
 * which calls escreveLog to write the change-log row in the same transaction. TCliforAfterPost
 * then clears the flag and shows any failure that doPost kept in falhaLog_. Moving through the
 * master marks the children and seller queries to be read again.
 */
#include "data/DMClifor.h"

#include "data/CustomerChangeLog.h"
#include "data/UnitOfWorkTable.h"
#include "platform/db/Errors.h"
#include "platform/db/WriteTransaction.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"

namespace plexon::data {

namespace {

const QString kBrixel = db::aliases::kBrixel;

// The customer master: an armed post of an altered customer writes its change-log row in the
// same transaction. When the log row cannot be written, the customer is posted alone and the
// failure is left for the after-post handler to show; inside a caller's unit of work, which
// cannot be half kept, the failure fails the post instead.
class CliforTable : public UnitOfWorkTable {
public:
    // falha refers to the module's falhaLog_, which doPost fills and TCliforAfterPost empties;
    // registra_ is the module's escreveLog.
    CliforTable(TDMClifor& dm, std::function<void(const db::Row&)> registra, QString& falha)
        : UnitOfWorkTable(kBrixel, QStringLiteral("Clifor"), &dm),
          dm_(dm),
          registra_(std::move(registra)),
          falha_(falha)
    {
    }

protected:
    db::Row doPost(bool inserting, const db::Row& before, const db::Row& after, const QVector<bool>& changed) override
    {
        // A new customer has no previous values of its own: nothing to compare it with.
        if (inserting || !dm_.RegistraAlteracaoClifor) return db::Table::doPost(inserting, before, after, changed);
        // Read before this post's own write unit opens, so it tells whether a caller's unit of
        // work was already open.
        const bool unidadeExterna = database().inTransaction();
        QString erro;
        {
            db::WriteTransaction unidade(database());
            try {
                // Runs before the post, because escreveLog compares `before` with the values the
                // record holds at this point.
                registra_(before);
            } catch (const db::DbError& e) {
                erro = e.message();
            } catch (const std::exception& e) {
                erro = QString::fromUtf8(e.what());
            }
            if (erro.isNull()) {
                db::Row gravado = db::Table::doPost(inserting, before, after, changed);
                // Committed only when the log write and the post have both succeeded.
                unidade.commit();
                return gravado;
            }
        }
        const QString texto = kFalhaLogAlteraClifor + QStringLiteral("\n\n") + erro;
        // Inside a caller's unit, the error fails the post, so the caller's whole unit fails with
        // it.
        if (unidadeExterna) throw db::DbError(texto);
        // This post's unit ended uncommitted at the closing brace above, so the customer is posted
        // on its own.
        db::Row gravado = db::Table::doPost(inserting, before, after, changed);
        // Kept only after the post succeeded; a failing post throws before this line and leaves no
        // message for the after-post handler.
        falha_ = texto;
        return gravado;
    }

private:
    TDMClifor& dm_;
    std::function<void(const db::Row&)> registra_;
    QString& falha_;
};

bool dataVazia(db::Dataset& ds, const char* campo)
{
    // True when the field holds no valid date, as with an empty one.
    return !ds.fieldByName(QLatin1String(campo)).asDate().isValid();
}

}  // namespace

QString CalcCep(const QString& coCep, const QString& inFaixa)
{
    // Up to three characters are padded with zeros, so "95000" and "7" give "95000-007". An empty
    // InFaixa, or one longer than three, leaves the part after the hyphen empty, so "95000" and
    // "1234" give "95000-".
    const QString sufixo = inFaixa.isEmpty() || inFaixa.size() > 3 ? QString() : inFaixa.rightJustified(3, u'0');
    return coCep + QLatin1Char('-') + sufixo;
}

TDMClifor::TDMClifor(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMClifor"));
    auto* clifor = new CliforTable(
        *this, [this](const db::Row& antes) { escreveLog(antes); }, falhaLog_);
    clifor->setObjectName(QStringLiteral("TClifor"));
    clifor->setIndexName(QStringLiteral("Nome do Cliente/Fornecedo"));
    clifor->addCalculatedField(calculatedField(QStringLiteral("NomeConc"), db::FieldType::Text, 30));
    // Copies DESC_CONC of the current row's rating into NomeConc. Nothing is written when
    // TConceito is closed or when no rating matches.
    clifor->onCalcFields = [this](db::Dataset& ds) {
        if (!TConceito->active()) return;
        db::Statement& st =
            TConceito->database().prepare(QStringLiteral("SELECT DESC_CONC FROM Conceito WHERE Cod_Conc = ?"));
        st.bind(1, ds.value(QStringLiteral("Cod_Conc")));
        if (st.step()) ds.setValue(QStringLiteral("NomeConc"), st.value(0));
        st.reset();
    };
    clifor->afterPost = [this](db::Dataset& ds) { TCliforAfterPost(ds); };
    TClifor = clifor;

    TCliFor2 = tabela("TCliFor2", QStringLiteral("CLIFOR2"));
    // Shows only the CLIFOR2 row of the current customer, matched on Filial and Cod_Clifor.
    TCliFor2->setMasterSource(TClifor, QStringLiteral("Filial;Cod_Clifor"), QStringLiteral("Filial;Cod_Clifor"));
    QFilhos = consulta(
        "QFilhos", {QStringLiteral("Select *"), QStringLiteral("From Filhos"), QStringLiteral("Where Filial = :Filial"),
                    QStringLiteral("      and Cod_Clifor = :Cod_Clifor")});
    // Binds the current customer's key. With the master closed or empty, both values are bound
    // null, and since comparisons with NULL never match, the query returns no children.
    QFilhos->beforeOpen = [this](db::Dataset&) {
        const bool ha = TClifor->active() && !TClifor->isEmpty();
        QFilhos->bindValue(QStringLiteral("Filial"), ha ? TClifor->value(QStringLiteral("Filial")) : QVariant());
        QFilhos->bindValue(QStringLiteral("Cod_Clifor"),
                           ha ? TClifor->value(QStringLiteral("Cod_Clifor")) : QVariant());
    };
    TFilhos = tabela("TFilhos", QStringLiteral("FILHOS"));
    // TFilhos follows the current QFilhos row on all three key fields, so it holds the full record
    // of one child.
    TFilhos->setMasterSource(QFilhos, QStringLiteral("Filial;Cod_Clifor;Numero"),
                             QStringLiteral("Filial;Cod_Clifor;Numero"));
    TFilhos->beforePost = [this](db::Dataset& ds) { TFilhosBeforePost(ds); };
    // The change-log rows of the current customer.
    tSped_AlteraClifor = tabela("tSped_AlteraClifor", QStringLiteral("Sped_AlteraClifor"));
    tSped_AlteraClifor->setMasterSource(TClifor, QStringLiteral("Filial;Cod_Clifor"),
                                        QStringLiteral("Filial;Cod_Clifor"));

    TConceito = tabela("TConceito", QStringLiteral("Conceito"));
    TLimitCod = tabela("TLimitCod", QStringLiteral("Limitcod"));
    TVendedor = tabela("TVendedor", QStringLiteral("Vendedor"));
    TRegiao = tabela("TRegiao", QStringLiteral("Regiao"));
    TBanco = tabela("TBanco", QStringLiteral("Banco"));
    TTranspor = tabela("TTranspor", QStringLiteral("Transpor"));
    TVencto = tabela("TVencto", QStringLiteral("Vencto"));
    TCadCon = tabela("TCadCon", QStringLiteral("Contas"));
    TPraca = tabela("TPraca", QStringLiteral("Praca"), QStringLiteral("Nome"));
    TPaises = tabela("TPaises", QStringLiteral("PAISES"), QStringLiteral("ID_NOME"));
    tbMunic = tabela("tbMunic", QStringLiteral("MUNIC"));
    tbMunic->addCalculatedField(calculatedField(QStringLiteral("CalcCep"), db::FieldType::Text, 10));
    tbMunic->onCalcFields = [this](db::Dataset& ds) { tbMunicCalcFields(ds); };
    Tclprvend = tabela("Tclprvend", QStringLiteral("CLPRVEND"));

    // Columns named one by one: the joined tables share `Filial`, `Nivel2` and `Cod_Vende`. A row
    // whose group or seller is not registered is listed with an empty name, so that it can be
    // corrected or deleted.
    QClprvend =
        consulta("QClprvend",
                 {QStringLiteral("Select Clprvend.Filial, Clprvend.Cod_Clifor, Clprvend.Nivel2, Clprvend.Cod_Vende,"),
                  QStringLiteral("       COALESCE(Estniv2.Descric2, '') AS Descric2,"),
                  QStringLiteral("       COALESCE(Vendedor.Nome_Vende, '') AS NOME_VENDE"),
                  QStringLiteral("From Clprvend"),
                  QStringLiteral("Left Join Estniv2 On Estniv2.Filial = Clprvend.Filial"),
                  QStringLiteral("     and Estniv2.Nivel2 = Clprvend.Nivel2"),
                  QStringLiteral("Left Join Vendedor On Vendedor.Filial = Clprvend.Filial"),
                  QStringLiteral("     and Vendedor.Cod_Vende = Clprvend.Cod_Vende"),
                  QStringLiteral("Where Clprvend.Filial = :CodFil"), QStringLiteral("     and Clprvend.Cod_Clifor = :CodCli"),
                  QStringLiteral("Order By Clprvend.Nivel2, COALESCE(Vendedor.Nome_Vende, ''), Clprvend.Cod_Vende")});
    // Bound the same way as QFilhos, with null parameters when there is no current customer.
    QClprvend->beforeOpen = [this](db::Dataset&) {
        const bool ha = TClifor->active() && !TClifor->isEmpty();
        QClprvend->bindValue(QStringLiteral("CodFil"), ha ? TClifor->value(QStringLiteral("Filial")) : QVariant());
        QClprvend->bindValue(QStringLiteral("CodCli"), ha ? TClifor->value(QStringLiteral("Cod_Clifor")) : QVariant());
    };
    QNivel2 = consulta("QNivel2", {QStringLiteral("Select *"), QStringLiteral("From Estniv2"),
                                   QStringLiteral("Where Filial = :CodFil"), QStringLiteral("Order By Descric2")});
    QVende = consulta("QVende", {QStringLiteral("Select *"), QStringLiteral("From Vendedor"),
                                 QStringLiteral("Where Filial = :CodFil"), QStringLiteral("     and Cod_Vende < 100"),
                                 QStringLiteral("Order By Nome_Vende")});

    // Builds the query of one plan level: nivel("Query5", 4) selects Nivel4 and Descric4 from
    // Conniv4. Query7 is not a level query, so level 6 goes to Query8 and levels 7 and 8 go to
    // Query9 and Query10.
    auto nivel = [this](const char* nome, int n) {
        return consulta(nome,
                        {QStringLiteral("Select Nivel%1,Descric%1").arg(n), QStringLiteral("From Conniv%1").arg(n),
                         QStringLiteral("where Filial = :Filial"), QStringLiteral("Order By Descric%1").arg(n)});
    };
    Query2 = nivel("Query2", 1);
    Query3 = nivel("Query3", 2);
    Query4 = nivel("Query4", 3);
    Query5 = nivel("Query5", 4);
    Query6 = nivel("Query6", 5);
    Query8 = nivel("Query8", 6);
    Query9 = nivel("Query9", 7);
    Query10 = nivel("Query10", 8);
    // Query1 starts with no statement text.
    Query1 = consulta("Query1", {});
    // Sets Ativo to true on every customer whose Ativo is null, in all branches, since the
    // statement has no Filial condition. The parameter is bound once, here.
    Query7 = consulta("Query7", {QStringLiteral("Update Clifor"), QStringLiteral("Set Ativo = :Ativo"),
                                 QStringLiteral("where ativo is null")});
    Query7->bindValue(QStringLiteral("Ativo"), true);

    // The queries of the current customer follow it (read again on first use).
    connect(TClifor, &db::Dataset::scrolled, this, &TDMClifor::reabreDetalhes);
}

db::Table* TDMClifor::tabela(const char* nome, const QString& tabela, const QString& indice)
{
    // Each table is a child of the module on the kBrixel alias; the index is set only when one is
    // given.
    auto* t = new db::Table(kBrixel, tabela, this);
    t->setObjectName(QLatin1String(nome));
    if (!indice.isEmpty()) t->setIndexName(indice);
    return t;
}

db::Query* TDMClifor::consulta(const char* nome, const QStringList& sql)
{
    auto* q = new db::Query(kBrixel, sql.join(QLatin1Char('\n')), this);
    q->setObjectName(QLatin1String(nome));
    return q;
}

void TDMClifor::reabreDetalhes()
{
    // Read again when something reads them, not on every move of the list.
    for (db::Query* q : {QFilhos, QClprvend}) q->invalidate();
}

void TDMClifor::defineFiltroClifor(int filial, std::optional<bool> ativo)
{
    // The branch as a range on the leading field of every order of the list, so that a seek
    // walks the order's own index; a condition on the bare column would have the engine read
    // the whole branch by the primary key and sort it instead.
    TClifor->setRange({filial});
    // With a value, the list shows only active or only inactive customers. Without one, the filter
    // is emptied and switched off, so both are listed.
    if (ativo)
        TClifor->setFilter(QStringLiteral("Ativo = ?"), {*ativo});
    else
        TClifor->setFilter({});
    TClifor->setFiltered(ativo.has_value());
}

void TDMClifor::FiltraClifor(int filial, std::optional<bool> ativo)
{
    // Closed before the range and filter change and opened afterwards, so the new ones take effect
    // on the reopened list.
    TClifor->close();
    defineFiltroClifor(filial, ativo);
    TClifor->open();
}

void TDMClifor::AbreTabelas(int filial)
{
    // The customer list starts with no filter on Ativo.
    defineFiltroClifor(filial, std::nullopt);
    // These tables are filtered on Filial, while Clifor is restricted by a range instead (see
    // defineFiltroClifor).
    for (db::Table* t : {TCliFor2, TVendedor, TBanco, TCadCon}) {
        t->setFilter(QStringLiteral("Filial = ?"), {filial});
        t->setFiltered(true);
    }
    for (db::Query* q : {QNivel2, QVende}) q->bindValue(QStringLiteral("CodFil"), filial);
    for (db::Query* q : {Query2, Query3, Query4, Query5, Query6, Query8, Query9, Query10})
        q->bindValue(QStringLiteral("Filial"), filial);
    // Lookups first, so that the master's calculated rating name finds its table open.
    for (db::Dataset* ds : std::initializer_list<db::Dataset*>{
             TConceito, TLimitCod, TVendedor, TRegiao, TBanco,  TTranspor, TVencto,   TCadCon, TPraca,
             TPaises,   TClifor,   TCliFor2,  QFilhos, TFilhos, Tclprvend, QClprvend, QNivel2, QVende,
             Query2,    Query3,    Query4,    Query5,  Query6,  Query8,    Query9,    Query10})
        ds->open();
}

void TDMClifor::FechaTabelas()
{
    // Closes each dataset that is a direct child of the module; then three tables go back to the
    // kBrixel alias and the TLimitCod filter is switched off.
    for (db::Dataset* ds : findChildren<db::Dataset*>(Qt::FindDirectChildrenOnly)) ds->close();
    for (db::Table* t : {TClifor, TCliFor2, TLimitCod}) t->setDatabaseName(kBrixel);
    TLimitCod->setFiltered(false);
}

void TDMClifor::TFilhosBeforePost(db::Dataset& filhos)
{
    // A sacrament without a date has no flag, place or church, whatever the screen filled in.
    struct Sacramento {
        const char *flag, *data, *local, *igreja;
    };
    for (const Sacramento& s : {Sacramento{"BATISMO", "BT_DATA", "BT_LOCAL", "BT_IGREJA"},
                                Sacramento{"PRIM_COMUN", "PC_DATA", "PC_LOCAL", "PC_IGREJA"},
                                Sacramento{"CRISMA", "CR_DATA", "CR_LOCAL", "CR_IGREJA"}}) {
        // Example: with BT_DATA empty, BATISMO becomes " " and BT_LOCAL and BT_IGREJA are cleared;
        // with a date, BATISMO becomes "S". The celebrant, godparent and other columns are left as
        // they are.
        const bool semData = dataVazia(filhos, s.data);
        filhos.setValue(QLatin1String(s.flag), semData ? QStringLiteral(" ") : QStringLiteral("S"));
        if (semData) {
            filhos.fieldByName(QLatin1String(s.local)).clear();
            filhos.fieldByName(QLatin1String(s.igreja)).clear();
        }
    }
}

void TDMClifor::tbMunicCalcFields(db::Dataset& munic)
{
    munic.setValue(QStringLiteral("CalcCep"), CalcCep(munic.value(QStringLiteral("CoCep")).toString(),
                                                      munic.value(QStringLiteral("InFaixa")).toString()));
}

void TDMClifor::escreveLog(const db::Row& antes)
{
    // The cast holds because the constructor set TClifor to a CliforTable.
    auto* clifor = static_cast<UnitOfWorkTable*>(TClifor);
    const QList<AlteracaoRegistro> alteracoes =
        AlteracoesRegistroClifor([&](const QString& campo) { return clifor->valueIn(antes, campo).toString(); },
                                 [&](const QString& campo) { return clifor->value(campo).toString(); });
    // The database name comes from the customer table, so the log row is written where the
    // customer is posted, and today's date picks the row for the day.
    GravaAlteracoesClifor(clifor->databaseName(), clifor->value(QStringLiteral("Filial")).toInt(),
                          clifor->value(QStringLiteral("Cod_Clifor")).toInt(), os::Clock::today(), alteracoes);
}

void TDMClifor::TCliforAfterPost(db::Dataset&)
{
    // The flag is cleared after every post, so each post that should be logged needs it set again.
    RegistraAlteracaoClifor = false;
    // std::exchange empties falhaLog_ as it is read, so each failure is shown once.
    if (!falhaLog_.isEmpty()) ui::error(std::exchange(falhaLog_, QString()));
}

}  // namespace plexon::data
