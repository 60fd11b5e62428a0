#include "support/RecordedDialogs.h"

#include <QDialog>

namespace plexon::test {

RecordedDialogs::RecordedDialogs()
{
    previous_ = ui::setDialogHandler({
        .message =
            [this](const ui::MessageRequest& r) {
                messages.append(r);
                texts << r.text;
                kinds << r.kind;
                return answer ? answer(r) : ui::Ok;
            },
        .input =
            [this](const ui::InputRequest& r) {
                prompts << r.title + QLatin1Char('/') + r.prompt;
                defaults << r.defaultValue;
                return inputs.isEmpty() ? ui::InputAnswer{false, {}} : ui::InputAnswer{true, inputs.takeFirst()};
            },
        .modal = [this](QDialog& d) { return modal ? modal(d) : int(QDialog::Rejected); },
    });
}

RecordedDialogs::~RecordedDialogs()
{
    ui::setDialogHandler(previous_);
}

}  // namespace plexon::test
