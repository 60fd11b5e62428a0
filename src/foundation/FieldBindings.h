#pragma once
// Edit controls bound to dataset fields: the register and editor pages show the current record
// in plain widgets and write them back before a post. Line edits (texts, numbers, dates
// "dd/MM/yyyy", times "hh:mm"), plain-text edits (memos), check boxes (logicals) and combo
// boxes whose items carry the stored value as their data.
#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

namespace plexon::db {
class Dataset;
}

namespace plexon::foundation {

class FieldBindings {
public:
    // Binds the widget to the field of the dataset. A line edit of a date, time or number checks
    // its text as the user leaves it (the message names its caption, the focus stays); one of a
    // text takes no more characters than the field holds.
    void liga(QWidget* controle, db::Dataset* dataset, const QString& campo);

    // Shows the current records (empty controls for a closed or empty dataset).
    void carrega();
    // Writes every control into its field; datasets that are not in insert or edit are skipped.
    // A value the field cannot take (a date that is no date) is refused with DbError, whose
    // message names the control's caption ("Data Nota: 31/02/2026 não é uma data válida.").
    void grava();
    // Writes the controls bound to this dataset only.
    void grava(db::Dataset* dataset);
    // Read-only controls while consulting.
    void setSomenteLeitura(bool somenteLeitura);

    // The control bound to the field, or null.
    QWidget* controle(db::Dataset* dataset, const QString& campo) const;

private:
    struct Vinculo {
        QPointer<QWidget> controle;
        db::Dataset* dataset;
        QString campo;
    };
    QList<Vinculo> vinculos_;
};

}  // namespace plexon::foundation
