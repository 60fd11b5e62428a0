#pragma once
// The frame of the workshop printout forms: the documents in a radio group " Formulário " (the
// first preselected), the branch letterhead composed when the form is shown, the technicians
// open while it is shown, and the trips of the document (`tbDesloc`), opened and closed with
// the item query.
#include "printouts/FirmPrintoutFrame.h"
#include "printouts/Letterheads.h"

#include <QList>
#include <QStringList>

class QGroupBox;
class QRadioButton;

namespace plexon::db {
class Table;
}

namespace plexon::printouts {

inline const QString kImpressaoCaption = QStringLiteral("Impressão");

class WorkshopPrintoutFrame : public FirmPrintoutFrame {
    Q_OBJECT
public:
    WorkshopPrintoutFrame(const QString& formClass, const QStringList& documents, Letterhead letterhead,
                          QWidget* parent = nullptr);

    // Index of the chosen document.
    int chosen() const;
    void done(int result) override;
    virtual void RadioGroup1Click() {}

    QGroupBox* RadioGroup1;
    QList<QRadioButton*> itens;  // RadioGroup1_0, RadioGroup1_1 ...
    db::Table* tbTecn;
    db::Table* tbDesloc;

protected:
    void showEvent(QShowEvent* event) override;
    const QStringList& headerLines() const { return headerLines_; }
    // The firm's address the phone-and-fax letterhead prints (set before the form is shown).
    QString firmEmail;

private:
    Letterhead letterhead_;
    QStringList headerLines_;
};

}  // namespace plexon::printouts
