#pragma once
// `TfoConsultaCnpj`: the federal revenue's CNPJ inquiry page in an embedded browser. The dialog
// types the CNPJ into the page's form and submits it once per page load it starts; when the
// proof page comes back it reads the registry data by their labels and, on request, copies them
// into the register's boxes. Only the configured http(s) site is loaded.
#include "customers/ConsultaCnpj.h"

#include <QDialog>
#include <QList>
#include <QUrl>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWebEngineView;

namespace plexon::customers {

class TfoConsultaCnpj : public QDialog {
    Q_OBJECT
public:
    TfoConsultaCnpj(const QUrl& pagina, const AlvosConsultaCnpj& alvos, QWidget* parent = nullptr);
    ~TfoConsultaCnpj() override;

    // "Acessar" (and the dialog's opening): loads the inquiry page and arms one automatic submit.
    void BtnAcessarClick();
    void BtnPreencherClick();
    void BtnDadosClick();
    void BtnCodigoFonteClick();
    void BtnMarcarNoClienteClick();
    // The read step on a page's text: the "Dados" memo and the boxes by their labels.
    void LeTextoComprovante(const QString& texto);

    QLineEdit* Edit_CNPJ;
    QLineEdit* Edit_url;
    QPushButton *BtnAcessar, *BtnPreencher, *BtnDados, *BtnCodigoFonte, *BtnMarcarNoCliente;
    QTabWidget* PageControl1;
    QWebEngineView* WebBrowser1;
    QLabel* PnlCarregando;
    QPlainTextEdit *MemoFonte, *MemoDados;
    QLineEdit *Edit_Nome, *Edit_Inscricao, *Edit_Endereco, *Edit_Numero, *Edit_Complemento, *Edit_Cep, *Edit_Bairro,
        *Edit_Minicipio, *Edit_UF;

signals:
    // A step of the page finished (tests wait on these).
    void preenchido();
    void comprovanteLido();

private:
    void paginaCarregada(bool ok);
    // Runs a page script; its answer reaches `resposta` only while the dialog lives (a page
    // going away answers its pending scripts while the dialog's widgets are being destroyed).
    void executaScript(const QString& script, std::function<void(const QVariant&)> resposta);
    QList<QLineEdit*> caixasComRotulo() const;

    QUrl pagina_;
    AlvosConsultaCnpj alvos_;
    bool envioPendente_ = false;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

// Installs the dialog as the register's CNPJ inquiry (the program does at start-up).
void instalaConsultaCnpjWeb();

}  // namespace plexon::customers
