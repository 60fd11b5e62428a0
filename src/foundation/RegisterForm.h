#pragma once
// The shape every register and document editor shares: a page control whose first page is
// the list and whose other pages show one record; a mode letter ("I" including, "A" altering,
// "C" consulting); `Editavel`, which enables the save and edit buttons of the open record;
// Enter moving to the next control (not inside memos and grids); and closing, which only hides
// the form so that the next call reuses it. Button handlers run behind a boundary that shows
// an engine error in an error box instead of letting it end the program.
#include "foundation/FieldBindings.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPushButton;
class QTabWidget;

namespace plexon::foundation {

inline const QString kModoInclusao = QStringLiteral("I");
inline const QString kModoAlteracao = QStringLiteral("A");
inline const QString kModoConsulta = QStringLiteral("C");

class RegisterForm : public QWidget {
    Q_OBJECT
public:
    explicit RegisterForm(QWidget* parent = nullptr);

    QTabWidget* PageControl1;  // list page first, then the record pages
    QWidget* paginaLista() const { return lista_; }
    // Adds a record page (hidden while the list shows).
    QWidget* adicionaPagina(const QString& nome, const QString& titulo);

    // Only the list page, active.
    void mostraLista();
    // The record pages given (in page order), the list hidden; `ativa` becomes current.
    void mostraPaginas(const QList<QWidget*>& visiveis, QWidget* ativa);
    bool paginaVisivel(QWidget* pagina) const;

    QString ModoDocumento;
    bool Editavel() const { return editavel_; }
    // Enables or disables every control registered with segueEditavel.
    void setEditavel(bool editavel);
    void segueEditavel(QWidget* controle);

    // A push button whose click runs the handler behind the error boundary.
    QPushButton* botao(QWidget* pai, const QString& nome, const QString& titulo, std::function<void()> handler);
    // Runs a handler; an exception is shown in an error box with its text.
    static void executa(const std::function<void()>& handler);

    FieldBindings& campos() { return campos_; }

protected:
    // Called at every show and at every close (after which the form is hidden, not destroyed).
    virtual void FormShow() {}
    virtual void FormClose() {}
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* lista_;
    QList<QPointer<QWidget>> seguemEditavel_;
    bool editavel_ = true;
    FieldBindings campos_;
};

}  // namespace plexon::foundation
