#include "customers/CodigosMunicipio.h"

#include "customers/Logging.h"
#include "data/Municipios.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/RecordLock.h"
#include "platform/db/WriteTransaction.h"

#include <QHash>
#include <vector>

namespace plexon::customers {

namespace {

QString bancoOuAlias(const QString& databaseName)
{
    return databaseName.isEmpty() ? db::aliases::kBrixel : databaseName;
}

// The value cut to the size of the table's text field.
QString cabeNoCampo(const db::TableDef& tabela, const QString& campo, const QString& valor)
{
    const db::FieldDef* f = tabela.findField(campo);
    return f && f->size > 0 ? valor.left(f->size) : valor;
}

// Updates the row of `chave` = value or adds it, with the fields given (key field first).
void gravaLinha(db::Database& d, const db::TableDef& tabela, const QStringList& campos, const QStringList& valores)
{
    QVariantList cortados;
    for (int i = 0; i < campos.size(); ++i) cortados << cabeNoCampo(tabela, campos[i], valores.value(i));
    QStringList atribuicoes;
    for (int i = 1; i < campos.size(); ++i) atribuicoes << campos[i] + QStringLiteral(" = ?");
    QVariantList parametros = cortados.mid(1);
    parametros << cortados[0];
    if (d.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabela.name, atribuicoes.join(QStringLiteral(", ")),
                                                                   campos[0]),
               parametros) > 0)
        return;
    d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(tabela.name, campos.join(QStringLiteral(", ")),
                    QStringList(campos.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
           cortados);
}

// The municipalities by (compared name, state code) and the state codes by abbreviation.
struct TabelasMunicipio {
    QHash<QPair<QString, int>, QString> codigos;
    QHash<QString, int> estados;

    explicit TabelasMunicipio(const QString& banco)
    {
        db::Query m(banco, QStringLiteral("SELECT CoMunicipio, NoMunicipio FROM MUNIC"));
        m.open();
        for (m.first(); !m.eof(); m.next()) {
            const QString codigo = m.value(QStringLiteral("CoMunicipio")).toString();
            codigos.insert({data::ChaveMunicipio(m.value(QStringLiteral("NoMunicipio")).toString()), codigo.left(2).toInt()},
                           codigo);
        }
        db::Query u(banco, QStringLiteral("SELECT SgUf, CoUf FROM UF"));
        u.open();
        for (u.first(); !u.eof(); u.next()) {
            const QString co = u.value(QStringLiteral("CoUf")).toString().left(2);
            bool numero = false;
            const int valor = co.toInt(&numero);
            if (!numero)
                throw db::DbError(QStringLiteral("'%1' não é um valor inteiro válido").arg(co),
                                  db::DbError::Kind::InvalidValue);
            estados.insert(u.value(QStringLiteral("SgUf")).toString(), valor);
        }
    }

    // The code of a city of a state; nothing when either is unknown.
    std::optional<QString> codigo(const QString& uf, const QString& cidade) const
    {
        const auto estado = estados.constFind(uf);
        if (estado == estados.constEnd()) return std::nullopt;
        const auto m = codigos.constFind({data::ChaveMunicipio(cidade), *estado});
        if (m == codigos.constEnd()) return std::nullopt;
        return *m;
    }
};

}  // namespace

QString MaiusculasAZ(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

MunicipiosRemotos LeMunicipiosRemotos(const data::ConexaoRemota& conexao, const QString& driver)
{
    MunicipiosRemotos r;
    r.municipios = data::LeLinhasRemotas(
        conexao,
        QStringLiteral("SELECT NOME_MUNIC, COD_MUNIC, COD_MUNIC_GIA_RS, COD_MUNIC_DIPJ, IN_FAIXA, CO_CEP FROM BXL_MUNICIPIOS"),
        QStringLiteral("os municípios"), driver);
    r.ufs = data::LeLinhasRemotas(conexao, QStringLiteral("SELECT SGUF, COUF, NOUF FROM BXL_UF"),
                                  QStringLiteral("os estados"), driver);
    return r;
}

void GravaMunicipios(const MunicipiosRemotos& remotos, const QString& databaseName,
                     const std::function<void(int, int)>& progresso)
{
    db::WriteTransaction transacao(bancoOuAlias(databaseName));
    db::Database& d = transacao.database();
    const db::TableDef munic = d.table(QStringLiteral("MUNIC"));
    const db::TableDef uf = d.table(QStringLiteral("UF"));
    int feitos = 0;
    for (const QStringList& m : remotos.municipios) {
        // Remote order: name, code, GIA code, DIPJ code, range flag, postcode.
        gravaLinha(d, munic,
                   {QStringLiteral("CoMunicipio"), QStringLiteral("NoMunicipio"), QStringLiteral("CodMunRsGiaB"),
                    QStringLiteral("CodMunicDIPJ"), QStringLiteral("InFaixa"), QStringLiteral("CoCep")},
                   {m.value(1), m.value(0), m.value(2), m.value(3), m.value(4), m.value(5)});
        if (progresso) progresso(++feitos, remotos.municipios.size());
    }
    for (const QStringList& u : remotos.ufs)
        gravaLinha(d, uf, {QStringLiteral("CoUf"), QStringLiteral("NoUf"), QStringLiteral("SgUf")},
                   {u.value(1), u.value(2), u.value(0)});
    transacao.commit();
}

ResultadoCorrecao CorrigeCodMunicipios(const QString& databaseName, const std::function<void(int, int)>& progresso)
{
    const QString banco = bancoOuAlias(databaseName);
    db::WriteTransaction transacao(banco);
    db::Database& d = transacao.database();
    const TabelasMunicipio tabelas(banco);
    db::Query clientes(banco, QStringLiteral("SELECT Filial, Cod_Clifor, Nome, Estado, Cidade, EST_ENT, CID_ENT, "
                                             "CodMunicipio, CodMuniEnt FROM Clifor ORDER BY Filial, Cod_Clifor"));
    clientes.open();
    const int total = clientes.recordCount();
    ResultadoCorrecao r;
    int feitos = 0;
    for (clientes.first(); !clientes.eof(); clientes.next()) {
        const auto valor = [&clientes](const char* campo) { return clientes.value(QLatin1String(campo)).toString(); };
        const std::optional<QString> principal = tabelas.codigo(valor("Estado"), valor("Cidade"));
        const std::optional<QString> entrega = tabelas.codigo(valor("EST_ENT"), valor("CID_ENT"));
        if (progresso) progresso(++feitos, total);
        if (!principal && !entrega) continue;
        const QVariantList chave{clientes.value(QStringLiteral("Filial")), clientes.value(QStringLiteral("Cod_Clifor"))};
        db::RecordLock trava;
        try {
            trava = d.lockRecord(QStringLiteral("Clifor"), chave);
        } catch (const db::DbError& e) {
            if (!e.isRecordLocked()) throw;
            r.bloqueados << valor("Cod_Clifor") + QStringLiteral(" - ") + valor("Nome");
            continue;
        }
        d.exec(QStringLiteral("UPDATE Clifor SET CodMunicipio = ?, CodMuniEnt = ? WHERE Filial = ? AND Cod_Clifor = ?"),
               {principal ? QVariant(*principal) : clientes.value(QStringLiteral("CodMunicipio")),
                entrega ? QVariant(*entrega) : clientes.value(QStringLiteral("CodMuniEnt")), chave[0], chave[1]});
        // Released at once rather than kept to the end of the unit: a database server's lock
        // table holds a few thousand locks, not one per customer of a large register. A
        // workstation that starts editing the customer now waits for this unit's commit to post
        // and writes only the fields it changed, so the code written here stays.
        trava.release();
        ++r.corrigidos;
    }
    transacao.commit();
    qCInfo(lcCustomers) << "municipality codes written for" << r.corrigidos << "customers," << r.bloqueados.size()
                        << "held elsewhere";
    return r;
}

}  // namespace plexon::customers
