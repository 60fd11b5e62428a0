/*
 * Keeps a program-wide registry from form class names to factories and hands out the form for one
 * print. A form registered with createdEachTime is built anew on every request and owned by the
 * returned PrintoutFormUse; any other is built on its first request, kept in its entry and lent by
 * pointer. Registering a name again replaces its entry, and clearing the registry also frees every
 * kept form.
 */
#include "foundation/PrintoutForms.h"

#include <QHash>

namespace plexon::foundation {

namespace {

// `kept` stays empty for an entry created each time; otherwise it holds the one form reused by
// every print.
struct Entry {
    PrintoutFormFactory factory;
    bool createdEachTime = false;
    std::unique_ptr<PrintoutForm> kept;
};

// A function-local static, so the map exists at the first registration whatever order the modules
// start in.
QHash<QString, std::shared_ptr<Entry>>& registry()
{
    static QHash<QString, std::shared_ptr<Entry>> forms;
    return forms;
}

}  // namespace

void registerPrintoutForm(const QString& formClass, PrintoutFormFactory factory, bool createdEachTime)
{
    auto e = std::make_shared<Entry>();
    e->factory = std::move(factory);
    e->createdEachTime = createdEachTime;
    // QHash::insert replaces an entry of the same name, freeing the form it had kept.
    registry().insert(formClass, e);
}

void unregisterPrintoutForms()
{
    registry().clear();
}

QStringList registeredPrintoutForms()
{
    return registry().keys();
}

// `form_` points at the owned form when one is given, else at the kept one; only `own_` is freed
// with the use.
PrintoutFormUse::PrintoutFormUse(PrintoutForm* kept, std::unique_ptr<PrintoutForm> ownForm)
    : form_(ownForm ? ownForm.get() : kept), own_(std::move(ownForm))
{
}

PrintoutFormUse::PrintoutFormUse(PrintoutFormUse&&) noexcept = default;
PrintoutFormUse& PrintoutFormUse::operator=(PrintoutFormUse&&) noexcept = default;
PrintoutFormUse::~PrintoutFormUse() = default;

PrintoutFormUse printoutForm(const QString& formClass)
{
    const auto it = registry().constFind(formClass);
    // An unregistered name gives an empty use, which tests false.
    if (it == registry().constEnd()) return {};
    Entry& e = **it;
    if (e.createdEachTime) return {nullptr, e.factory()};
    // The factory runs on the first request only while it yields a form; later requests reuse it.
    if (!e.kept) e.kept = e.factory();
    return {e.kept.get(), nullptr};
}

QString printoutUnavailableMessage(const QString& formClass)
{
    // The user knows a form by its window title, never by its class.
    static const QHash<QString, QString> titles{
        {QStringLiteral("TfoImpressaoZenobar"), QStringLiteral("Impressão")},
        {QStringLiteral("TfoImpressaoPertis"), QStringLiteral("Impressão")},
        {QStringLiteral("TfoImpressaoSolvatric"), QStringLiteral("Impressão")},
        {QStringLiteral("TfoImpressaoRarArer"), QStringLiteral("Impressão")},
        {QStringLiteral("TfoEmiteOrcamentoDalvo"), QStringLiteral("Emissão de Orçamentos")},
        {QStringLiteral("TfoEmiteOrcamentoDalvoTec"), QStringLiteral("Emissão de Orçamentos")},
        {QStringLiteral("TfoEmiteOrcamentoOuOP"), QStringLiteral("Emissão de Orçamentos / Ficha de Produção")},
        {QStringLiteral("TfoEmiteOrcamentoSelvanor"), QStringLiteral("Emissão de Orçamentos / Ficha de Produção")},
        {QStringLiteral("TfoEmiteOrcamentoGravilona"), QStringLiteral("Emissão de Orçamentos / Ficha de Produção")},
        {QStringLiteral("TfoEmiteOrcamentoMarquel"), QStringLiteral("Emissão de Orçamentos / Ficha de Produção")}};
    // A class without a title falls back to "Impressão"; for example "TfoEmiteOrcamentoDalvo"
    // gives "(Emissão de Orçamentos)".
    return QStringLiteral("A impressão desta instalação (%1) não está disponível neste programa.")
        .arg(titles.value(formClass, QStringLiteral("Impressão")));
}

}  // namespace plexon::foundation
