#pragma once
// "Relatorio do Cadastro - Completo": the branch's customers or suppliers, five lines each, in
// name or code order, on the text-report engine.
#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace plexon::customers {

// What the dialog asks, converted.
struct FiltroCadastroCompleto {
    int filial = 0;
    bool porNome = false;
    QString nomeInicial, nomeFinal;
    int codigoInicial = 0, codigoFinal = 999999;
    QDate dataInicial, dataFinal;  // a registration-date filter only when both are valid
    bool inativos = false;
};

inline constexpr int kLarguraCadastroCompleto = 132;

// Prints the records on the job that is running (its page settings made), a page header
// whenever a record does not fit; returns the records printed.
int ImprimeCadastroCompleto(const FiltroCadastroCompleto& filtro);

class TFoRelCadCliFor;
inline TFoRelCadCliFor* FoRelCadCliFor = nullptr;

class TFoRelCadCliFor : public QDialog {
    Q_OBJECT
public:
    explicit TFoRelCadCliFor(QWidget* parent = nullptr);
    ~TFoRelCadCliFor() override;

    void cbOrdemChange();
    void btImprimirClick();

    QComboBox* cbOrdem;  // "Alfabetica", "Codigo"; none chosen at first
    QLineEdit *edNomeInicial, *edNomeFinal, *edCodigoInicial, *edCodigoFinal, *edDataCadInicial, *edDataCadFinal;
    QCheckBox* cbImprimirInativos;
    QPushButton *btImprimir, *btFechar;
};

// The register's "Relatórios" / "Cadastro - Completo": the dialog (made on first use), modeless.
void AbreRelCadCliFor();

}  // namespace plexon::customers
