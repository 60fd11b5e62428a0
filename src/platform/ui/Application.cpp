#include "platform/ui/Application.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Logging.h"

#include <exception>

namespace plexon::ui {

namespace {
// An error that reached a handler's boundary: logged, then shown in the error box (through the
// dialog seam) with its text.
void reportHandlerError(const QString& text)
{
    qCCritical(lcUi).noquote() << "error in an event handler:" << text;
    error(text);
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportHandlerError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportHandlerError(QStringLiteral("Erro desconhecido"));
    }
    return false;
}

}  // namespace plexon::ui
