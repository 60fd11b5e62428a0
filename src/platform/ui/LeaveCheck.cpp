#include "platform/ui/LeaveCheck.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace plexon::ui {

namespace {

bool running = false;

class LeaveCheck : public QObject {
public:
    LeaveCheck(QWidget* box, std::function<bool()> check) : QObject(box), box_(box), check_(std::move(check))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::FocusOut || running) return false;
        switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                return false;
            default:
                break;
        }
        // Also the focus going back into the box is no leaving of the box it was going to.
        struct Running {
            Running() { running = true; }
            ~Running() { running = false; }
        } guard;
        if (!check_() && box_ && box_->isEnabled() && box_->isVisible()) box_->setFocus();
        return false;
    }

private:
    QPointer<QWidget> box_;
    std::function<bool()> check_;
};

}  // namespace

void checkOnLeave(QWidget* box, std::function<bool()> check)
{
    new LeaveCheck(box, std::move(check));
}

bool leaveCheckRunning()
{
    return running;
}

}  // namespace plexon::ui
