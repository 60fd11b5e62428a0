// The program in a process of its own, for the tests of its end: the program's run
// (shell::runProgram, as its main runs it) with its arguments, the boxes answered through the
// dialog seam (a question "Sim", each text printed on a line "mensagem: ..."), modal windows run
// as the program runs them. It prints "filial" once the branch form shows; a line "sair" on its
// input then presses the form's "Sair" as a user does, and the program ends its own way. A
// signal ends it as it ends the program.
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/ProgramRun.h"

#include <unistd.h>
#include <QDialog>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QWidget>
#include <cstdio>

using namespace plexon;

namespace {

// Prints "filial" as the branch form shows.
class BranchFormWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("MenuFilial")) {
            std::puts("filial");
            std::fflush(stdout);
        }
        return false;
    }
};

void pressSair()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MenuFilial") && w->isVisible())
            if (auto* sair = w->findChild<QPushButton*>(QStringLiteral("BotaoSair")))
                return QTest::mouseClick(sair, Qt::LeftButton);
    std::puts("sem formulario de filial");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ui::setDialogHandler({
        .message =
            [](const ui::MessageRequest& r) {
                std::printf("mensagem: %s\n", qPrintable(QString(r.text).replace(QLatin1Char('\n'), QLatin1Char('|'))));
                std::fflush(stdout);
                return r.kind == ui::MsgKind::Confirmation ? ui::Yes : ui::Ok;
            },
        .modal = [](QDialog& d) { return d.exec(); },
    });
    app.installEventFilter(new BranchFormWatch(&app));
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char line[64] = {};
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) input.setEnabled(false);  // the test closed its end
        if (n > 0 && QByteArray(line).trimmed() == "sair") pressSair();
    });
    return shell::runProgram(app);
}
