#pragma once
// The three search boxes under a branch's product list (code, name, reference). Entering a box
// switches the list to that box's order and empties the box (or all three); typing moves the
// list to the product with the code typed, or to the first name or reference from the text on.
#include <QString>

class QEvent;
class QLineEdit;

namespace plexon::db {
class Table;
}

namespace plexon::products {

class ProductSearchBoxes {
public:
    // What entering a box empties: that box, or all three.
    enum class Esvazia { Entrada, Todas };

    // `produtos` is the list's table, filtered to the current branch.
    ProductSearchBoxes(db::Table& produtos, QLineEdit* codigo, QLineEdit* nome, QLineEdit* referencia, Esvazia esvazia);

    void entraCodigo();
    void entraNome();
    void entraReferencia();
    // A code that is no whole number is reported and leaves the list where it is.
    void codigoMudou();
    void nomeMudou();
    void referenciaMudou();

    // Whether a focus event is the user entering a box, not the window or a pop-up giving the
    // focus back.
    static bool entradaDoUsuario(const QEvent* event);

private:
    void trocaOrdem(QLineEdit* box, const QString& indice);
    void procuraTexto(const QLineEdit* box);

    db::Table& produtos_;
    QLineEdit *codigo_, *nome_, *referencia_;
    Esvazia esvazia_;
    bool esvaziando_ = false;  // the boxes being emptied by an entry: no search then
};

}  // namespace plexon::products
