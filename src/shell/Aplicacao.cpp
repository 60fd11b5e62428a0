#include "shell/Aplicacao.h"

#include <QApplication>
#include <QWidget>

namespace plexon::shell {

namespace {
std::function<void()>& encerramento()
{
    static std::function<void()> acao;
    return acao;
}
bool encerrando = false;

AbreMenu& menuPrincipal()
{
    static AbreMenu abre;
    return abre;
}
}  // namespace

void EncerraPrograma()
{
    encerrando = true;
    if (encerramento())
        encerramento()();
    else
        QCoreApplication::exit(0);
}

bool ProgramaEncerrando()
{
    return encerrando;
}

std::function<void()> DefineEncerramento(std::function<void()> acao)
{
    encerrando = false;
    return std::exchange(encerramento(), std::move(acao));
}

void FechaOutrosFormularios(const QStringList& excecoes)
{
    // Hidden forms kept for reuse count as open once they have been shown: their close handlers
    // release what they hold on the company's data. Forms never shown are left alone.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const bool aberto = w->isVisible() || w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (aberto && w->isWindow() && !excecoes.contains(w->objectName())) w->close();
    }
}

void InstalaMenuPrincipal(AbreMenu abre)
{
    menuPrincipal() = std::move(abre);
}

QWidget* AbreMenuPrincipal()
{
    return menuPrincipal() ? menuPrincipal()() : nullptr;
}

}  // namespace plexon::shell
