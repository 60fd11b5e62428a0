#pragma once
// "Cadastrar Código do Município no Cliente": fills the municipality code of the main and the
// delivery address of every customer and supplier from city and state, after refreshing the
// municipality and state tables from the maker's remote database when asked.
#include <QDialog>

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace plexon::customers {

class TfoAtualizaCodMunicipio : public QDialog {
    Q_OBJECT
public:
    explicit TfoAtualizaCodMunicipio(QWidget* parent = nullptr);
    ~TfoAtualizaCodMunicipio() override;

    void BtnCorrigirClick();

    QCheckBox* CbxImportar;       // "Importar Tabela da Web "
    QPushButton* BtnCorrigir;     // "Corrigir"
    QProgressBar* PbMunicipios;   // municipalities read
    QProgressBar* PbCorrigidos;   // records corrected

    // The Qt SQL driver of the remote database (tests give another).
    QString DriverRemoto = QStringLiteral("QIBASE");
};

// The form while it exists.
inline TfoAtualizaCodMunicipio* foAtualizaCodMunicipio = nullptr;

// The register's "A": creates the form when there is none and shows it modally.
void AbreAtualizaCodMunicipio();

}  // namespace plexon::customers
