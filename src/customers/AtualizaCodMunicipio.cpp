/*
 * Builds the dialog that refreshes the municipality tables and fills in the customers'
 * municipality codes. Its single button first imports the remote tables when the box is ticked,
 * then runs the correction, with each step reporting progress into its own bar. It then warns
 * about records held by other users and closes. The dialog deletes itself on close, and its
 * destructor clears the shared pointer, so AbreAtualizaCodMunicipio creates a fresh form the next
 * time.
 */
#include "customers/AtualizaCodMunicipio.h"

#include "customers/CodigosMunicipio.h"
#include "foundation/RegisterForm.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace plexon::customers {

TfoAtualizaCodMunicipio::TfoAtualizaCodMunicipio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foAtualizaCodMunicipio"));
    setWindowTitle(QStringLiteral("Cadastrar Código do Município no Cliente"));
    setAttribute(Qt::WA_DeleteOnClose);
    CbxImportar = new QCheckBox(QStringLiteral("Importar Tabela da Web "));
    CbxImportar->setObjectName(QStringLiteral("CbxImportar"));
    CbxImportar->setToolTip(QStringLiteral("Marque caso não tenha atualizada a tabela de codigo de municipios"));
    BtnCorrigir = new QPushButton(QStringLiteral("Corrigir"));
    BtnCorrigir->setObjectName(QStringLiteral("BtnCorrigir"));
    PbMunicipios = new QProgressBar;
    PbMunicipios->setObjectName(QStringLiteral("PbMunicipios"));
    PbCorrigidos = new QProgressBar;
    PbCorrigidos->setObjectName(QStringLiteral("PbCorrigidos"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CbxImportar);
    layout->addWidget(new QLabel(QStringLiteral("Municípios lidos")));
    layout->addWidget(PbMunicipios);
    layout->addWidget(new QLabel(QStringLiteral("Registros corrigidos")));
    layout->addWidget(PbCorrigidos);
    layout->addWidget(BtnCorrigir, 0, Qt::AlignRight);
    resize(420, 200);
    connect(BtnCorrigir, &QPushButton::clicked, this,
            [this] { foundation::RegisterForm::runGuarded([this] { BtnCorrigirClick(); }); });
}

TfoAtualizaCodMunicipio::~TfoAtualizaCodMunicipio()
{
    // Cleared only while the pointer still refers to this form, so a pointer to another form is
    // kept.
    if (foAtualizaCodMunicipio == this) foAtualizaCodMunicipio = nullptr;
}

void TfoAtualizaCodMunicipio::BtnCorrigirClick()
{
    // Makes a progress callback for one bar; the maximum is set on every call, so a total that
    // grows between calls still shows correctly.
    const auto mostra = [](QProgressBar* barra) {
        return [barra](int feitos, int total) {
            barra->setMaximum(total);
            barra->setValue(feitos);
        };
    };
    // The import, when ticked, runs before the correction, and its progress goes to the first bar.
    if (CbxImportar->isChecked())
        GravaMunicipios(LeMunicipiosRemotos(data::LeConexaoRemota(), DriverRemoto), {}, mostra(PbMunicipios));
    const ResultadoCorrecao r = CorrigeCodMunicipios({}, mostra(PbCorrigidos));
    // Blocked records are listed one per line; when there are none, no warning shows.
    if (!r.bloqueados.isEmpty())
        ui::warning(QStringLiteral("Os cadastros abaixo estavam em uso por outro usuário e não foram corrigidos:\n") +
                    r.bloqueados.join(QLatin1Char('\n')));
    // With WA_DeleteOnClose set, this deletes the form once control returns to the event loop.
    close();
}

void AbreAtualizaCodMunicipio()
{
    // Reuses the form while it exists; otherwise a new one is made and the shared pointer set.
    if (!foAtualizaCodMunicipio) foAtualizaCodMunicipio = new TfoAtualizaCodMunicipio;
    ui::execModal(*foAtualizaCodMunicipio);
}

}  // namespace plexon::customers
