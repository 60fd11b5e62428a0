/*
 * Turns a QLineEdit into a date box: a Qt input mask of two, two and four digits, a minimum width
 * measured from the font, and a filter owned by the box that swallows its key and input-method
 * events while a leave check runs or a modal window other than the box's own is active.
 */
#include "platform/ui/DateBox.h"

#include "platform/ui/LeaveCheck.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace plexon::ui {

namespace {

// Drops the keys that reach the box while a leave check's message, or another window's
// message, is open.
class KeysHeldDuringCheck : public QObject {
public:
    explicit KeysHeldDuringCheck(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::InputMethod) return false;
        const QWidget* modal = QApplication::activeModalWidget();
        // A modal that is the box's own window does not block typing, so a date box inside a
        // dialog still takes keys.
        return leaveCheckRunning() || (modal && modal != box_->window());
    }

private:
    QLineEdit* box_;
};

}  // namespace

void makeDateBox(QLineEdit* box)
{
    const QString mask = QStringLiteral("99/99/9999;_");
    // Comparing the mask makes a second call a no-op, so the box never gets a second filter.
    if (box->inputMask() == mask) return;  // one already
    box->setInputMask(mask);
    box->setPlaceholderText({});
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    box->installEventFilter(new KeysHeldDuringCheck(box));
}

QLineEdit* dateBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    makeDateBox(box);
    return box;
}

}  // namespace plexon::ui
