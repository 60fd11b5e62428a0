#pragma once
// "Brixel - Escolher Região Fiscal:": chooses a fiscal region by showing the states that belong
// to it. The caller shows it modally and reads `Resultado`: the region's digits, empty when
// cancelled.
#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;
class QTableView;

namespace plexon::db {
class Query;
}

namespace plexon::products {

class TfoConsRegiaoFiscal : public QDialog {
    Q_OBJECT
public:
    explicit TfoConsRegiaoFiscal(QWidget* parent = nullptr);

    void ComboBox1Change();  // the states of the region shown
    void BtnConfirmaClick();
    void BtnCancelarClick();
    void done(int resultado) override;  // every close: both tables close

    QString Resultado;
    QComboBox* ComboBox1;
    QTableView* DBGrid1;
    QPushButton *BtnConfirma, *BtnCancelar;

private:
    db::Query* qrEstados_;
};

}  // namespace plexon::products
