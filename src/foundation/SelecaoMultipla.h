#pragma once
// Multi-record selection: one dialog over any register that gives a code and a description.
// The user searches, picks one or several rows into a selection list and confirms with F3;
// the chosen codes go back, comma-separated, into the caller's edit and into
// ResultadoSelecaoMultipla of the working context. Products, customers, stamp texts and the
// NCM register get their own columns (and the first two their own query).
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace plexon::db {
class Query;
}

namespace plexon::foundation {

struct ParametrosSelecao {
    QString Banco;                 // alias or folder of the query
    QString Sql;                   // select naming the columns Codigo and Descricao
    QString Filtro;                // where clause or empty
    QString Ordem;                 // order clause or empty
    QString CampoCodigo;           // real field behind Codigo
    QString CampoDescricao;        // real field behind Descricao
    QString CampoRetorno;          // field whose values are returned
    QString Aspas;                 // put before and after each returned value
    QLineEdit* Destino = nullptr;  // current selection in, result out; may be null
    int MaxSelecao = 1;
};

class TFoSelecaoMultipla : public QDialog {
    Q_OBJECT
public:
    explicit TFoSelecaoMultipla(const ParametrosSelecao& parametros, QWidget* parent = nullptr);
    ~TFoSelecaoMultipla() override;

    // Opens the list, runs the first search and selects the codes the target edit holds.
    // Query errors (a bad filter, a missing table) are thrown as db::DbError.
    void Prepara();

    void BtnLocalizaClick();
    void BtnSelClick();
    void BtnDelClick();
    void SpeedButton2Click();
    void Btn_selClick();
    void Btn_cancelaClick();
    void Btn_SelectFiltroClick();
    void DbgListaDblClick();
    void DbgListaTitleClick(int coluna);
    void PCentralDblClick();

    // The selected values of CampoRetorno, in selection order.
    QStringList Selecionados() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Steps of the constructor.
    void montaColunas();
    void montaFiltro();
    void montaLista();
    void montaBotoes();
    void montaSelecao();
    void dispoe();

    struct Escolha {
        QString codigo, descricao, retorno;
    };
    struct Coluna {
        QString campo, titulo;
        int largura;
    };

    struct CampoPesquisa {
        QString sql;    // field named in the condition
        QString lista;  // the list's field, whose type says text or integer
    };
    CampoPesquisa campoPesquisa() const;
    void pesquisa();  // throws db::DbError
    enum class Adicao { Adicionada, Repetida, Cheia, SemLinha };
    Adicao adicionaAtual();
    void avisaMaximo();
    void mostraSelecao();

    ParametrosSelecao p_;
    QList<Coluna> colunas_;
    QList<Escolha> escolhas_;
    bool limpou_ = false;                   // the user emptied the selection
    bool clicou_ = false;                   // a row of the result was clicked
    bool marcou_ = false;                   // the user marked rows of the result (Ctrl or Shift click)
    Qt::KeyboardModifiers teclasDoClique_;  // held at the last press on the result grid

    class ModeloLista;
    db::Query* QLista;
    ModeloLista* modeloLista_ = nullptr;
    QStandardItemModel* JSel;
    QWidget* PanelFiltro;
    QComboBox* CbxCampoPesquisa;
    QLineEdit* EditLocaliza;
    QComboBox* CbxFtLogico;
    QTableView* DbgLista;
    QWidget* PCentral;
    QGroupBox* GrSelecionados;
    QTableView* DBGrid2;
};

// Opens the selection dialog modally over the register and writes the confirmed choice into
// parametros.Destino and ResultadoSelecaoMultipla; cancelling leaves both as they were.
void SelecaoMultipla(const QString& Banco, const QString& Sql, const QString& Filtro, const QString& Ordem,
                     const QString& CampoCodigo, const QString& CampoDescricao, const QString& CampoRetorno,
                     const QString& Aspas, QLineEdit* Destino, int MaxSelecao);

// The pieces of Texto between occurrences of Separador; the piece after the last separator
// only when it is not empty, or always when IncluiVazio is true.
QStringList DivideTexto(const QString& Texto, const QString& Separador, bool IncluiVazio);

}  // namespace plexon::foundation
