#include "customers/CodigosMunicipio.h"

#include "customers/Logging.h"
#include "data/Municipios.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/RecordLock.h"
#include "platform/db/Statement.h"
#include "platform/db/WriteTransaction.h"

#include <QHash>
#include <QSet>
#include <optional>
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

namespace {

// A customer as the correction reads it, with the codes its addresses get (none: kept). Only
// numbers and texts shared with the municipality table are kept per customer, so that a large
// register leaves no scattered small blocks behind for the engine's own allocations to search.
struct ClienteCorrecao {
    QVariant filial, codigo;
    std::optional<QString> principal, entrega;
};

// Every customer of every branch in key order, with the codes of its addresses.
std::vector<ClienteCorrecao> leClientes(db::Database& d, const TabelasMunicipio& tabelas)
{
    const db::TableDef& clifor = d.table(QStringLiteral("Clifor"));
    const auto tipo = [&clifor](const char* campo) { return clifor.findField(QLatin1String(campo))->type; };
    const db::FieldType tipoFilial = tipo("Filial"), tipoCodigo = tipo("Cod_Clifor");
    db::Statement& st = d.prepare(QStringLiteral("SELECT Filial, Cod_Clifor, Estado, Cidade, EST_ENT, CID_ENT "
                                                 "FROM Clifor ORDER BY Filial, Cod_Clifor"));
    std::vector<ClienteCorrecao> clientes;
    const auto texto = [&st](int coluna) { return st.value(coluna).toString(); };
    while (st.step())
        clientes.push_back({st.value(0, tipoFilial), st.value(1, tipoCodigo), tabelas.codigo(texto(2), texto(3)),
                            tabelas.codigo(texto(4), texto(5))});
    st.reset();
    return clientes;
}

// "code - name" of a customer.
QString nomeDoCliente(db::Database& d, const ClienteCorrecao& c)
{
    db::Statement& st = d.prepare(QStringLiteral("SELECT Nome FROM Clifor WHERE Filial = ? AND Cod_Clifor = ?"));
    st.bind(1, c.filial);
    st.bind(2, c.codigo);
    const QString nome = st.step() ? st.value(0).toString() : QString();
    st.reset();
    return c.codigo.toString() + QStringLiteral(" - ") + nome;
}

}  // namespace

ResultadoCorrecao CorrigeCodMunicipios(const QString& databaseName, const std::function<void(int, int)>& progresso)
{
    const QString banco = bancoOuAlias(databaseName);
    db::WriteTransaction transacao(banco);
    db::Database& d = transacao.database();
    const std::vector<ClienteCorrecao> clientes = leClientes(d, TabelasMunicipio(banco));
    const int total = int(clientes.size());
    // The customers other workstations hold, found in one look rather than by taking each one's
    // lock. One that starts editing a customer after the look waits for this unit's commit to
    // post and writes only the fields it changed, so the code written here stays, as with a
    // lock taken and released at once.
    const QString tabela = QStringLiteral("Clifor");
    const auto registro = [&tabela](const ClienteCorrecao& c) {
        return db::RecordLock::recordOf(tabela, {c.filial, c.codigo});
    };
    QSet<quint64> candidatos;
    for (const ClienteCorrecao& c : clientes)
        if (c.principal || c.entrega) candidatos.insert(registro(c));
    const QSet<quint64> emUso = d.recordsHeldElsewhere(candidatos);
    // An address without a match keeps its code.
    db::Statement& atualiza = d.prepare(
        QStringLiteral("UPDATE Clifor SET CodMunicipio = COALESCE(?, CodMunicipio), CodMuniEnt = COALESCE(?, "
                       "CodMuniEnt) WHERE Filial = ? AND Cod_Clifor = ?"));
    ResultadoCorrecao r;
    int feitos = 0;
    for (const ClienteCorrecao& c : clientes) {
        if (progresso) progresso(++feitos, total);
        if (!c.principal && !c.entrega) continue;
        if (!emUso.isEmpty() && emUso.contains(registro(c))) {
            r.bloqueados << nomeDoCliente(d, c);
            continue;
        }
        atualiza.bind(1, c.principal ? QVariant(*c.principal) : QVariant());
        atualiza.bind(2, c.entrega ? QVariant(*c.entrega) : QVariant());
        atualiza.bind(3, c.filial);
        atualiza.bind(4, c.codigo);
        atualiza.step();
        atualiza.reset();
        ++r.corrigidos;
    }
    transacao.commit();
    qCInfo(lcCustomers) << "municipality codes written for" << r.corrigidos << "customers," << r.bloqueados.size()
                        << "held elsewhere";
    return r;
}

}  // namespace plexon::customers
