// The CNPJ inquiry dialog's browser against a local stand-in of the inquiry site: it fills the
// form, submits once, reads the proof page and hands the values to the register's boxes.
#include "customers/web/ConsultaCnpjWeb.h"


#include <gtest/gtest.h>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebEngineView>
#include <unistd.h>

using namespace plexon;
using namespace plexon::customers;

namespace {

// Set before the test program's application starts the browser engine: no GPU (offscreen or a
// virtual display), and no sandbox for a root user, which the engine's sandbox refuses.
const bool kAmbienteDoNavegador = [] {
    // The engine reads these variables when it starts, so they are set in a namespace-scope
    // initializer that runs before the test program creates its application.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// A small web server: the request page with its form, and the proof page (or the request page
// again when the challenge is refused).
class SiteDaReceita : public QObject {
public:
    // With recusaDesafio true, the submit is answered by a redirect back to the request page
    // instead of one to the proof page.
    explicit SiteDaReceita(bool recusaDesafio) : recusa_(recusaDesafio)
    {
        // LocalHost with no port given takes any free port, so solicitacao() reads the port back
        // from the server.
        servidor_.listen(QHostAddress::LocalHost);
        connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                // Each readyRead is answered as one whole request, and the socket is closed after
                // the reply.
                connect(s, &QTcpSocket::readyRead, this, [this, s] { responde(s); });
                // The socket itself is the context, so it deletes itself once the client or the
                // server has closed it.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QUrl solicitacao() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/cnpjreva/Cnpjreva_Solicitacao2.asp").arg(servidor_.serverPort()));
    }
    // Filled in order of arrival, so the tests can check that the browser submitted exactly once.
    QStringList envios;  // the CNPJs submitted

private:
    void responde(QTcpSocket* s)
    {
        const QByteArray pedido = s->readAll();
        // The request line has the form "GET /path?query HTTP/1.0", so the second space-separated
        // piece is the path with its query; value(1) gives an empty array if the line is shorter.
        const QUrl url(QString::fromLatin1(pedido.split(' ').value(1)));
        QByteArray corpo;
        // The form's submit goes to Cnpjreva_Valida.asp; the value in its cnpj query item is
        // recorded before either redirect.
        if (url.path().endsWith("Cnpjreva_Valida.asp")) {
            envios << QUrlQuery(url).queryItemValue("cnpj");
            corpo = recusa_ ? pagina("solicitacao") : pagina("comprovante");
            if (!recusa_) {
                // The browser follows this to Cnpjreva_Comprovante.asp, which the last branch
                // serves as the proof page.
                s->write("HTTP/1.0 302 Found\r\nLocation: /cnpjreva/Cnpjreva_Comprovante.asp\r\nConnection: close\r\n\r\n");
                s->disconnectFromHost();
                return;
            }
            // The erro=1 query lets the refusal test tell the second request page from the first
            // by its address.
            s->write("HTTP/1.0 302 Found\r\nLocation: /cnpjreva/Cnpjreva_Solicitacao2.asp?erro=1\r\nConnection: "
                     "close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        corpo = url.path().endsWith("Cnpjreva_Comprovante.asp") ? pagina("comprovante") : pagina("solicitacao");
        // The reply carries a Content-Length and closes the connection; disconnectFromHost lets
        // pending bytes be written before the socket closes.
        s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
        s->disconnectFromHost();
    }
    static QByteArray pagina(const char* qual)
    {
        if (QByteArray(qual) == "solicitacao")
            return "<html><body><form action='Cnpjreva_Valida.asp' method='get'>"
                   "<input name='origem' value='comprovante'><input name='cnpj' value=''>"
                   "<input type='submit' name='submit1' value='Consultar'></form></body></html>";
        // Each label div is followed by its value div. "NOME EMPRESARIAL" has spaces around it,
        // "UF: RS" is not a bare label, and UF appears twice (SC, then RS), so the dialog's match
        // and its last-one-wins rule are tested.
        return QStringLiteral("<html><body>"
                              "<div>NÚMERO DE INSCRIÇÃO</div><div>11.222.333/0001-81</div>"
                              "<div> NOME EMPRESARIAL </div><div>ACME LTDA</div>"
                              "<div>LOGRADOURO</div><div>RUA DAS FLORES</div>"
                              "<div>NÚMERO</div><div>123A</div>"
                              "<div>CEP</div><div>93.010-120</div>"
                              "<div>UF: RS</div><div>ignorado</div>"
                              "<div>UF</div><div>SC</div><div>UF</div><div>RS</div>"
                              "</body></html>")
            .toUtf8();
    }

    QTcpServer servidor_;
    bool recusa_;
};

struct CaixasDoCliente {
    // Declared in the order alvos() passes them on.
    QLineEdit cnpj, nome, endereco, numero, complemento, bairro, cep, cidade, estado;
    AlvosConsultaCnpj alvos() { return {&cnpj, &nome, &endereco, &numero, &complemento, &bairro, &cep, &cidade, &estado}; }
};

TEST(CnpjInquiryWebTest, FillsSubmitsOnceReadsTheProofAndMarksTheCustomer)
{
    SiteDaReceita site(false);
    // Declared before dialogo, so the boxes are destroyed after the dialog that points at them.
    CaixasDoCliente cliente;
    // Pre-filled so the test can show that a field missing from the proof page overwrites the box
    // with an empty value.
    cliente.complemento.setText("sobra");
    TfoConsultaCnpj dialogo(site.solicitacao(), cliente.alvos());
    dialogo.Edit_CNPJ->setText("11222333000181");
    // Created before the click so an early emission is not missed.
    QSignalSpy lido(&dialogo, &TfoConsultaCnpj::comprovanteLido);
    dialogo.show();
    dialogo.BtnAcessarClick();
    // On a timeout, the message shows the address the browser reached.
    ASSERT_TRUE(lido.wait(30000)) << dialogo.Edit_url->text().toStdString();
    EXPECT_EQ(site.envios, QStringList({"11222333000181"}));
    EXPECT_TRUE(dialogo.Edit_url->text().endsWith("Cnpjreva_Comprovante.asp"));
    EXPECT_EQ(dialogo.Edit_Nome->text(), "ACME LTDA");
    EXPECT_EQ(dialogo.Edit_UF->text(), "RS") << "a label twice: the last";
    EXPECT_TRUE(dialogo.MemoDados->toPlainText().contains("RUA DAS FLORES"));
    // Saved under PLEXON_SCREENSHOT_DIR when it is set, otherwise in the system temp folder.
    dialogo.grab().save(qEnvironmentVariable("PLEXON_SCREENSHOT_DIR", QDir::tempPath()) + "/consulta_cnpj.png");

    dialogo.BtnMarcarNoCliente->click();
    EXPECT_EQ(cliente.cnpj.text(), "11222333000181");
    EXPECT_EQ(cliente.nome.text(), "ACME LTDA");
    EXPECT_EQ(cliente.endereco.text(), "RUA DAS FLORES");
    // "123A" on the page reaches the box as "123", and "93.010-120" reaches the CEP box as
    // "93010120".
    EXPECT_EQ(cliente.numero.text(), "123");
    EXPECT_EQ(cliente.cep.text(), "93010120");
    EXPECT_EQ(cliente.estado.text(), "RS");
    EXPECT_EQ(cliente.complemento.text(), "") << "a value the page lacks is copied empty";
}

TEST(CnpjInquiryWebTest, ARefusedChallengeIsNotSubmittedAgain)
{
    SiteDaReceita site(true);
    CaixasDoCliente cliente;
    TfoConsultaCnpj dialogo(site.solicitacao(), cliente.alvos());
    dialogo.Edit_CNPJ->setText("11222333000181");
    QSignalSpy carregado(dialogo.WebBrowser1, &QWebEngineView::loadFinished);
    dialogo.show();
    dialogo.BtnAcessarClick();
    // The request page, then (after the one submit) the request page again.
    while (!dialogo.Edit_url->text().contains("erro=1")) ASSERT_TRUE(carregado.wait(30000));
    QSignalSpy preenchido(&dialogo, &TfoConsultaCnpj::preenchido);
    // Half a second with no fill shows that the form is not filled and submitted again after the
    // refusal.
    EXPECT_FALSE(preenchido.wait(500));
    EXPECT_EQ(site.envios, QStringList({"11222333000181"}));
}

}  // namespace
