/*
 * Lets the user pick a fiscal region and see the states assigned to it. The region list is built
 * from the distinct REGIAOFISC values in ESTADO, plus region 9. Each change of the list's text
 * rebinds and reopens the state query, which refreshes the grid through its model. Confirma stores
 * the digits of the chosen text in Resultado and accepts. Cancelar clears Resultado and rejects.
 * Every way of closing the dialog goes through done, which closes the query.
 */
#include "products/ConsRegiaoFiscal.h"

#include "core/Text.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/FormBlocks.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plexon::products {

TfoConsRegiaoFiscal::TfoConsRegiaoFiscal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foConsRegiaoFiscal"));
    setWindowTitle(QStringLiteral("Brixel - Escolher Região Fiscal:"));
    resize(420, 340);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The single ? takes the region number; it is bound in ComboBox1Change, so the query is not
    // opened here.
    qrEstados_ = new db::Query(db::aliases::kBrixel,
                               QStringLiteral("SELECT ESTADO, DESCRICAO, REGIAOFISC FROM ESTADO WHERE REGIAOFISC = ? "
                                              "ORDER BY ESTADO"),
                               this);
    qrEstados_->setObjectName(QStringLiteral("TEstado"));
    auto* modelo = new ui::DatasetModel(qrEstados_,
                                        {{QStringLiteral("ESTADO"), 60, QStringLiteral("Estado")},
                                         {QStringLiteral("DESCRICAO"), 200, QStringLiteral("Nome")},
                                         {QStringLiteral("REGIAOFISC"), 60, QStringLiteral("Região")}},
                                        this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ui::bindTableView(DBGrid1, modelo);
    BtnConfirma = ui::namedButton(this, QStringLiteral("BtnConfirma"), QStringLiteral("Confirma"));
    BtnCancelar = ui::namedButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    connect(BtnConfirma, &QPushButton::clicked, this, &TfoConsRegiaoFiscal::BtnConfirmaClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TfoConsRegiaoFiscal::BtnCancelarClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::fieldLabel(this, {}, QStringLiteral("Região Fiscal:"), ComboBox1));
    layout->addWidget(ComboBox1);
    layout->addWidget(ui::fieldLabel(this, {}, QStringLiteral("Estados vinculados a esta região fiscal:"), DBGrid1));
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BtnConfirma, BtnCancelar}));

    // The regions the states use, then region 9, which is always offered.
    db::Query regioes(db::aliases::kBrixel,
                      QStringLiteral("SELECT REGIAOFISC FROM ESTADO GROUP BY REGIAOFISC ORDER BY REGIAOFISC"));
    regioes.open();
    for (regioes.first(); !regioes.eof(); regioes.next())
        ComboBox1->addItem(QStringLiteral("Região - ") + regioes.field(0).asString());
    ComboBox1->addItem(QStringLiteral("Região - 9"));
    // A drop-down whose text may also be typed; it starts on region 1.
    ComboBox1->setEditable(true);
    {
        // The starting text is set while signals are blocked, and ComboBox1Change is then called
        // once explicitly, after it is connected, to fill the grid for region 1.
        const QSignalBlocker bloqueio(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(QStringLiteral("Região - 1"));
    }
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TfoConsRegiaoFiscal::ComboBox1Change);
    ComboBox1Change();
}

void TfoConsRegiaoFiscal::ComboBox1Change()
{
    qrEstados_->close();
    qrEstados_->clearBindings();
    // The text passes through core::SomenteDigitos before it is bound, so the typed or chosen
    // entry's "Região - " prefix is not sent as the region.
    qrEstados_->addBindValue(core::SomenteDigitos(ComboBox1->currentText()));
    qrEstados_->open();
}

void TfoConsRegiaoFiscal::BtnConfirmaClick()
{
    // Resultado gets the same digits as the query last used, taken from the current text; typing
    // without choosing an entry still counts.
    Resultado = core::SomenteDigitos(ComboBox1->currentText());
    accept();
}

void TfoConsRegiaoFiscal::BtnCancelarClick()
{
    Resultado.clear();
    reject();
}

// Runs for accept, reject and any other close, so the state query is always closed before the
// dialog finishes.
void TfoConsRegiaoFiscal::done(int resultado)
{
    qrEstados_->close();
    QDialog::done(resultado);
}

}  // namespace plexon::products
