#pragma once
// The main menu: opens every module once a branch is accepted, chooses the quote editor and
// the service-order report of the installation, names the documents for it, and can show a
// panel of the open quotes and service orders. Releases itself when closed; the branch form
// then comes back (or, started with arguments, the program ends).
#include <QDate>
#include <QMainWindow>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTableView;

namespace plexon::db {
class Query;
}
namespace plexon::ui {
class DatasetModel;
}

namespace plexon::shell {

class TfoMenuOS : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kAlturaComPainel = 400;
    static constexpr int kAlturaSemPainel = 55;
    static constexpr int kAlturaPainel = 300;

    explicit TfoMenuOS(QWidget* parent = nullptr);  // FormCreate
    ~TfoMenuOS() override;                          // FormDestroy

    void FormShow();

    // Menu items.
    void Clientes1Click();
    void Equipamentos1Click();
    void Equipe1Click();
    void FichadeMateriais1Click();
    void Marcas1Click();
    void Produtos1Click();
    void Qualificaes1Click();
    void TiposdeServio1Click();
    void Sair1Click();
    void Mn_ExibeOcultaOsClick();
    void AgendamentodeServios1Click();
    void OrdemServio1Click();
    void AgendadeServios1Click();
    void ItensUsadosemOS1Click();
    void OrdemServio2Click();
    void ServiosporTcnico1Click();

    // Open-orders panel.
    void ExibeOsAberto();
    void OcultaOsAberto();
    void ActSelOsExecute();  // double-click on the panel's grid
    bool PainelVisivel() const;
    int TotalAberto() const { return totalAberto_; }
    int TotalAtrasado() const { return totalAtrasado_; }

    QAction* Mn_ExibeOcultaOs;
    QAction* OrdemServio1;
    QAction* OrdemServio2;
    QAction* AgendadeServios1;
    QAction* ActSelOs;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormClose

private:
    QAction* item(QMenu* menu, const QString& nome, const QString& titulo, void (TfoMenuOS::*handler)(),
                  const QString& classe = {});
    void atualizaItens();
    bool abre(const QString& classe);
    void criaPainel();
    void leOsAberto();  // the panel's query and totals read again

    int ganchoDocumentos_ = -1;
    QList<QMenu*> menus_;
    db::Query* qrOsAberto_ = nullptr;
    ui::DatasetModel* modeloOsAberto_ = nullptr;
    QFrame* PnlOsAberto = nullptr;
    QLabel* LblTotalAberto = nullptr;
    QLabel* LblTotalAtrasado = nullptr;
    QTableView* GridOsAberto = nullptr;
    int totalAberto_ = 0;
    int totalAtrasado_ = 0;
};

// The instance in use; cleared when it is released.
inline TfoMenuOS* foMenuOS = nullptr;

// Creates the menu when there is none, shows it and brings it to the front; the hook that the
// branch form calls (installMainMenu).
QWidget* openMenuOS();

// Days after its forecast date from which an open document counts as late.
inline constexpr int kDiasAtraso = 15;
// Late: more than kDiasAtraso days past the forecast date, or no forecast date at all.
bool OsAtrasada(const QDate& previsao, const QDate& hoje);

}  // namespace plexon::shell
