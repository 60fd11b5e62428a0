/*
 * Answers permission checks from two cached copies read from the login base: the user's set of key
 * names and the catalogue of key descriptions. VerificaPermissao turns the branch text into a
 * number, lets preencheCaches reread only the copy whose base, branch or user no longer matches,
 * then decides from the key set and the level. A warning built from the catalogue explains a
 * denial. Every db::DbError is caught there; a BaseLoginAusente records the base in
 * BaseAusenteAvisada, so later checks skip both the read and the box until FechaCachePermissoes
 * resets all three.
 */
#include "foundation/Permissoes.h"

#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>

using namespace plexon::core;

namespace plexon::foundation {

namespace {

// The user's keys, for the base, branch and user they were read for.
struct CacheUsuario {
    QString base;
    int filial = 0;
    QString usuario;
    QSet<QString> chaves;
};

// The catalogue of keys (name -> description) of one login base.
struct CacheCatalogo {
    QString base;
    QHash<QString, QString> descricoes;
};

// Each copy stays empty until its read finishes, because preencheCaches resets it before reading.
std::optional<CacheUsuario> CachePermissoesUsuario;
std::optional<CacheCatalogo> CacheCatalogoPermissoes;

// A login base that is not there: it does not come by itself, so it is said once (until the
// copies are dropped) and every check meanwhile answers "not allowed" without a box.
class BaseLoginAusente : public db::DbError {
public:
    using DbError::DbError;
};
// Compared with the raw Base text, so a different spelling of the same folder is read again.
std::optional<QString> BaseAusenteAvisada;

// The login base's folder, which must hold a database already: the base belongs to the
// parent program, so reading it never creates one.
QString pastaBaseLogin(const QString& base)
{
    const bool indicada = !base.trimmed().isEmpty() && base.trimmed() != QLatin1String("\\");
    const QString pasta = indicada ? db::aliases::resolve(base) : QString();
    if (pasta.isEmpty() || !db::Database::hasDatabase(pasta))
        throw BaseLoginAusente(
            (indicada ? QStringLiteral("a base de login %1 não foi encontrada. Confira a pasta na linha Base= da "
                                       "seção [BaseLogin] do arquivo newlogin.ini, na pasta do programa,")
                            .arg(base)
                      : QStringLiteral("a base de login não está indicada. Escreva a pasta dela na linha Base= da "
                                       "seção [BaseLogin] do arquivo newlogin.ini, na pasta do programa,")) +
                QStringLiteral(" e abra o programa de novo. Até lá, as funções que dependem de permissão ficam "
                               "bloqueadas."),
            db::DbError::Kind::NotFound);
    return pasta;
}

int numeroFilial(const QString& filial)
{
    bool ok = false;
    // Trims first, so " 3 " gives 3. "3a" or an empty text throws InvalidValue, which
    // VerificaPermissao catches like any read error.
    const int n = filial.trimmed().toInt(&ok);
    if (!ok)
        throw db::DbError(
            QStringLiteral("a filial \"%1\" não é um número. Escolha a empresa e a filial de novo.").arg(filial),
            db::DbError::Kind::InvalidValue);
    return n;
}

QSet<QString> leChavesUsuario(const QString& pasta, int filial, const QString& usuario)
{
    // One row per key of each active ("S") group the user belongs to in that branch, so a key held
    // by two groups comes back twice.
    db::Query q(pasta, QStringLiteral("SELECT p.CodGrupoUsuario, p.Permissao, p.NomePermissao, p.DescPermissao"
                                      " FROM GruposPorUsuario u, PermissoesPorGrupo p, GruposUsuarios g"
                                      " WHERE p.CodGrupoUsuario = u.CodGrupo AND g.CodigoGrupo = u.CodGrupo"
                                      " AND g.Ativo = :Ativo AND u.CodFilGrupo = :Filial AND u.CodUsuario = :Usuario"));
    q.bindValue(QStringLiteral("Ativo"), QStringLiteral("S"));
    q.bindValue(QStringLiteral("Filial"), filial);
    q.bindValue(QStringLiteral("Usuario"), usuario);
    q.open();
    QSet<QString> chaves;
    // The set folds those duplicate rows into one key.
    for (q.first(); !q.eof(); q.next()) chaves.insert(q.fieldByName(QStringLiteral("NomePermissao")).asString());
    return chaves;
}

QHash<QString, QString> leCatalogo(const QString& pasta)
{
    db::Query q(pasta, QStringLiteral("SELECT NomePermissao, DescPermissao FROM permissoes"));
    q.open();
    QHash<QString, QString> descricoes;
    // On a repeated name, insert replaces the earlier description, so the last row read wins.
    for (q.first(); !q.eof(); q.next())
        descricoes.insert(q.fieldByName(QStringLiteral("NomePermissao")).asString(),
                          q.fieldByName(QStringLiteral("DescPermissao")).asString());
    return descricoes;
}

// Drops the copies when the parent program's start names the user; hooked at the first read.
void ligaAoContexto()
{
    // A function-local static runs its initializer once, so the handler is registered only once
    // however often checks run.
    static const bool ligado = [] {
        onContextChange(ContextEvent::UserSet, FechaCachePermissoes);
        return true;
    }();
    Q_UNUSED(ligado);
}

// Fills what is missing. Each copy is kept only once it was read whole.
void preencheCaches(const QString& base, int filial, const QString& usuario)
{
    ligaAoContexto();
    // A new user or branch rereads only the keys; the catalogue depends on the base alone and is
    // kept.
    if (!CachePermissoesUsuario || CachePermissoesUsuario->base != base || CachePermissoesUsuario->filial != filial ||
        CachePermissoesUsuario->usuario != usuario) {
        // Dropped before the read so that a throw from pastaBaseLogin or the query leaves no
        // previous user's keys behind.
        CachePermissoesUsuario.reset();
        QSet<QString> chaves = leChavesUsuario(pastaBaseLogin(base), filial, usuario);
        CachePermissoesUsuario = CacheUsuario{base, filial, usuario, std::move(chaves)};
    }
    if (!CacheCatalogoPermissoes || CacheCatalogoPermissoes->base != base) {
        CacheCatalogoPermissoes.reset();
        QHash<QString, QString> descricoes = leCatalogo(pastaBaseLogin(base));
        CacheCatalogoPermissoes = CacheCatalogo{base, std::move(descricoes)};
    }
}

QString mensagemBloqueio(const QString& usuario, const QString& chave, const QString& descricao)
{
    return QStringLiteral("O usuário ") + usuario +
           QStringLiteral(" possui BLOQUEIO de acesso para esta função! \n\n") + QStringLiteral("Nome Bloqueio : ") +
           descricao + QLatin1Char('\n') + QStringLiteral("Nome Interno   : ") + chave +
           QStringLiteral("\n\nEntre em contato com o administrador de sistema!");
}

QString mensagemRecusa(const QString& usuario, const QString& chave, const QString& descricao)
{
    return QStringLiteral("O usuário ") + usuario +
           QStringLiteral(" não possui permissão de acesso para esta função! \n\n") +
           QStringLiteral("Nome Permissão : ") + descricao + QLatin1Char('\n') + QStringLiteral("Nome Interno   : ") +
           chave +
           QStringLiteral(
               "\n\nEntre em contato com o administrador de sistema para que atribua esta permissão ao seu "
               "grupo de usuários!");
}

}  // namespace

bool EhChaveBloqueio(const QString& NomePermissao)
{
    // Letter case counts, so "bloqueia(o)X" is an ordinary key.
    return NomePermissao.startsWith(kPrefixoBloqueio);
}

bool VerificaPermissao(const QString& Base, const QString& Filial, const QString& Usuario, const QString& NomePermissao,
                       const QString& NivelUsuario, bool MostraMensagem)
{
    const bool bloqueio = EhChaveBloqueio(NomePermissao);
    // A base already reported missing answers the denied value at once, without a query or a box.
    if (BaseAusenteAvisada == Base) return bloqueio;
    try {
        preencheCaches(Base, numeroFilial(Filial), Usuario);
        const bool possui = CachePermissoesUsuario->chaves.contains(NomePermissao);
        // Examples: an ordinary key not held at level "SUP" gives true; a block key not held at
        // "SUP" gives false; a held key gives true in both cases.
        const bool resultado = possui || (!bloqueio && NivelUsuario == kNivelSupervisor);
        // resultado equals bloqueio exactly in the denied cases: an ordinary key false, or a block
        // key true.
        if (MostraMensagem && resultado == bloqueio) {
            // An empty description when the key is missing from the catalogue.
            const QString descricao = CacheCatalogoPermissoes->descricoes.value(NomePermissao);
            ui::warning(bloqueio ? mensagemBloqueio(Usuario, NomePermissao, descricao)
                                 : mensagemRecusa(Usuario, NomePermissao, descricao));
        }
        return resultado;
    } catch (const db::DbError& e) {
        // Only a missing base silences later checks; any other error is shown again at each check.
        if (dynamic_cast<const BaseLoginAusente*>(&e)) BaseAusenteAvisada = Base;
        ui::message(QStringLiteral("Erro na leitura de permissão : ") + NomePermissao + QStringLiteral(" ERRO : ") +
                    e.message());
        return bloqueio;
    }
}

void FechaCachePermissoes()
{
    CachePermissoesUsuario.reset();
    CacheCatalogoPermissoes.reset();
    BaseAusenteAvisada.reset();
}

bool PermissoesControladas()
{
    const Contexto& c = contexto();
    return c.ExecutadoPorOsExec && c.ControlaPermissoes;
}

bool VerificaPermissaoUsuario(const QString& NomePermissao, bool MostraMensagem, const QString& Nivel)
{
    if (!PermissoesControladas()) return !EhChaveBloqueio(NomePermissao);
    const Contexto& c = contexto();
    // The branch number goes out as text and numeroFilial turns it back into a number.
    return VerificaPermissao(c.DirBaseLogin, QString::number(c.FilialAtual), c.CodUsuario, NomePermissao,
                             Nivel.isEmpty() ? c.NivelUsuario : Nivel, MostraMensagem);
}

}  // namespace plexon::foundation
