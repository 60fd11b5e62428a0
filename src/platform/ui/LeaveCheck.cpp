#include "platform/ui/LeaveCheck.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace plexon::ui {

namespace {

bool running = false;

// Focus moved by a window, a pop-up or the menu bar rather than by the user in the form.
bool movedByWindow(QEvent* event)
{
    switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            return true;
        default:
            return false;
    }
}

class LeaveCheck : public QObject {
public:
    LeaveCheck(QWidget* box, std::function<bool()> check) : QObject(box), box_(box), check_(std::move(check))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::FocusOut || running || movedByWindow(event)) return false;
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

class EnterHandler : public QObject {
public:
    EnterHandler(QWidget* box, std::function<void()> handler) : QObject(box), box_(box), handler_(std::move(handler))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::FocusIn || running || movedByWindow(event)) return false;
        handler_();
        return false;
    }

private:
    QObject* box_;
    std::function<void()> handler_;
};

}  // namespace

void onEnter(QWidget* box, std::function<void()> handler)
{
    new EnterHandler(box, std::move(handler));
}

void checkOnLeave(QWidget* box, std::function<bool()> check)
{
    new LeaveCheck(box, std::move(check));
}

bool leaveCheckRunning()
{
    return running;
}

}  // namespace plexon::ui
