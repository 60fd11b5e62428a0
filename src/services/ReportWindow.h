#pragma once
// What the selection windows of the service reports share: a window freed when closed (its
// form variable cleared), show and close handlers and buttons behind the error boundary, radio
// groups in columns, masked date boxes and the reading of dates and whole numbers typed in them,
// with a message naming the text that is not acceptable.
#include "core/Currency.h"

#include <QDate>
#include <QGroupBox>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plexon::db {
class Dataset;
}

namespace plexon::services {

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportWindow(QWidget* parent = nullptr);
    ~ReportWindow() override;

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // From the constructor: a close frees the window and clears its variable.
    template <class Form>
    void freeOnClose(Form*& formVariable)
    {
        Form* self = static_cast<Form*>(this);
        clearFormVariable_ = [&formVariable, self] {
            if (formVariable == self) formVariable = nullptr;
        };
    }
    QPushButton* button(const QString& name, const QString& caption, std::function<void()> handler);

private:
    std::function<void()> clearFormVariable_;
};

// A group of choices laid out in columns; the items are named "<group>_<index>".
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
               QWidget* parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);
    QString itemText(int index) const;
    void setItemText(int index, const QString& text);
    QRadioButton* item(int index) const;
    int count() const;

signals:
    void clicked(int index);

private:
    QButtonGroup* grupo_;
};

// A group holding an "Inicial" and a "Final" control.
QGroupBox* rangeGroup(QWidget* parent, const QString& name, const QString& caption, QWidget* initial, QWidget* final);

// A date box with the mask "99/99/9999".
QLineEdit* dateBox(const QString& name, QWidget* parent = nullptr);

// The first day of the current month and today, as the date boxes show them.
QString firstDayOfMonthText();
QString todayText();

// The date typed in a box ("dd/mm/yyyy", or with dots); none, after the message
// "<text>" não é uma data válida. (kDataEmBranco for an empty box), when it is not a date.
inline const QString kDataEmBranco = QStringLiteral("Data em branco!");
std::optional<QDate> readDate(const QLineEdit* box);
// The dates of an "Inicial" and a "Final" box; none after the message on the first that is not
// a date.
std::optional<std::pair<QDate, QDate>> readPeriod(const QLineEdit* initial, const QLineEdit* final);
// A whole number typed in a box; none, after a message, when it is not one.
std::optional<qint64> readWholeNumber(const QLineEdit* box);

// A row's date and time as the report lines show them ("dd/mm/yyyy hh:mm"; the date alone
// without a time).
QString dateAndTimeText(db::Dataset& row, const QString& dateField, const QString& timeField);

// A row's money or quantity field as currency (four decimals).
core::Currency amountOf(db::Dataset& row, const QString& field);

// "%<width>.<decimals>n": grouped thousands, right-aligned in the width.
QString amountText(core::Currency value, int width, int decimals = 2);

}  // namespace plexon::services
