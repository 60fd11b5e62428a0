/*
 * Provides the base for report windows and shared helpers for them. The base window deletes itself
 * on close and moves focus on Enter. It runs FormShow on programmatic shows and FormClose on
 * close, both through RegisterForm::runGuarded. On close it also clears the global pointer to the
 * form. The helpers build radio groups and paired Inicial/Final boxes, and read dates and whole
 * numbers from line edits. When a value is rejected they show an error and return an empty
 * optional. They also format amounts and dates.
 */
#include "services/ReportWindow.h"

#include "foundation/RegisterForm.h"
#include "platform/db/Dataset.h"
#include "platform/os/Clock.h"
#include "platform/print/ReportFormat.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShowEvent>

namespace plexon::services {

namespace {
const QString kFormatoDataJanela = QStringLiteral("dd/MM/yyyy");
}

ReportWindow::ReportWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui::EnterMovesFocus::install(this);
}

// If the window is deleted without a close event, the global pointer to the form is still cleared
// here.
ReportWindow::~ReportWindow()
{
    if (clearFormVariable_) clearFormVariable_();
}

void ReportWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window, so
    // FormShow does not run again and reset the fields.
    if (!event->spontaneous())
        foundation::RegisterForm::closeUnlessOpened(this, foundation::RegisterForm::runGuarded([this] { FormShow(); }));
}

void ReportWindow::closeEvent(QCloseEvent* event)
{
    foundation::RegisterForm::runGuarded([this] { FormClose(); });
    event->accept();
    // Cleared at once, so that an opening before the deletion builds a new window.
    if (clearFormVariable_) std::exchange(clearFormVariable_, {})();
}

QPushButton* ReportWindow::button(const QString& name, const QString& caption, std::function<void()> handler)
{
    return foundation::guardedButton(this, name, caption, std::move(handler));
}

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), grupo_(new QButtonGroup(this))
{
    setObjectName(name);
    auto* grade = new QGridLayout(this);
    // The number of rows is rounded up and buttons fill column by column: 5 items in 3 columns
    // give 2 rows, with items 0 and 1 in column 0, 2 and 3 in column 1, and 4 in column 2.
    const int linhas = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], this);
        r->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        // Each button's id is its list index, which is what itemIndex and the other index methods
        // rely on.
        grupo_->addButton(r, i);
        grade->addWidget(r, i % linhas, i / linhas);
    }
    connect(grupo_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const
{
    // Returns -1 when no button is checked.
    return grupo_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index with no button is ignored.
    if (QAbstractButton* b = grupo_->button(index)) b->setChecked(true);
}

QString RadioGroup::itemText(int index) const
{
    QAbstractButton* b = grupo_->button(index);
    return b ? b->text() : QString();
}

void RadioGroup::setItemText(int index, const QString& text)
{
    if (QAbstractButton* b = grupo_->button(index)) b->setText(text);
}

QRadioButton* RadioGroup::item(int index) const
{
    return qobject_cast<QRadioButton*>(grupo_->button(index));
}

int RadioGroup::count() const
{
    return int(grupo_->buttons().size());
}

QGroupBox* rangeGroup(QWidget* parent, const QString& name, const QString& caption, QWidget* initial, QWidget* final)
{
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    auto* grade = new QGridLayout(g);
    grade->addWidget(new QLabel(QStringLiteral("Inicial"), g), 0, 0);
    grade->addWidget(initial, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Final"), g), 1, 0);
    grade->addWidget(final, 1, 1);
    return g;
}

QLineEdit* dateBox(const QString& name, QWidget* parent)
{
    return ui::dateBox(name, parent);
}

QString firstDayOfMonthText()
{
    // Today's text in dd/MM/yyyy with its first two characters replaced by "01", which gives the
    // first day of the same month and year.
    return QStringLiteral("01") + todayText().mid(2);
}

QString todayText()
{
    return os::Clock::today().toString(kFormatoDataJanela);
}

std::optional<QDate> readDate(const QLineEdit* box)
{
    QString texto = box->text();
    // A box with no digit at all, such as an empty date mask, counts as blank and gets its own
    // message.
    if (!texto.contains(QRegularExpression(QStringLiteral("\\d")))) {
        ui::error(kDataEmBranco);
        return std::nullopt;
    }
    // Dots, as used by the "99.99.9999" masks, become slashes, so both separators parse with the
    // dd/MM/yyyy format.
    texto.replace(QLatin1Char('.'), QLatin1Char('/'));
    const QDate d = QDate::fromString(texto, kFormatoDataJanela);
    if (d.isValid()) return d;
    ui::error(QStringLiteral("\"%1\" não é uma data válida.").arg(box->text()));
    return std::nullopt;
}

std::optional<std::pair<QDate, QDate>> readPeriod(const QLineEdit* initial, const QLineEdit* final)
{
    const auto inicio = readDate(initial);
    if (!inicio) return std::nullopt;
    const auto fim = readDate(final);
    if (!fim) return std::nullopt;
    return std::pair{*inicio, *fim};
}

std::optional<qint64> readWholeNumber(const QLineEdit* box)
{
    bool ok = false;
    // Surrounding spaces are allowed, but an empty box, a sign alone or any other character fails.
    const qint64 n = box->text().trimmed().toLongLong(&ok);
    if (ok) return n;
    ui::error(QStringLiteral("\"%1\" não é um número inteiro válido.").arg(box->text()));
    return std::nullopt;
}

QString dateAndTimeText(db::Dataset& row, const QString& dateField, const QString& timeField)
{
    const QString d = print::fieldText(row, dateField, print::kMaskDate);
    const QTime h = row.fieldByName(timeField).asTime();
    // The time is added only when the field holds a valid time; otherwise just the formatted date
    // is returned.
    return h.isValid() ? d + QLatin1Char(' ') + h.toString(QStringLiteral("HH:mm")) : d;
}

core::Currency amountOf(db::Dataset& row, const QString& field)
{
    return core::Currency::fromDouble(row.fieldByName(field).asFloat());
}

QString amountText(core::Currency value, int width, int decimals)
{
    // Values are padded on the left to the width but not cut, so a longer value pushes past its
    // column.
    return value.toString(decimals, true).rightJustified(width);
}

}  // namespace plexon::services
