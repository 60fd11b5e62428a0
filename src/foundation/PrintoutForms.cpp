#include "foundation/PrintoutForms.h"

#include <QHash>

namespace plexon::foundation {

namespace {

struct Entry {
    PrintoutFormFactory factory;
    bool createdEachTime = false;
    std::unique_ptr<PrintoutForm> kept;
};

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
    registry().insert(formClass, e);
}

void unregisterPrintoutForms()
{
    registry().clear();
}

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
    if (it == registry().constEnd()) return {};
    Entry& e = **it;
    if (e.createdEachTime) return {nullptr, e.factory()};
    if (!e.kept) e.kept = e.factory();
    return {e.kept.get(), nullptr};
}

QString printoutUnavailableMessage(const QString& formClass)
{
    return QStringLiteral("A impressão desta instalação (%1) não está disponível neste programa.").arg(formClass);
}

}  // namespace plexon::foundation
