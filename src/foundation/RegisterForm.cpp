#include "foundation/RegisterForm.h"

#include "foundation/Logging.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

namespace plexon::foundation {

RegisterForm::RegisterForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    lista_ = new QWidget;
    lista_->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(lista_, QStringLiteral("Lista"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    ui::EnterMovesFocus::install(this);
}

QWidget* RegisterForm::adicionaPagina(const QString& nome, const QString& titulo)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(nome);
    const int i = PageControl1->addTab(pagina, titulo);
    PageControl1->setTabVisible(i, false);
    return pagina;
}

void RegisterForm::mostraLista()
{
    PageControl1->setTabVisible(0, true);
    PageControl1->setCurrentIndex(0);
    for (int i = 1; i < PageControl1->count(); ++i) PageControl1->setTabVisible(i, false);
}

void RegisterForm::mostraPaginas(const QList<QWidget*>& visiveis, QWidget* ativa)
{
    for (int i = 1; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, visiveis.contains(PageControl1->widget(i)));
    PageControl1->setCurrentWidget(ativa);
    PageControl1->setTabVisible(0, false);
}

bool RegisterForm::paginaVisivel(QWidget* pagina) const
{
    const int i = PageControl1->indexOf(pagina);
    return i >= 0 && PageControl1->isTabVisible(i);
}

void RegisterForm::setEditavel(bool editavel)
{
    editavel_ = editavel;
    for (const QPointer<QWidget>& c : seguemEditavel_)
        if (c) c->setEnabled(editavel);
}

void RegisterForm::segueEditavel(QWidget* controle)
{
    seguemEditavel_.append(controle);
    controle->setEnabled(editavel_);
}

QPushButton* RegisterForm::botao(QWidget* pai, const QString& nome, const QString& titulo,
                                 std::function<void()> handler)
{
    auto* b = new QPushButton(titulo, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [h = std::move(handler)] { executa(h); });
    return b;
}

void RegisterForm::executa(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        qCWarning(lcFoundation) << "handler failed:" << e.what();
        ui::error(QString::fromStdString(e.what()));
    }
}

void RegisterForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) executa([this] { FormShow(); });
}

void RegisterForm::closeEvent(QCloseEvent* event)
{
    executa([this] { FormClose(); });
    event->accept();  // a top-level widget is only hidden; the instance is reused
}

}  // namespace plexon::foundation
