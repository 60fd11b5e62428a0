/*
 * Shows the CNPJ inquiry site inside a dialog, in an embedded browser that PaginaConsultaCnpj
 * limits to the configured site's host and port. Opening calls BtnAcessarClick, which loads the
 * page and arms a single automatic fill. After each finished load, paginaCarregada runs the fill
 * script on the request page and reads the proof page's text into the labelled read-only boxes. It
 * also refreshes the source tab every time. Every page script goes through executaScript, whose
 * answers are dropped once the destructor clears the shared vivo_ flag. BtnMarcarNoClienteClick
 * copies the read boxes into the target boxes given at construction.
 */
#include "customers/web/ConsultaCnpjWeb.h"

#include "core/Text.h"
#include "customers/ComprovanteCnpj.h"
#include "customers/Logging.h"
#include "platform/ui/Dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

namespace plexon::customers {

namespace {

// A page that loads only addresses of the inquiry site, over http or https.
class PaginaConsultaCnpj : public QWebEnginePage {
public:
    PaginaConsultaCnpj(const QUrl& site, QObject* parent) : QWebEnginePage(parent), site_(site) {}

protected:
    // A request is accepted only when its scheme is http or https and both its host (ignoring
    // case) and its port equal the site's. A URL without a port reports -1, so it matches only a
    // site that names no port either.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        const QString esquema = url.scheme().toLower();
        const bool aceita = (esquema == QLatin1String("http") || esquema == QLatin1String("https")) &&
                            url.host().compare(site_.host(), Qt::CaseInsensitive) == 0 && url.port() == site_.port();
        if (!aceita) qCWarning(lcCustomers) << "the CNPJ inquiry refused to load" << url.toString();
        return aceita;
    }

private:
    QUrl site_;
};

// The tooltip carries the proof label. caixasComRotulo finds the boxes to fill by their tooltip,
// and LeTextoComprovante looks each one up by that same text.
QLineEdit* caixaDeLeitura(const char* nome, const QString& rotulo)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setToolTip(rotulo);
    return e;
}

}  // namespace

TfoConsultaCnpj::TfoConsultaCnpj(const QUrl& pagina, const AlvosConsultaCnpj& alvos, QWidget* parent)
    : QDialog(parent), pagina_(pagina), alvos_(alvos)
{
    setObjectName(QStringLiteral("foConsultaCnpj"));
    setWindowTitle(QStringLiteral("Consulta Cnpj"));
    resize(960, 700);

    Edit_CNPJ = new QLineEdit;
    Edit_CNPJ->setObjectName(QStringLiteral("Edit_CNPJ"));
    Edit_CNPJ->setMaxLength(18);
    const auto botao = [this](const char* nome, const QString& texto, void (TfoConsultaCnpj::*acao)()) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    BtnAcessar = botao("BtnAcessar", QStringLiteral("Acessar"), &TfoConsultaCnpj::BtnAcessarClick);
    BtnPreencher = botao("BtnPreencher", QStringLiteral("Preencher"), &TfoConsultaCnpj::BtnPreencherClick);
    BtnDados = botao("BtnDados", QStringLiteral("Dados"), &TfoConsultaCnpj::BtnDadosClick);
    BtnCodigoFonte = botao("BtnCodigoFonte", QStringLiteral("Codigo Fonte"), &TfoConsultaCnpj::BtnCodigoFonteClick);
    // These stay hidden because paginaCarregada triggers the data and source actions itself and
    // writes the current address into Edit_url.
    BtnDados->hide();
    BtnCodigoFonte->hide();
    Edit_url = new QLineEdit;
    Edit_url->setObjectName(QStringLiteral("Edit_url"));
    Edit_url->hide();
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Cnpj")));
    topo->addWidget(Edit_CNPJ);
    for (QWidget* w : {static_cast<QWidget*>(BtnAcessar), static_cast<QWidget*>(BtnPreencher),
                       static_cast<QWidget*>(BtnDados), static_cast<QWidget*>(BtnCodigoFonte),
                       static_cast<QWidget*>(Edit_url)})
        topo->addWidget(w);
    topo->addStretch(1);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* receita = new QWidget;
    auto* colunaReceita = new QVBoxLayout(receita);
    PnlCarregando = new QLabel(QStringLiteral("Carregando ..."));
    PnlCarregando->setObjectName(QStringLiteral("PnlCarregando"));
    PnlCarregando->setAlignment(Qt::AlignCenter);
    PnlCarregando->hide();
    WebBrowser1 = new QWebEngineView;
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The page is parented to the view, so it is deleted with the view.
    WebBrowser1->setPage(new PaginaConsultaCnpj(pagina_, WebBrowser1));
    colunaReceita->addWidget(PnlCarregando);
    colunaReceita->addWidget(WebBrowser1, 1);
    PageControl1->addTab(receita, QStringLiteral("Receita Federal"));
    MemoFonte = new QPlainTextEdit;
    MemoFonte->setObjectName(QStringLiteral("MemoFonte"));
    PageControl1->addTab(MemoFonte, QStringLiteral("Código Fonte"));
    MemoDados = new QPlainTextEdit;
    MemoDados->setObjectName(QStringLiteral("MemoDados"));
    PageControl1->addTab(MemoDados, QStringLiteral("Dados"));

    Edit_Nome = caixaDeLeitura("Edit_Nome", QStringLiteral("NOME EMPRESARIAL"));
    Edit_Inscricao = caixaDeLeitura("Edit_Inscricao", QStringLiteral("NÚMERO DE INSCRIÇÃO"));
    Edit_Endereco = caixaDeLeitura("Edit_Endereco", QStringLiteral("LOGRADOURO"));
    Edit_Numero = caixaDeLeitura("Edit_Numero", QStringLiteral("NÚMERO"));
    Edit_Complemento = caixaDeLeitura("Edit_Complemento", QStringLiteral("COMPLEMENTO"));
    Edit_Cep = caixaDeLeitura("Edit_Cep", QStringLiteral("CEP"));
    Edit_Bairro = caixaDeLeitura("Edit_Bairro", QStringLiteral("BAIRRO/DISTRITO"));
    Edit_Minicipio = caixaDeLeitura("Edit_Minicipio", QStringLiteral("MUNICÍPIO"));
    Edit_UF = caixaDeLeitura("Edit_UF", QStringLiteral("UF"));
    auto* dados = new QGridLayout;
    const QList<QPair<QString, QLineEdit*>> linhaDados{
        {QStringLiteral("Nome"), Edit_Nome},         {QStringLiteral("CNPJ"), Edit_Inscricao},
        {QStringLiteral("Endereço"), Edit_Endereco}, {QStringLiteral("Nro"), Edit_Numero},
        {QStringLiteral("Compl."), Edit_Complemento}, {QStringLiteral("Cep"), Edit_Cep},
        {QStringLiteral("Bairro"), Edit_Bairro},     {QStringLiteral("Municipio"), Edit_Minicipio},
        {QStringLiteral("UF"), Edit_UF}};
    // There are three label/box pairs per row: entry i goes to row i / 3, with its label at column
    // (i % 3) * 2 and its box just right of it. For example, Compl. (i = 4) lands on row 1,
    // columns 2 and 3.
    for (int i = 0; i < linhaDados.size(); ++i) {
        dados->addWidget(new QLabel(linhaDados[i].first), i / 3, (i % 3) * 2);
        dados->addWidget(linhaDados[i].second, i / 3, (i % 3) * 2 + 1);
    }
    auto* situacao = new QGridLayout;
    const struct {
        const char* nome;
        const char* rotulo;
        const char* legenda;
    } caixasSituacao[] = {
        {"Edit1", "SITUAÇÃO CADASTRAL", "SITUAÇÃO :"},
        {"Edit2", "DATA DA SITUAÇÃO CADASTRAL", "DATA :"},
        {"Edit3", "MOTIVO DE SITUAÇÃO CADASTRAL", "MOTIVO :"},
        {"Edit4", "SITUAÇÃO ESPECIAL", "SITUAÇÃO\nESPECIAL"},
        {"Edit5", "DATA DA SITUAÇÃO ESPECIAL", "DATA :"},
        {"Edit6", "CÓDIGO E DESCRIÇÃO DA ATIVIDADE ECONÔMICA PRINCIPAL", "Cnae I"},
        {"Edit7", "CÓDIGO E DESCRIÇÃO DAS ATIVIDADES ECONÔMICAS SECUNDÁRIAS", "Cnae II"},
    };
    // There are two pairs per row here: Edit3 (i = 2) starts row 1 at column 0, and Edit7 (i = 6)
    // sits alone on row 3.
    int i = 0;
    for (const auto& c : caixasSituacao) {
        situacao->addWidget(new QLabel(QString::fromUtf8(c.legenda)), i / 2, (i % 2) * 2);
        situacao->addWidget(caixaDeLeitura(c.nome, QString::fromUtf8(c.rotulo)), i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* grupoSituacao = new QGroupBox(QStringLiteral("Situação Cadastral"));
    grupoSituacao->setObjectName(QStringLiteral("GroupBox1"));
    grupoSituacao->setLayout(situacao);
    BtnMarcarNoCliente = botao("BtnMarcarNoCliente", QStringLiteral("Marcar no Cliente"),
                               &TfoConsultaCnpj::BtnMarcarNoClienteClick);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(dados);
    layout->addWidget(grupoSituacao);
    layout->addWidget(BtnMarcarNoCliente, 0, Qt::AlignRight);

    // The loading label appears on each load start, and paginaCarregada hides it whether or not
    // the load succeeded.
    connect(WebBrowser1, &QWebEngineView::loadStarted, this, [this] { PnlCarregando->show(); });
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, &TfoConsultaCnpj::paginaCarregada);
}

// Clearing the shared flag mutes script answers that arrive during or after destruction. The
// lambdas still hold their own copy of the flag, so reading it stays valid.
TfoConsultaCnpj::~TfoConsultaCnpj()
{
    *vivo_ = false;
}

void TfoConsultaCnpj::executaScript(const QString& script, std::function<void(const QVariant&)> resposta)
{
    // The callback captures a copy of vivo_ to test liveness; resposta may use this, so it runs
    // only while the flag is still true.
    WebBrowser1->page()->runJavaScript(script, [vivo = vivo_, resposta = std::move(resposta)](const QVariant& r) {
        if (*vivo) resposta(r);
    });
}

// Collects every QLineEdit child with a tooltip, which means the boxes made by caixaDeLeitura.
// Edit_CNPJ and Edit_url set no tooltip and are left out.
QList<QLineEdit*> TfoConsultaCnpj::caixasComRotulo() const
{
    QList<QLineEdit*> caixas;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!e->toolTip().isEmpty()) caixas << e;
    return caixas;
}

void TfoConsultaCnpj::BtnAcessarClick()
{
    // Arms one automatic fill for the load this starts; paginaCarregada consumes it the first time
    // the request page finishes loading.
    envioPendente_ = true;
    WebBrowser1->load(pagina_);
}

void TfoConsultaCnpj::paginaCarregada(bool)
{
    PnlCarregando->hide();
    const QString endereco = WebBrowser1->url().toString();
    Edit_url->setText(endereco);
    if (endereco.contains(kPaginaSolicitacao) && envioPendente_) {
        // One automatic submit per load the dialog starts: a page that comes back (a refused
        // challenge) is left to the user.
        envioPendente_ = false;
        BtnPreencherClick();
    }
    // On the proof page, its text is read into the boxes straight away, without the user pressing
    // Dados.
    if (endereco.contains(kPaginaComprovante)) BtnDadosClick();
    // The source tab is refreshed after every load, whichever page came back.
    BtnCodigoFonteClick();
}

void TfoConsultaCnpj::BtnPreencherClick()
{
    // The script receives the CNPJ as typed. Any non-empty text it returns is appended to the
    // Dados memo, and preenchido is emitted even when it returns nothing.
    executaScript(ScriptPreenchimento(Edit_CNPJ->text()), [this](const QVariant& linhas) {
        if (!linhas.toString().isEmpty()) MemoDados->appendPlainText(linhas.toString());
        emit preenchido();
    });
}

void TfoConsultaCnpj::BtnDadosClick()
{
    // LeTextoComprovante replaces the Dados memo with the page text, so lines appended by an
    // earlier fill are lost.
    executaScript(kScriptTexto, [this](const QVariant& texto) {
        LeTextoComprovante(texto.toString());
        emit comprovanteLido();
    });
}

void TfoConsultaCnpj::BtnCodigoFonteClick()
{
    executaScript(kScriptFonte, [this](const QVariant& fonte) { MemoFonte->setPlainText(fonte.toString()); });
}

void TfoConsultaCnpj::LeTextoComprovante(const QString& texto)
{
    MemoDados->setPlainText(texto);
    const QList<QLineEdit*> caixas = caixasComRotulo();
    QStringList rotulos;
    for (QLineEdit* e : caixas) rotulos << e->toolTip();
    // The page text is split into lines and searched for each box's label. A box whose label is
    // not in the result keeps its previous text.
    const QMap<QString, QString> valores = LeComprovante(texto.split(QLatin1Char('\n')), rotulos);
    for (QLineEdit* e : caixas)
        if (valores.contains(e->toolTip())) e->setText(valores.value(e->toolTip()));
}

void TfoConsultaCnpj::BtnMarcarNoClienteClick()
{
    // A null target in alvos_ is skipped, so a caller may leave out boxes it has no use for.
    const auto copia = [](QLineEdit* alvo, const QString& valor) {
        if (alvo) alvo->setText(valor);
    };
    // The CNPJ and CEP pass through the proof helpers and the number keeps only its digits; the
    // other fields are copied as shown.
    copia(alvos_.cnpj, CnpjDoComprovante(Edit_Inscricao->text()));
    copia(alvos_.nome, Edit_Nome->text());
    copia(alvos_.endereco, Edit_Endereco->text());
    copia(alvos_.numero, core::SomenteDigitos(Edit_Numero->text()));
    copia(alvos_.complemento, Edit_Complemento->text());
    copia(alvos_.bairro, Edit_Bairro->text());
    copia(alvos_.cep, CepDoComprovante(Edit_Cep->text()));
    copia(alvos_.cidade, Edit_Minicipio->text());
    copia(alvos_.estado, Edit_UF->text());
}

void instalaConsultaCnpjWeb()
{
    // The browser engine refuses to start its sandbox as root (a container, a build machine).
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qCWarning(lcCustomers) << "running as root: the CNPJ inquiry's browser runs without its sandbox";
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // Each call builds a fresh dialog on the stack and runs it modally. The dialog is destroyed
    // when execModal returns, which is when vivo_ is cleared.
    defineAbridorConsultaCnpj([](const QString& cnpj, bool preencher, const AlvosConsultaCnpj& alvos) {
        const QUrl pagina = EnderecoConsultaCnpj();
        if (pagina.isEmpty()) {
            ui::warning(QStringLiteral("Endereço da consulta de CNPJ não configurado."));
            return;
        }
        TfoConsultaCnpj dialogo(pagina, alvos);
        dialogo.Edit_CNPJ->setText(cnpj);
        // The copy button shows only when the caller asked to fill the register.
        dialogo.BtnMarcarNoCliente->setVisible(preencher);
        dialogo.BtnAcessarClick();
        ui::execModal(dialogo);
    });
}

}  // namespace plexon::customers
