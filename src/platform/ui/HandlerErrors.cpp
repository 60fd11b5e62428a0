/*
 * Turns an exception that escaped an event handler into the text the user reads, and shows it. A
 * db::DbError keeps its own message and goes to showError. Any other std::exception gets the fixed
 * interruption sentence, with its what() text added through db::withDetail.
 */
#include "platform/ui/HandlerErrors.h"

#include "platform/db/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"

namespace plexon::ui {

namespace {
const QString kInterrupted = QStringLiteral("O programa encontrou um erro inesperado, e a operação em andamento foi "
                                            "interrompida. ") +
                             db::kReportFault;
}  // namespace

QString handlerErrorText(const std::exception& error)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error)) return dbError->message();
    return db::withDetail(kInterrupted, QString::fromUtf8(error.what()));
}

QString unknownHandlerErrorText()
{
    return kInterrupted;
}

void showHandlerError(const std::exception& error)
{
    // The cast is repeated here so that the db::DbError overload of showError receives the typed
    // error. The plain-text path would only give it the message.
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error)) {
        showError(*dbError);
        return;
    }
    ui::error(handlerErrorText(error));
}

}  // namespace plexon::ui
