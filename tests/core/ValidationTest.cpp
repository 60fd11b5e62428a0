/*
 * Checks the document-number and date validators together with the message box they may show. The
 * fixture installs a handler that records every box and answers Ok, and it restores the earlier
 * handler after each test. Document numbers are validated twice, silently and then asking for the
 * message, to show that the flag decides only whether a box appears, never the result. Each
 * invalid date shows exactly one Error box naming the text.
 */
#include "core/Text.h"
#include "core/Validation.h"

#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>
#include <QDate>

#include <initializer_list>
#include <vector>

using namespace plexon::core;

namespace plexon::foundation {
namespace {

// Records every message box shown while the test runs.
class ValidationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::DialogHandler handler;
        handler.message = [this](const ui::MessageRequest& m) {
            shown.push_back(m);
            return ui::Ok;
        };
        // setDialogHandler returns the handler it replaces. TearDown puts that one back, so later
        // tests do not record into this fixture.
        previous_ = ui::setDialogHandler(handler);
    }
    void TearDown() override { ui::setDialogHandler(previous_); }

public:
    std::vector<ui::MessageRequest> shown;

private:
    ui::DialogHandler previous_;
};

struct CasoDoc {
    QString numero;
    bool valido;
    bool mensagem;  // a box is shown when asked
};

// Runs each case silently and then asking for the message, which must be `mensagem`.
void confere(ValidationTest& t, bool (*valida)(const QString&, bool), std::initializer_list<CasoDoc> casos,
             const QString& mensagem)
{
    // `shown` is cleared per case, so each count covers only that case's two calls.
    for (const CasoDoc& c : casos) {
        t.shown.clear();
        EXPECT_EQ(valida(c.numero, false), c.valido) << c.numero.toStdString();
        // The silent call must show nothing, even for an invalid number.
        EXPECT_TRUE(t.shown.empty());
        EXPECT_EQ(valida(c.numero, true), c.valido) << c.numero.toStdString();
        ASSERT_EQ(t.shown.size(), c.mensagem ? 1u : 0u) << c.numero.toStdString();
        if (c.mensagem) {
            EXPECT_EQ(t.shown[0].text, mensagem);
            EXPECT_EQ(t.shown[0].title, QString::fromUtf16(u"Atenção"));
            EXPECT_EQ(t.shown[0].kind, ui::MsgKind::Error);
            EXPECT_EQ(t.shown[0].buttons, ui::Ok);
        }
    }
}

TEST_F(ValidationTest, Cnpj)
{
    // Wrong or missing check digits, and trailing text, get the box. Punctuation, letters, fewer
    // than 12 digits or an empty string fail without one.
    confere(*this, ValidaCnpj,
            {
                {"12345678000195", true, false},
                {"11222333000181", true, false},
                {"00000000000000", true, false},       // repeated digits are not refused
                {"12345678000194", false, true},       // second check digit wrong
                {"12345678000185", false, true},       // first check digit wrong
                {"12345678000195 ", false, true},      // something after the check digits
                {"123456780001", false, true},         // check digits missing
                {"12.345.678/0001-95", false, false},  // punctuation among the first 12: silent
                {"1234567800A195", false, false},
                {"12345678000", false, false},  // fewer than 12
                {"", false, false},
            },
            "C.G.C. Invalido");
    // Stripping the punctuation first with SomenteDigitos turns the silently refused form into a
    // valid number.
    EXPECT_TRUE(ValidaCnpj(SomenteDigitos("12.345.678/0001-95"), true));
}

TEST_F(ValidationTest, Cpf)
{
    // Nine or twelve digits get the box, while eight digits or a punctuated number fail silently.
    confere(*this, ValidaCpf,
            {
                {"52998224725", true, false},
                {"12345678909", true, false},
                {"11111111111", true, false},  // repeated digits are not refused
                {"00000000000", true, false},
                {"52998224724", false, true},
                {"52998224715", false, true},
                {"529982247", false, true},
                {"529982247250", false, true},
                {"529.982.247-25", false, false},
                {"12345678", false, false},
            },
            "CPF Invalido");
    EXPECT_TRUE(ValidaCpf(SomenteDigitos("529.982.247-25"), true));
}

TEST_F(ValidationTest, Data)
{
    // The current year is built at run time, so the last case uses today's year written in four
    // digits.
    const QString anoAtual = QString::number(QDate::currentDate().year());
    struct Caso {
        QString texto;
        bool valida;
    };
    // One- or two-digit day and month, a two- or four-digit year, surrounding blanks and a missing
    // year are all accepted. "29/02/00" passing shows that a two-digit 00 lands on a leap year.
    const Caso casos[] = {
        {"01/02/2026", true},       {"1/2/2026", true},     {"01/02/26", true},
        {"1/2/26", true},           {" 15/03/2026 ", true}, {"29/02/2024", true},
        {"29/02/00", true},         {"31/12/99", true},     {"15/3", true},
        {"29/02/2023", false},      {"31/02/2020", false},  {"00/01/2020", false},
        {"32/01/2020", false},      {"01/13/2020", false},  {"2026-02-01", false},
        {"01.02.2026", false},      {"01/02/20260", false}, {"", false},
        {"  /  /    ", false},      {"01/02/0000", false},  {"1/2/2026x", false},
        {"10/1/" + anoAtual, true},
    };
    for (const Caso& c : casos) {
        shown.clear();
        EXPECT_EQ(ValidaData(c.texto), c.valida) << c.texto.toStdString();
        ASSERT_EQ(shown.size(), c.valida ? 0u : 1u) << c.texto.toStdString();
        if (!c.valida) {
            // The text is appended exactly as passed, blanks included.
            EXPECT_EQ(shown[0].text, "Data Invalida:" + c.texto);
            EXPECT_EQ(shown[0].kind, ui::MsgKind::Error);
            EXPECT_EQ(shown[0].buttons, ui::Ok);
        }
    }
}

}  // namespace
}  // namespace plexon::foundation
