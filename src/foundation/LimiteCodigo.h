#pragma once
// Code ranges dialog: per kind of register (customers, sellers, suppliers, carriers, banks,
// other creditors) the first, last and last used code, as the caller filled them in; choosing a
// kind proposes the row's next code in "PRÓXIMO", which the caller reads after "OK".
// Created at start-up and reused.
#include <QDialog>
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plexon::foundation {

class TLimiteCodigo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLinhas = 6;

    explicit TLimiteCodigo(QWidget* parent = nullptr);

    // Shows the range of row `linha` (0 customers ... 5 other creditors), each value as a
    // number right-aligned in 6 characters, and the code the row proposes: `proximo`, the free
    // code the caller found, or else the last code + 1, not below the range's first code.
    void PreencheLinha(int linha, qint64 de, qint64 a, qint64 ultimo, std::optional<qint64> proximo = std::nullopt);

    void FormShow();          // item names of the installation, no choice, empty proposal
    void RadioGroup1Click();  // proposes the chosen row's next code
    void BotaoOKClick();

    int ItemIndex() const;  // -1: none chosen
    void SetItemIndex(int item);
    QStringList Itens() const;

    // The 18 labels: [row][0 "DE", 1 "A", 2 "ÚLTIMO"].
    std::array<std::array<QLabel*, 3>, kLinhas> Limites{};
    QGroupBox* RadioGroup1;
    QLineEdit* Edit1;
    QPushButton* BotaoOK;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* itens_;
    std::array<std::optional<qint64>, kLinhas> proximos_{};
};

// A code as the labels show it: right-aligned in 6 characters ("  1500").
QString FormataLimite(qint64 codigo);

// Names of the six kinds at an installation (some firms call them otherwise).
QStringList ItensLimiteCodigo(int instalacao);

// The dialog made at start-up.
inline TLimiteCodigo* LimiteCodigo = nullptr;

}  // namespace plexon::foundation
