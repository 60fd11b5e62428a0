/*
 * FormStorage lives as a child of a window and watches its events. It keeps the window's placement
 * and a list of control properties in an ini file, under the sections Placement and Properties,
 * with keys made of the object name, a dot and the property name. ConfiguraArmazenamentoForm finds
 * or creates it, points it at the file, activates it and restores; storeProperty can add entries
 * afterwards, and a non-spontaneous hide saves everything. A splitter's sizes are read and written
 * through the splitter itself, not through a property.
 */
#include "foundation/ArmazenamentoForm.h"

#include "foundation/LayoutGrid.h"
#include "platform/os/IniFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QScreen>
#include <QSplitter>
#include <QStringList>
#include <QWidget>

namespace plexon::foundation {

namespace {

const QString kPlacementSection = QStringLiteral("Placement");
const QString kPropertiesSection = QStringLiteral("Properties");
const QByteArray kSplitterSizes = QByteArrayLiteral("sizes");

// Only a QSplitter with the property name "sizes" takes the splitter path; any other control goes
// through its meta-property.
QSplitter* splitterSizes(QObject* control, const QByteArray& property)
{
    return property == kSplitterSizes ? qobject_cast<QSplitter*>(control) : nullptr;
}

// For example "ComboBox1.currentIndex"; storeProperty refuses controls without an object name, so
// the part before the dot is never empty.
QString keyOf(const QObject* control, const QByteArray& property)
{
    return control->objectName() + QLatin1Char('.') + QString::fromLatin1(property);
}

// Logicals as the profile functions keep them ("1"/"0"), sizes as "200,120", the rest as text.
QString textOf(QObject* control, const QByteArray& property)
{
    // Panel sizes of 200 and 120 are stored as "200,120".
    if (QSplitter* splitter = splitterSizes(control, property)) {
        QStringList sizes;
        for (int size : splitter->sizes()) sizes << QString::number(size);
        return sizes.join(QLatin1Char(','));
    }
    const QVariant value = control->property(property.constData());
    // A bool is written as "1" or "0" because restore reads it back as an integer.
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

}  // namespace

// The form is the parent, so the storage goes when the form does; the event filter lets it see the
// form being hidden.
FormStorage::FormStorage(QWidget* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("FormStorage"));
    form->installEventFilter(this);
}

void FormStorage::RestorePlacement()
{
    if (iniFileName_.isEmpty()) return;
    const os::IniFile ini(iniFileName_);
    const int largura = ini.readInteger(kPlacementSection, QStringLiteral("Width"));
    const int altura = ini.readInteger(kPlacementSection, QStringLiteral("Height"));
    // A width or height that is not above zero leaves the window as it is.
    if (largura <= 0 || altura <= 0) return;
    const QRect salvo(ini.readInteger(kPlacementSection, QStringLiteral("Left")), ini.readInteger(kPlacementSection, QStringLiteral("Top")),
                      largura, altura);
    // Only the centre of the saved rectangle is tested, so a window saved on a screen that is now
    // gone gets its size but keeps its current position.
    if (QGuiApplication::screenAt(salvo.center()))
        form_->setGeometry(salvo);
    else
        form_->resize(salvo.size());
    if (ini.readBool(kPlacementSection, QStringLiteral("Maximized")))
        form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
}

bool FormStorage::SavePlacement()
{
    if (iniFileName_.isEmpty()) return false;
    const bool maximizada = form_->isMaximized();
    // A maximised window saves its normal geometry, so un-maximising after a restore brings back
    // the earlier size.
    const QRect r = maximizada ? form_->normalGeometry() : form_->geometry();
    os::IniFile ini(iniFileName_);
    // The && stops at the first failed write and reports false; the writes after it are not tried.
    return ini.writeInteger(kPlacementSection, QStringLiteral("Left"), r.x()) &&
           ini.writeInteger(kPlacementSection, QStringLiteral("Top"), r.y()) &&
           ini.writeInteger(kPlacementSection, QStringLiteral("Width"), r.width()) &&
           ini.writeInteger(kPlacementSection, QStringLiteral("Height"), r.height()) &&
           ini.writeBool(kPlacementSection, QStringLiteral("Maximized"), maximizada);
}

bool FormStorage::storeProperty(QObject* control, const QByteArray& property)
{
    if (!control || control->objectName().isEmpty()) return false;
    // A splitter skips the property check; any other control needs an existing, writable property.
    if (!splitterSizes(control, property)) {
        const QMetaObject* meta = control->metaObject();
        const int i = meta->indexOfProperty(property.constData());
        if (i < 0 || !meta->property(i).isWritable()) return false;
    }
    properties_.append({control, property});
    // Once the storage is active, a property added later is restored at once; before that it waits
    // for RestoreProperties.
    if (active_) restore(properties_.last());
    return true;
}

void FormStorage::restore(const StoredProperty& p)
{
    // The QPointer is null once the control is destroyed, so a stale entry is skipped.
    if (!p.control || iniFileName_.isEmpty()) return;
    const os::IniFile ini(iniFileName_);
    const QString key = keyOf(p.control, p.property);
    if (!ini.valueExists(kPropertiesSection, key)) return;
    const QString text = ini.readString(kPropertiesSection, key);
    if (QSplitter* splitter = splitterSizes(p.control, p.property)) {
        QList<int> sizes;
        for (const QString& part : text.split(QLatin1Char(','))) {
            bool ok = false;
            const int size = part.toInt(&ok);
            // One bad part drops the whole list, so "200,x" leaves the splitter as it is.
            if (!ok || size < 0) return;
            sizes << size;
        }
        // A count mismatch is ignored too: "200,120" is not applied to a splitter with three
        // panels.
        if (sizes.size() == splitter->count()) splitter->setSizes(sizes);
        return;
    }
    const QMetaProperty meta = p.control->metaObject()->property(
        p.control->metaObject()->indexOfProperty(p.property.constData()));
    QVariant value(text);
    // Bool properties are read as integers: "0" gives false and any other number gives true.
    if (meta.metaType().id() == QMetaType::Bool) {
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok) return;
        value = number != 0;
    } else if (!value.convert(meta.metaType())) {
        return;
    }
    meta.write(p.control, value);
}

void FormStorage::RestoreProperties()
{
    for (const StoredProperty& p : properties_) restore(p);
}

bool FormStorage::SaveProperties()
{
    if (iniFileName_.isEmpty()) return false;
    os::IniFile ini(iniFileName_);
    bool ok = true;
    for (const StoredProperty& p : properties_)
        if (p.control) ok = ini.writeString(kPropertiesSection, keyOf(p.control, p.property), textOf(p.control, p.property)) && ok;
    return ok;
}

bool FormStorage::eventFilter(QObject* watched, QEvent* event)
{
    // Closing a window hides it; a spontaneous hide is only the window being minimised.
    if (active_ && watched == form_ && event->type() == QEvent::Hide && !event->spontaneous()) {
        SavePlacement();
        SaveProperties();
    }
    // The event is never consumed, so the form goes on handling its hide normally.
    return QObject::eventFilter(watched, event);
}

FormStorage* ConfiguraArmazenamentoForm(const QString& NomeForm, QWidget* form)
{
    const std::optional<QString> arquivo = ArquivoLayout(IniDir(), NomeForm, QStringLiteral(".ini"));
    // No usable file name for NomeForm, or no form, gives no storage.
    if (!arquivo || !form) return nullptr;
    // An existing storage that is a direct child is reused, so calling this again adds no second
    // event filter.
    auto* storage = form->findChild<FormStorage*>(QStringLiteral("FormStorage"), Qt::FindDirectChildrenOnly);
    if (!storage) storage = new FormStorage(form);
    // The storage is inactive while its file changes, and is active again before restoring, so
    // later storeProperty calls restore at once.
    storage->setActive(false);
    storage->setIniFileName(*arquivo);
    storage->setActive(true);
    storage->RestorePlacement();
    storage->RestoreProperties();
    return storage;
}

}  // namespace plexon::foundation
