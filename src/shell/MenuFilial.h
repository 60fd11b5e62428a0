#pragma once
// The branch form: offers the branches of the chosen company; accepting one fills the branch
// context, opens the main menu and loads the company parameters. Shown modally by the company
// form; releases itself when it closes, and the company form shows again.
#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace plexon::shell {

class TMenuFilial : public QDialog {
    Q_OBJECT
public:
    explicit TMenuFilial(QWidget* parent = nullptr);
    ~TMenuFilial() override;  // FormDestroy

    void FormShow();
    void BotaoOKClick();
    void BotaoSairClick();

    QComboBox* ComboBox1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery and FormClose
    void reject() override;                        // Esc asks like "Sair"

private:
    void preencheLista();
    void FormClose();

    QLabel* Label1;
    QLabel* LabelFilialAtual;
    QPushButton* BotaoOK;
    QPushButton* BotaoSair;
};

// List item of a branch: the code in four digits, " - ", the name ("0012 - LOJA CENTRO").
QString branchItemText(int filial, const QString& nome);
// Branch code of a list item: its first four characters; nothing when they are not a number.
std::optional<int> CodigoItemFilial(const QString& item);

// The instance the company form shows; cleared when it is released.
inline TMenuFilial* MenuFilial = nullptr;

}  // namespace plexon::shell
