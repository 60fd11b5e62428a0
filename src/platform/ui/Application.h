#pragma once
// The program's application object. Every event handler (slots of queued and direct
// connections reached from an event, timers, show and paint handlers) runs below notify();
// an error that escapes a handler stops there: it is logged, shown in the standard error box
// (HandlerErrors.h), and the program goes on with the next event. It also keeps two looks of every
// box alike: a read-only box shows the window's colour, and a click in a masked box past its
// typed part leaves the cursor where typing goes on. As its loop ends, and as it goes, every
// connection to the data is closed (db::Database::closeAll).
#include <QApplication>

namespace plexon::ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace plexon::ui
