#pragma once
// A user's tour of the program's windows, for the tests that enumerate them from the code: the
// forms the main menu opens, the buttons a window offers (on every page it shows), the actions
// of its context menus and the windows those open, modal (through the dialog seam, or with a
// loop of their own) or modeless. Each window found is handed to the test while it is open,
// then closed. The keys a user presses besides (Esc, what is typed where the focus is) are here
// too. What the database holds can be taken whole before and after, to show that nothing was
// written.
#include "platform/db/Database.h"
#include "platform/db/TableDef.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FieldBoxes.h"
#include "support/GridInput.h"
#include "support/Rows.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace plexon::test::sweep {

// What of a form a sweep tries: all of it, or only the parts named (a page, a panel, a button, a
// menu item) with what lies inside them.
struct Scope {
    QStringList parts;  // empty: the whole form
    bool whole() const { return parts.isEmpty(); }
    bool covers(const QObject* o) const
    {
        if (whole()) return true;
        for (; o; o = o->parent())
            if (parts.contains(o->objectName())) return true;
        return false;
    }
};

// Whether a context menu of the sweep's is open: the catchers leave it to the sweep.
inline bool& choosingFromMenu()
{
    static bool escolhendo = false;
    return escolhendo;
}

// Brings forward the tab pages that hold the widget, outermost first (pages the form hides stay
// hidden); true when the widget is then shown.
inline bool bringForward(QWidget* w)
{
    QList<QPair<QTabWidget*, QWidget*>> paginas;
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* pilha = p->parentWidget(); pilha && qobject_cast<QTabWidget*>(pilha->parentWidget()))
            paginas.prepend({static_cast<QTabWidget*>(pilha->parentWidget()), p});
    for (const auto& [abas, pagina] : paginas) {
        const int i = abas->indexOf(pagina);
        if (i < 0 || !abas->isTabVisible(i) || !abas->isTabEnabled(i)) return false;
        if (abas->currentIndex() != i) abas->setCurrentIndex(i);
    }
    return w->isVisible();
}

// The push and tool buttons of the window, by object name, in the order built (radio buttons
// and check boxes are boxes, not buttons).
inline QStringList buttonNames(QWidget* window)
{
    QStringList nomes;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && !b->objectName().isEmpty() &&
            b->window() == window && !nomes.contains(b->objectName()))
            nomes << b->objectName();
    return nomes;
}

// The button of that name, brought forward; null when the user cannot press it now.
inline QAbstractButton* pressable(QWidget* window, const QString& name)
{
    auto* b = window->findChild<QAbstractButton*>(name);
    if (!b || b->window() != window || !bringForward(b) || !b->isEnabled()) {
        if (b && qEnvironmentVariableIsSet("PLEXON_SWEEP_TRACE"))
            qInfo().noquote() << "skip" << window->objectName() + "/" + name << "shown" << b->isVisible() << "enabled"
                              << b->isEnabled();
        return nullptr;
    }
    return b;
}

// The first button the user can press whose caption is the text ("Alterar", "Gravar").
inline QAbstractButton* pressableCaption(QWidget* window, const QString& caption)
{
    for (const QString& nome : buttonNames(window)) {
        auto* b = window->findChild<QAbstractButton*>(nome);
        if (b && b->text().remove(QLatin1Char('&')).trimmed() == caption && pressable(window, nome)) return b;
    }
    return nullptr;
}

inline void press(QAbstractButton* b)
{
    if (qEnvironmentVariableIsSet("PLEXON_SWEEP_TRACE"))
        qInfo().noquote() << "press" << b->window()->objectName() + "/" + b->objectName() << b->text();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// The windows a user action opens, each handed to the visitor while it is open and closed
// after it: modal ones through the dialog seam (its modal handler is taken over while the
// catcher lives; messages and input boxes stay with the handler in place) or with a loop of their
// own, modeless ones once shown. The action runs in a window `depth` windows away from the
// menu; a window farther than `maxDepth`, or one of the platform's own dialogs (files,
// printers), is closed unvisited.
class WindowCatcher {
public:
    using Visit = std::function<void(QWidget* window, int depth)>;

    WindowCatcher(Visit visit, int depth, int maxDepth)
        : visit_(std::move(visit)), profundidade_(depth), maxDepth_(maxDepth)
    {
        ui::DialogHandler h = anterior_ = ui::setDialogHandler({});
        h.modal = [this](QDialog& d) {
            QPointer<QDialog> janela(&d);
            d.setResult(QDialog::Rejected);
            d.show();
            const QScopedValueRollback ocupado(visitando_, true);
            visita(&d);
            if (!janela) return int(QDialog::Rejected);
            const int r = d.result();
            if (d.isVisible()) d.reject();
            return r;
        };
        ui::setDialogHandler(h);
    }
    ~WindowCatcher() { ui::setDialogHandler(anterior_); }

    // Runs the action, visiting every window it opens.
    void run(const std::function<void()>& action)
    {
        const QList<QWidget*> antes = visibleWindows();
        // A window with a loop of its own is visited from inside its loop; a pop-up menu is
        // closed unchosen.
        QTimer vigia;
        vigia.setInterval(0);
        QObject::connect(&vigia, &QTimer::timeout, &vigia, [this, antes] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (qobject_cast<QMenu*>(t) && t->isVisible() && !choosingFromMenu()) t->close();
            if (!visitando_) visitaNovas(antes);
        });
        vigia.start();
        action();
        vigia.stop();
        QCoreApplication::processEvents();
        visitaNovas(antes);
    }

    int opened() const { return abertas_; }

private:
    static QList<QWidget*> visibleWindows()
    {
        QList<QWidget*> w;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && !qobject_cast<QMenu*>(t) && t->windowType() != Qt::ToolTip) w << t;
        return w;
    }
    void visitaNovas(const QList<QWidget*>& antes)
    {
        const QScopedValueRollback ocupado(visitando_, true);
        for (QWidget* w : visibleWindows()) {
            if (antes.contains(w) || visitadas_.contains(w)) continue;
            QPointer<QWidget> janela(w);
            visita(w);
            if (janela && janela->isVisible()) janela->close();
            // A window that would not close (an edit the visit left open) goes all the same, so
            // that a loop of its own ends.
            if (janela && janela->isVisible()) {
                janela->hide();
                if (janela->testAttribute(Qt::WA_DeleteOnClose)) janela->deleteLater();
            }
        }
    }
    void visita(QWidget* w)
    {
        visitadas_ << w;
        const bool plataforma = QString::fromLatin1(w->metaObject()->className()).startsWith(QLatin1Char('Q'));
        if (profundidade_ + 1 > maxDepth_ || plataforma) return;
        ++abertas_;
        visit_(w, profundidade_ + 1);
    }

    Visit visit_;
    int profundidade_;
    int maxDepth_;
    int abertas_ = 0;
    bool visitando_ = false;
    QList<QPointer<QWidget>> visitadas_;
    ui::DialogHandler anterior_;
};

// What a user types into every box of the window that takes typing: a "1" after the text of each
// line edit and memo, the next item of each combo, a click on each check box and radio button,
// and "1" into the first row's cells that take typing.
inline void typeEverywhere(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !bringForward(w) || !w->isEnabled()) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w);
            e && !e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget())) {
            e->setFocus();
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClicks(e, "1");
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w); m && !m->isReadOnly()) {
            QTest::keyClicks(m, "1");
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->count() > 0) {
            c->setFocus();
            QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            static_cast<QAbstractButton*>(w)->click();
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model() && v->model()->rowCount() > 0) {
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (v->model()->flags(v->model()->index(0, c)) & Qt::ItemIsEditable) typeIntoCell(v, 0, c, "1");
        }
    }
}

// The tables of the data folders, as "folder:table".
inline QStringList existingTables(const QStringList& folders)
{
    QStringList tabelas;
    for (const QString& pasta : folders) {
        db::Database& banco = db::Database::at(pasta);
        for (const QString& nome : db::registeredTables())
            if (banco.tableExists(nome)) tabelas << pasta + QLatin1Char(':') + nome;
    }
    return tabelas;
}

// Every row of the tables ("folder:table"), to compare before and after.
inline QMap<QString, QStringList> snapshot(const QStringList& tables)
{
    QMap<QString, QStringList> tudo;
    for (const QString& t : tables) {
        const qsizetype dois = t.lastIndexOf(QLatin1Char(':'));
        QStringList linhas = readRows(t.left(dois), QStringLiteral("SELECT * FROM %1").arg(t.mid(dois + 1)));
        linhas.sort();
        tudo.insert(t, linhas);
    }
    return tudo;
}

// The tables whose rows differ between two snapshots, with the rows gone and come.
inline QStringList differences(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& depois)
{
    QStringList d;
    QStringList tabelas = antes.keys() + depois.keys();
    tabelas.removeDuplicates();
    for (const QString& t : tabelas) {
        const QStringList a = antes.value(t), b = depois.value(t);
        if (a == b) continue;
        QStringList sairam, vieram;
        for (const QString& l : a)
            if (!b.contains(l)) sairam << l;
        for (const QString& l : b)
            if (!a.contains(l)) vieram << l;
        d << t + QStringLiteral(": -[") + sairam.join(QStringLiteral("; ")) + QStringLiteral("] +[") +
                 vieram.join(QStringLiteral("; ")) + QLatin1Char(']');
    }
    return d;
}

// The menu's items that open a form (those whose form exists), in menu order.
inline QList<QAction*> menuFormItems(QWidget* menu)
{
    QList<QAction*> itens;
    for (QAction* a : menu->findChildren<QAction*>())
        if (!a->property("classe").toString().isEmpty() && a->isEnabled() && a->isVisible()) itens << a;
    return itens;
}

// ---- Keys ----

// Types where the focus is, as a user goes on typing after a click: true when it landed in a box
// of the window that took it.
inline bool typeWhereTheFocusIs(QWidget* window, const QString& text = QStringLiteral("7"))
{
    QApplication::setActiveWindow(window);  // the window the user is working in
    QWidget* foco = QApplication::focusWidget();
    if (!foco || foco->window() != window) {
        QTest::keyClicks(window, text);
        return false;
    }
    auto* linha = qobject_cast<QLineEdit*>(foco);
    auto* memo = qobject_cast<QPlainTextEdit*>(foco);
    const QString antes = linha ? linha->text() : memo ? memo->toPlainText() : QString();
    const bool toma = ui::takesTyping(foco);
    QTest::keyClicks(foco, text);
    if (linha) return linha->text() != antes;
    if (memo) return memo->toPlainText() != antes;
    return toma;  // a list box: the key picks an item
}

// Esc pressed where the focus is (on the window when it lies elsewhere).
inline void pressEsc(QWidget* window)
{
    QApplication::setActiveWindow(window);
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco && foco->window() == window ? foco : window, Qt::Key_Escape);
    QCoreApplication::processEvents();
}

// ---- Context menus ----

// Where the user right-clicks for a context menu: on a list's first row, or on the widget.
struct MenuSpot {
    QPointer<QWidget> widget;
    QPoint pos;
    QString name;  // window.widget, for the failures
};

// The widgets of the window that offer a context menu, shown now.
inline QList<MenuSpot> menuSpots(QWidget* window, const Scope& scope = {})
{
    QList<MenuSpot> spots;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const Qt::ContextMenuPolicy p = w->contextMenuPolicy();
        if ((p != Qt::CustomContextMenu && p != Qt::ActionsContextMenu) || w->window() != window || !scope.covers(w) ||
            !bringForward(w))
            continue;
        const QString nome = window->objectName() + QLatin1Char('.') + w->objectName();
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model() && v->model()->rowCount() > 0)
            spots.append({v->viewport(), cellCentre(v, 0, 0), nome});
        else if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            spots.append({area->viewport(), area->viewport()->rect().center(), nome});
        else
            spots.append({w, w->rect().center(), nome});
    }
    return spots;
}

inline QMenu* shownMenu()
{
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(t); m && m->isVisible()) return m;
    return nullptr;
}

// Right-clicks the spot and does `act` in the menu that opens, whether it runs a loop of its own
// or not; the menu is closed after unless `act` chose from it. False when no menu opened.
inline bool withContextMenu(const MenuSpot& spot, const std::function<void(QMenu&)>& act)
{
    if (!spot.widget) return false;
    bool feito = false;
    const QScopedValueRollback escolhendo(choosingFromMenu(), true);
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, &vigia, [&] {
        QMenu* m = shownMenu();
        if (feito || !m) return;
        feito = true;
        vigia.stop();
        QPointer<QMenu> menu(m);
        act(*m);
        if (menu && menu->isVisible()) menu->close();
    });
    vigia.start();
    // A right click: the press, the context menu asked for (as the platform does on the press),
    // the release.
    QTest::mousePress(spot.widget, Qt::RightButton, {}, spot.pos);
    if (spot.widget) {
        QContextMenuEvent pedido(QContextMenuEvent::Mouse, spot.pos, spot.widget->mapToGlobal(spot.pos));
        QApplication::sendEvent(spot.widget, &pedido);
    }
    if (spot.widget) QTest::mouseRelease(spot.widget, Qt::RightButton, {}, spot.pos);
    for (int i = 0; i < 5 && !feito; ++i) QCoreApplication::processEvents();
    vigia.stop();
    return feito;
}

// Between a submenu's text and its action's in a path of menuActions.
inline const QString kSubmenu = QStringLiteral(" \u25B8 ");

// The texts of the actions a user can choose in the menu (submenus' included, as "menu ▸ action").
inline QStringList menuActions(QMenu& menu, const QString& prefix = {})
{
    QStringList textos;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        const QString texto = prefix + a->text().remove(QLatin1Char('&'));
        if (a->menu())
            textos << menuActions(*a->menu(), texto + kSubmenu);
        else
            textos << texto;
    }
    return textos;
}

// The action of the menu with that text (a path through its submenus), clicked as a user does.
inline void chooseAction(QMenu& menu, const QString& path)
{
    QMenu* atual = &menu;
    const QStringList passos = path.split(kSubmenu);
    for (int i = 0; i < passos.size() && atual; ++i)
        for (QAction* a : atual->actions()) {
            if (a->isSeparator() || a->text().remove(QLatin1Char('&')) != passos[i]) continue;
            if (i + 1 < passos.size() && a->menu()) {
                atual->setActiveAction(a);
                a->menu()->popup(atual->mapToGlobal(atual->actionGeometry(a).topRight()));
                atual = a->menu();
            } else {
                QTest::mouseClick(atual, Qt::LeftButton, {}, atual->actionGeometry(a).center());
                atual = nullptr;
            }
            break;
        }
}

}  // namespace plexon::test::sweep
