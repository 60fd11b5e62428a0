/*
 * Tests the dialog layer's replaceable handler. Each helper (information, warning, error, confirm,
 * message, inputBox, execModal) hands its request to the handler that setDialogHandler installed,
 * so no real window appears. The handler persists between calls, so the fixture clears it after
 * every test. The cases check what the handler receives, how confirm maps answers, which default
 * answers come back when a handler member is empty, and that setDialogHandler returns the previous
 * handler.
 */
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>
#include <QDialog>

using namespace plexon::ui;

namespace {

class DialogsTest : public ::testing::Test {
protected:
    // An empty handler clears it; otherwise a lambda that captures a finished test's locals would
    // stay installed, and the last test's expectation of no handler would fail.
    void TearDown() override { setDialogHandler({}); }
};

TEST_F(DialogsTest, HandlerReadsTextKindButtonsAndTitle)
{
    QList<MessageRequest> shown;
    // The designated initializer fills only the message member, so input and modal stay empty.
    setDialogHandler({.message = [&](const MessageRequest& r) {
        shown.append(r);
        // With No as the only answer, confirm is false and message reports No whatever buttons
        // were offered.
        return No;
    }});
    information("Registro gravado");
    warning("Cliente sem CNPJ");
    error("Key violation.");
    EXPECT_FALSE(confirm("Confirma a exclusão?"));
    // The handler's answer comes back even when it is not among the buttons offered (Ok | Cancel).
    EXPECT_EQ(message("Texto", MsgKind::Plain, Ok | Cancel, "Seleção da Empresa"), No);

    ASSERT_EQ(shown.size(), 5);
    const struct {
        const char* text;
        MsgKind kind;
        int buttons;
    } expected[] = {
        {"Registro gravado", MsgKind::Information, Ok}, {"Cliente sem CNPJ", MsgKind::Warning, Ok},
        {"Key violation.", MsgKind::Error, Ok},         {"Confirma a exclusão?", MsgKind::Confirmation, Yes | No},
        {"Texto", MsgKind::Plain, Ok | Cancel},
    };
    // Requests arrive in call order. The shortcut helpers offer Ok, and confirm offers Yes | No as
    // a Confirmation.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shown[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(shown[i].kind, expected[i].kind) << i;
        EXPECT_EQ(shown[i].buttons, expected[i].buttons) << i;
    }
    // A helper called without a title passes an empty one.
    EXPECT_TRUE(shown[0].title.isEmpty());
    EXPECT_EQ(shown[4].title, QString::fromUtf8("Seleção da Empresa"));
}

TEST_F(DialogsTest, ConfirmIsTrueOnlyForYes)
{
    // Ok and Cancel count as not confirmed, just as No does.
    for (Button answer : {Yes, No, Cancel, Ok}) {
        setDialogHandler({.message = [answer](const MessageRequest&) { return answer; }});
        EXPECT_EQ(confirm("Sair?"), answer == Yes) << answer;
    }
}

TEST_F(DialogsTest, InputBoxGivesTheHandlersAnswer)
{
    InputRequest seen;
    setDialogHandler({.input = [&](const InputRequest& r) {
        seen = r;
        return InputAnswer{true, "12"};
    }});
    const InputAnswer answer = inputBox("Grupo", "Codigo");
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.value, "12");
    EXPECT_EQ(seen.title, "Grupo");
    EXPECT_EQ(seen.prompt, "Codigo");
    // Two arguments leave password off.
    EXPECT_FALSE(seen.password);

    setDialogHandler({.input = [](const InputRequest&) { return InputAnswer{false, {}}; }});
    EXPECT_FALSE(inputBox("Senha", "Digite", "", true).accepted);
}

TEST_F(DialogsTest, ModalDialogsGoThroughTheHandler)
{
    QString seenName;
    setDialogHandler({.modal = [&](QDialog& d) {
        seenName = d.objectName();
        return int(QDialog::Accepted);
    }});
    QDialog dialog;
    dialog.setObjectName("foTipoImpr");
    EXPECT_EQ(execModal(dialog), QDialog::Accepted);
    EXPECT_EQ(seenName, "foTipoImpr");
}

TEST_F(DialogsTest, MissingMembersFallBackToDefaultAnswersWithoutShowingAnything)
{
    // With only message set, inputBox accepts its default text and execModal answers Rejected.
    setDialogHandler({.message = [](const MessageRequest&) { return Ok; }});
    const InputAnswer input = inputBox("Nome Empresa", "Nome", "PADARIA");
    EXPECT_TRUE(input.accepted);
    EXPECT_EQ(input.value, "PADARIA");
    QDialog dialog;
    EXPECT_EQ(execModal(dialog), QDialog::Rejected);

    // With only input set, message answers by itself. Yes | No gives Yes, so an unattended confirm
    // is true, and a lone Cancel gives Cancel.
    setDialogHandler({.input = [](const InputRequest&) { return InputAnswer{}; }});
    EXPECT_EQ(message("x", MsgKind::Plain, Ok | Cancel), Ok);  // the first button offered
    EXPECT_EQ(message("x", MsgKind::Confirmation, Yes | No), Yes);
    EXPECT_EQ(message("x", MsgKind::Plain, Cancel), Cancel);
}

TEST_F(DialogsTest, SetDialogHandlerReturnsThePreviousOne)
{
    EXPECT_FALSE(hasDialogHandler());
    setDialogHandler({.message = [](const MessageRequest&) { return Yes; }});
    EXPECT_TRUE(hasDialogHandler());
    // The returned handler lets the test reinstall the first one at the next step.
    DialogHandler previous = setDialogHandler({.message = [](const MessageRequest&) { return No; }});
    EXPECT_FALSE(confirm("?"));
    setDialogHandler(previous);
    EXPECT_TRUE(confirm("?"));
    // An empty handler counts as none.
    setDialogHandler({});
    EXPECT_FALSE(hasDialogHandler());
}

}  // namespace
