// An error escaping an event handler is shown in the error box and the program goes on.
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/WriteTransaction.h"
#include "platform/db/WriteWait.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/HeldWriteLock.h"
#include "support/QStringPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <vector>

using namespace plexon;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qobject_cast<ui::Application*>(qApp)) << "the tests run under the program's application object";
        previous_ = ui::setDialogHandler({.message = [this](const ui::MessageRequest& r) {
            shown_.append(r);
            return ui::Ok;
        }});
    }
    void TearDown() override { ui::setDialogHandler(previous_); }

    QList<ui::MessageRequest> shown_;
    ui::DialogHandler previous_;
};

// A widget whose show handler fails the first time.
class FailingShow : public QWidget {
protected:
    void showEvent(QShowEvent*) override
    {
        if (shows_++ == 0) throw db::DbError(QStringLiteral("database is locked"));
    }

private:
    int shows_ = 0;
};

TEST_F(ApplicationTest, ErrorFromATimerIsShownAndLaterTimersStillRun)
{
    bool later = false;
    QTimer::singleShot(0, [] { throw db::DbError(QStringLiteral("disk I/O error")); });
    QTimer::singleShot(0, [&] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return later; }));

    ASSERT_EQ(shown_.size(), 1);
    EXPECT_EQ(shown_[0].text, QStringLiteral("disk I/O error"));
    EXPECT_EQ(shown_[0].kind, ui::MsgKind::Error);
    EXPECT_TRUE(later);
}

TEST_F(ApplicationTest, ErrorFromAClickedSlotIsShownAndTheButtonStillWorks)
{
    QPushButton button(QStringLiteral("Gravar"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1) throw std::runtime_error("Registro inválido");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_EQ(shown_[0].text, QString::fromUtf8("O programa encontrou um erro inesperado, e a operação em andamento foi "
                                                "interrompida. Anote esta mensagem e avise o suporte do programa.\n"
                                                "Detalhe: Registro inválido"));
}

// What the C++ library says of an error is English and means nothing to the user: a Portuguese
// sentence says what happened, the library's words go on the "Detalhe:" line; a database error
// keeps its own message, and an error that is no standard exception gets the sentence alone.
TEST_F(ApplicationTest, AnErrorOfTheLibraryIsToldInPortugueseWithItsWordsAsTheDetail)
{
    const std::vector<int> dois{1, 2};
    QPushButton biblioteca(QStringLiteral("Calcular"));
    QObject::connect(&biblioteca, &QPushButton::clicked, [&] { (void)dois.at(3); });
    QPushButton banco(QStringLiteral("Gravar"));
    QObject::connect(&banco, &QPushButton::clicked, [] { throw db::DbError::recordLocked(); });
    QPushButton outro(QStringLiteral("Outro"));
    QObject::connect(&outro, &QPushButton::clicked, [] { throw 42; });
    for (QPushButton* b : {&biblioteca, &banco, &outro}) {
        b->show();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    const QString frase = QString::fromUtf8("O programa encontrou um erro inesperado, e a operação em andamento foi "
                                            "interrompida. Anote esta mensagem e avise o suporte do programa.");
    ASSERT_EQ(shown_.size(), 3);
    const auto [sentenca, detalhe] = db::splitDetail(shown_[0].text);
    EXPECT_EQ(sentenca, frase);
    EXPECT_TRUE(detalhe.startsWith("vector::_M_range_check")) << detalhe.toStdString();
    EXPECT_EQ(shown_[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(shown_[1].text, db::kRecordLocked);
    EXPECT_EQ(shown_[2].text, frase);
}

TEST_F(ApplicationTest, ErrorFromAQueuedCallAndAShowHandlerIsShown)
{
    QObject target;
    QMetaObject::invokeMethod(
        &target, [] { throw db::DbError::keyViolation(); }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown_.isEmpty(); }));
    FailingShow w;
    w.show();

    ASSERT_EQ(shown_.size(), 2);
    EXPECT_EQ(shown_[0].text, QStringLiteral("Key violation."));
    EXPECT_EQ(shown_[1].text, QStringLiteral("database is locked"));
    EXPECT_TRUE(w.isVisible());
}

// A box that takes no typing looks it: the window's colour behind its text, and white again when
// it takes typing.
TEST_F(ApplicationTest, ReadOnlyBoxesShowTheWindowsColour)
{
    QLineEdit linha;
    QPlainTextEdit memo;
    const QColor branco = QApplication::palette(&linha).color(QPalette::Base);
    const QColor janela = QApplication::palette(&linha).color(QPalette::Window);
    ASSERT_NE(branco, janela);
    linha.setReadOnly(true);
    memo.setReadOnly(true);
    EXPECT_EQ(linha.palette().color(QPalette::Base), janela);
    EXPECT_EQ(memo.palette().color(QPalette::Base), janela);
    linha.setReadOnly(false);
    memo.setReadOnly(false);
    EXPECT_EQ(linha.palette().color(QPalette::Base), branco);
    EXPECT_EQ(memo.palette().color(QPalette::Base), branco);
}

// A click anywhere in a masked box past what was typed lets the next keys go on from there; a
// click inside the typed part keeps its place, to mend one figure.
TEST_F(ApplicationTest, AClickPastTheTypedPartOfAMaskedBoxKeepsTheKeys)
{
    const struct {
        const char* mask;
        const char* before;  // typed before the click
        const char* after;   // typed after it
        const char* shown;
    } cases[] = {
        {"99/99/9999;_", "", "20122026", "20/12/2026"},
        {"99/99/9999;_", "20", "122026", "20/12/2026"},
        {"99:99;_", "", "0130", "01:30"},
        {"90/90/0000", "2012", "2026", "20/12/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        QLineEdit box;
        box.setInputMask(QString::fromLatin1(c.mask));
        box.resize(200, box.sizeHint().height());
        box.show();
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
        QTest::keyClicks(&box, QString::fromLatin1(c.before));
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 6, box.height() / 2));
        QTest::keyClicks(&box, QString::fromLatin1(c.after));
        EXPECT_EQ(box.displayText().trimmed(), QString::fromLatin1(c.shown));
    }

    // Mending the first figure of a whole date.
    QLineEdit box;
    box.setInputMask(QStringLiteral("99/99/9999;_"));
    box.setText(QStringLiteral("20/12/2026"));
    box.resize(200, box.sizeHint().height());
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
    QTest::keyClicks(&box, QStringLiteral("1"));
    EXPECT_EQ(box.displayText(), QStringLiteral("10/12/2026"));
}

// Every click is an action with the whole wait for another workstation's write: after a click
// whose write waited the limit out, the next click, under a write that ends sooner, waits and
// saves; so do the clicks in a modal window that the exhausted click opened, each with a wait of
// its own, none of its opener's nor of another's in the window. The clicks go through the program's event handling, as the user's do.
TEST_F(ApplicationTest, EachClickWaitsForAWriteOfItsOwnUpToTheLimit)
{
    constexpr int kLimitMs = 400;
    db::setWriteWaitMsForTests(kLimitMs);
    const std::shared_ptr<void> standardWait(nullptr, [](void*) {
        db::setWriteWaitMsForTests(0);
        db::Database::closeAll();
    });
    const plexon::test::TempDir dir;
    db::Database::at(dir.path()).exec(QStringLiteral("CREATE TABLE Nota (Numero INTEGER)"));
    QStringList outcomes;
    qint64 tookMs = 0;
    const auto save = [&] {
        QElapsedTimer clock;
        clock.start();
        try {
            db::WriteTransaction unit(dir.path());
            unit.database().exec(QStringLiteral("INSERT INTO Nota VALUES (1)"));
            unit.commit();
            outcomes << QStringLiteral("saved");
        } catch (const db::DbError& e) {
            outcomes << e.message();
        }
        tookMs = clock.elapsed();
    };
    std::optional<int> otherWritesMs;  // how long the other workstation's write lasts; none: all along
    const auto clickUnderOthersWrite = [&](QPushButton& button, std::optional<int> lasts) {
        otherWritesMs = lasts;
        QTest::mouseClick(&button, Qt::LeftButton);
    };
    const auto saveUnderOthersWrite = [&] {
        const plexon::test::HeldWriteLock other(dir.path(), otherWritesMs);
        save();
    };
    // The message names the wait that happened: the limit, or a little more on a loaded machine.
    const QString timedOut = db::busyMessage(QStringLiteral("0,4 segundo"), QStringLiteral("database is locked"));
    const auto asTimedOut = [&](QStringList seen) {
        for (QString& text : seen)
            for (const char* waited : {"0,5 segundo", "0,6 segundo"})
                if (text == db::busyMessage(QString::fromLatin1(waited), QStringLiteral("database is locked")))
                    text = timedOut;
        return seen;
    };

    QPushButton gravar(QStringLiteral("Gravar"));
    QObject::connect(&gravar, &QPushButton::clicked, saveUnderOthersWrite);
    gravar.show();
    clickUnderOthersWrite(gravar, std::nullopt);
    clickUnderOthersWrite(gravar, kLimitMs / 3);
    EXPECT_EQ(asTimedOut(outcomes), (QStringList{timedOut, QStringLiteral("saved")}));
    EXPECT_GE(tookMs, kLimitMs / 3 - 20);

    // A click that waits the limit out, then opens a modal window in which the user saves.
    outcomes.clear();
    QPushButton abre(QStringLiteral("Abrir"));
    QObject::connect(&abre, &QPushButton::clicked, [&] {
        saveUnderOthersWrite();
        QDialog window;
        auto* gravarNaJanela = new QPushButton(QStringLiteral("Gravar"), &window);
        (new QVBoxLayout(&window))->addWidget(gravarNaJanela);
        QObject::connect(gravarNaJanela, &QPushButton::clicked, saveUnderOthersWrite);
        ui::DialogHandler modal = ui::setDialogHandler({});
        ui::DialogHandler inWindow = modal;
        inWindow.modal = [&](QDialog& d) {
            d.show();
            clickUnderOthersWrite(*gravarNaJanela, std::nullopt);
            clickUnderOthersWrite(*gravarNaJanela, kLimitMs / 3);
            return int(QDialog::Accepted);
        };
        ui::setDialogHandler(inWindow);
        ui::execModal(window);
        ui::setDialogHandler(modal);
    });
    abre.show();
    clickUnderOthersWrite(abre, std::nullopt);
    EXPECT_EQ(asTimedOut(outcomes), (QStringList{timedOut, timedOut, QStringLiteral("saved")}));
    EXPECT_GE(tookMs, kLimitMs / 3 - 20);
}

}  // namespace
