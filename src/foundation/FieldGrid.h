#pragma once
// Labelled fields of a record page laid out a given number of pairs to a row, bound to
// dataset fields through the form's bindings; and the group boxes and scrolling page contents
// that hold them.
#include "foundation/FieldBindings.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace plexon::foundation {

class FieldGrid {
public:
    FieldGrid(QWidget* parent, FieldBindings& bindings, int columns);
    QGridLayout* layout() const { return grid_; }

    // The field with its label (returned; none for an empty text), `span` pairs wide.
    QLabel* add(const QString& label, QWidget* field, int span = 1);
    // An unbound box.
    QLineEdit* text(const QString& label, const QString& name, int maxLength = 0, int span = 1);
    // A box bound to a field.
    QLineEdit* field(const QString& label, const QString& name, db::Dataset* ds, const QString& field,
                     int maxLength = 0, int span = 1);
    QCheckBox* logical(const QString& label, const QString& name, db::Dataset* ds, const QString& field);
    QCheckBox* checkBox(const QString& label, const QString& name);
    // A combo bound to a field, whose items carry the stored values.
    QComboBox* choice(const QString& label, const QString& name, db::Dataset* ds, const QString& field,
                      const QList<QPair<QString, QVariant>>& items);
    void newRow();

private:
    QWidget* parent_;
    FieldBindings& bindings_;
    int columns_;
    QGridLayout* grid_;
    int row_ = 0;
    int column_ = 0;
};

QGroupBox* groupBox(const QString& title, const QString& name, QLayout* content);
// The layout of a page whose contents scroll when the window is small.
QVBoxLayout* scrollingContent(QWidget* page);

}  // namespace plexon::foundation
