#include "foundation/ArmazenamentoForm.h"

#include "foundation/LayoutGrid.h"
#include "platform/os/IniFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace plexon::foundation {

namespace {
const QString kSecao = QStringLiteral("Placement");
}

FormStorage::FormStorage(QWidget* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("FormStorage"));
    form->installEventFilter(this);
}

void FormStorage::RestorePlacement()
{
    if (iniFileName_.isEmpty()) return;
    const os::IniFile ini(iniFileName_);
    const int largura = ini.readInteger(kSecao, QStringLiteral("Width"));
    const int altura = ini.readInteger(kSecao, QStringLiteral("Height"));
    if (largura <= 0 || altura <= 0) return;
    const QRect salvo(ini.readInteger(kSecao, QStringLiteral("Left")), ini.readInteger(kSecao, QStringLiteral("Top")),
                      largura, altura);
    if (QGuiApplication::screenAt(salvo.center()))
        form_->setGeometry(salvo);
    else
        form_->resize(salvo.size());
    if (ini.readBool(kSecao, QStringLiteral("Maximized")))
        form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
}

bool FormStorage::SavePlacement()
{
    if (iniFileName_.isEmpty()) return false;
    const bool maximizada = form_->isMaximized();
    const QRect r = maximizada ? form_->normalGeometry() : form_->geometry();
    os::IniFile ini(iniFileName_);
    return ini.writeInteger(kSecao, QStringLiteral("Left"), r.x()) &&
           ini.writeInteger(kSecao, QStringLiteral("Top"), r.y()) &&
           ini.writeInteger(kSecao, QStringLiteral("Width"), r.width()) &&
           ini.writeInteger(kSecao, QStringLiteral("Height"), r.height()) &&
           ini.writeBool(kSecao, QStringLiteral("Maximized"), maximizada);
}

bool FormStorage::eventFilter(QObject* watched, QEvent* event)
{
    // Closing a window hides it; a spontaneous hide is only the window being minimised.
    if (active_ && watched == form_ && event->type() == QEvent::Hide && !event->spontaneous()) SavePlacement();
    return QObject::eventFilter(watched, event);
}

FormStorage* ConfiguraArmazenamentoForm(const QString& NomeForm, QWidget* form)
{
    const std::optional<QString> arquivo = ArquivoLayout(IniDir(), NomeForm, QStringLiteral(".ini"));
    if (!arquivo || !form) return nullptr;
    auto* storage = form->findChild<FormStorage*>(QStringLiteral("FormStorage"), Qt::FindDirectChildrenOnly);
    if (!storage) storage = new FormStorage(form);
    storage->setActive(false);
    storage->setIniFileName(*arquivo);
    storage->setActive(true);
    storage->RestorePlacement();
    return storage;
}

}  // namespace plexon::foundation
