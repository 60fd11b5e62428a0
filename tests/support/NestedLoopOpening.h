#pragma once
// A window that runs an event loop of its own (a register opened modally from another window),
// opened by a click whose action has already spent two thirds of the write-wait limit waiting for
// another workstation's write. What the user then does in the window comes through the window's
// own loop: actions of their own, each with the whole limit, none with what the opener left.
#include "platform/db/WriteTransaction.h"
#include "platform/db/WriteWait.h"
#include "support/HeldWriteLock.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

namespace plexon::test {

// Clicks a button whose handler writes on `folder` under another workstation's write that lasts
// two thirds of the limit (so it waits that long), then calls `opens`, which shows the window and
// returns once the window's loop ends. `inside` is run by that loop, as the window's first event,
// and works the window; `closes` then closes it, whatever happened inside (or the loop would run
// on). Returns how long the opener's write waited.
inline qint64 openFromAnActionThatSpentTwoThirds(const QString& folder, const std::function<void()>& opens,
                                                 const std::function<void()>& inside,
                                                 const std::function<void()>& closes)
{
    qint64 openerWaitedMs = -1;
    QPushButton opener(QStringLiteral("Abrir"));
    QObject::connect(&opener, &QPushButton::clicked, [&] {
        {
            const HeldWriteLock other(folder, db::writeWaitMs() * 2 / 3);
            QElapsedTimer clock;
            clock.start();
            db::WriteTransaction unit(folder);
            unit.commit();
            openerWaitedMs = clock.elapsed();
        }
        const int openerLoop = QThread::currentThread()->loopLevel();
        QTimer first;  // gone with the handler, should the window run no loop
        first.setSingleShot(true);
        QObject::connect(&first, &QTimer::timeout, [&inside, &closes, openerLoop] {
            EXPECT_GT(QThread::currentThread()->loopLevel(), openerLoop) << "run by the window's own loop";
            inside();
            closes();
        });
        first.start(0);
        opens();
    });
    opener.show();
    QTest::mouseClick(&opener, Qt::LeftButton);
    return openerWaitedMs;
}

}  // namespace plexon::test
