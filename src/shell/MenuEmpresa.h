#pragma once
// The company form, main form of the program: brings the install folder's company table up to
// date, lets the user (or the parent program's command line) choose a company, fills the
// company context, points the alias "Brixel" at the company's folder and shows the branch form
// modally. Closing it ends the program.
#include <QDialog>

class QPushButton;
class QTableView;
class QTimer;

namespace plexon::db {
class Table;
}
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::shell {

class TfoMenuEmpresa : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIntervaloTimer1 = 2000;  // ms from the show to the choice

    explicit TfoMenuEmpresa(QWidget* parent = nullptr);
    ~TfoMenuEmpresa() override;

    // Handlers, callable directly.
    void FormShow();      // runs just after every show
    void Timer1Timer();   // group question, automatic choice, last company
    void Button1Click();  // "OK": choose the company of the current row
    void Button2Click();  // "Sair"
    void LocalizaEmpresa1Click();

    db::Table* Table1;  // `Empresa` of the install folder
    QTimer* Timer1;
    // 1 once a company was chosen while fewer than two were offered: the next time the
    // form shows with one company, it closes.
    int Tag = 0;
    int EmpresasOfertadas() const { return ofertadas_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;  // Esc closes, as "Sair"

private:
    void FormClose();
    void atualizaTabelaEmpresas();
    void iniciaPeloOsExec();
    void preencheContextoEmpresa();
    void preselecionaUltimaEmpresa();
    void recusaEscolha(const QString& texto);
    void mostraNaTela();

    QTableView* DBGrid1;
    ui::DatasetModel* modelo_;
    QPushButton* Button1;
    QPushButton* Button2;
    int ofertadas_ = 0;
};

// The group code typed in the group question as the filter uses it: a text that sorts below
// "0" or above "9" (an empty one too) becomes "-1".
QString typedGroupCode(const QString& resposta);

// The instance created at start-up (the main form).
inline TfoMenuEmpresa* foMenuEmpresa = nullptr;

}  // namespace plexon::shell
