#include "shell/MenuEmpresa.h"

#include "core/ContextEvents.h"
#include "core/Contexto.h"
#include "data/CompanyFolders.h"
#include "data/DMFilial.h"
#include "data/DataTables.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormBlocks.h"
#include "shell/Logging.h"
#include "shell/MenuFilial.h"
#include "shell/ProgramControl.h"
#include "shell/WritableFolders.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace plexon::shell {

using core::contexto;
using core::startedByOsExec;

namespace {

const QString kEmpresa = QStringLiteral("Empresa");

// The company table is there: the install folder's database holds `Empresa`. Checked without
// creating anything.
bool empresasExistem()
{
    const QString pasta = os::Paths::installDir();
    if (!db::Database::hasDatabase(pasta)) return false;
    try {
        return db::Database::at(pasta).tableExists(kEmpresa);
    } catch (const db::DbError& e) {
        qCWarning(lcShell).noquote() << "company table unreadable:" << e.message();
        return false;
    }
}

QString textoSemCadastro()
{
    return QStringLiteral("Cadastro de empresas não encontrado: %1Empresa").arg(os::Paths::windowsInstallDir());
}

}  // namespace

QString typedGroupCode(const QString& resposta)
{
    if (resposta < QLatin1String("0") || resposta > QLatin1String("9")) return QStringLiteral("-1");
    return resposta;
}

TfoMenuEmpresa::TfoMenuEmpresa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foMenuEmpresa"));
    setWindowTitle(QStringLiteral("Seleção da Empresa"));
    setFixedSize(443, 318);

    Table1 = new db::Table(this);
    Table1->setObjectName(QStringLiteral("Table1"));
    Table1->setTableName(kEmpresa);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    modelo_ = new ui::DatasetModel(Table1, {{QStringLiteral("Codigo"), 42}, {QStringLiteral("Nome"), 343}}, this);
    ui::bindTableView(DBGrid1, modelo_);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* localiza = new QAction(QStringLiteral("Localiza Empresa"), DBGrid1);
    localiza->setObjectName(QStringLiteral("LocalizaEmpresa1"));
    DBGrid1->addAction(localiza);
    connect(localiza, &QAction::triggered, this, &TfoMenuEmpresa::LocalizaEmpresa1Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfoMenuEmpresa::Button1Click);

    Button1 = ui::namedButton(this, QStringLiteral("Button1"), QStringLiteral("OK"));
    Button1->setDefault(true);
    Button2 = ui::namedButton(this, QStringLiteral("Button2"), QStringLiteral("Sair"));
    Button2->setAutoDefault(false);
    for (QPushButton* b : {Button1, Button2}) b->setMinimumWidth(88);
    connect(Button1, &QPushButton::clicked, this, &TfoMenuEmpresa::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfoMenuEmpresa::Button2Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(ui::buttonRow({Button1, Button2}));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kIntervaloTimer1);
    connect(Timer1, &QTimer::timeout, this, &TfoMenuEmpresa::Timer1Timer);

    ui::EnterMovesFocus::install(this);
}

TfoMenuEmpresa::~TfoMenuEmpresa()
{
    if (foMenuEmpresa == this) foMenuEmpresa = nullptr;
}

void TfoMenuEmpresa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the show has completed: the sequence may open the branch form modally or close
    // this form.
    QMetaObject::invokeMethod(this, &TfoMenuEmpresa::FormShow, Qt::QueuedConnection);
}

void TfoMenuEmpresa::FormShow()
{
    setWindowState(Qt::WindowNoState);
    // The date format is the program's own (dd/MM/yyyy, pt-BR locale): nothing is written to
    // the user's settings.
    const bool existe = empresasExistem();
    if (existe) atualizaTabelaEmpresas();
    move(-1000, y());

    auto& c = contexto();
    c.EmpresaDbAberta = false;
    ofertadas_ = 0;
    if (existe) {
        try {
            if (Table1->active()) {
                Table1->refresh();
            } else {
                Table1->setDatabaseName(os::Paths::installDir());
                Table1->open();
            }
            c.EmpresaDbAberta = true;
            ofertadas_ = Table1->recordCount();
        } catch (const db::DbError& e) {
            Table1->close();
            ui::error(e.message());
        }
    }
    Timer1->start();
    if (startedByOsExec()) iniciaPeloOsExec();
}

// Columns added since the first installations, and the store number of the rows that lack it.
// Errors are logged only: another workstation may be doing the same.
void TfoMenuEmpresa::atualizaTabelaEmpresas()
{
    const QString pasta = os::Paths::installDir();
    try {
        if (const db::TableDef* def = db::findTableDef(kEmpresa)) db::Database::at(pasta).ensureTable(*def);
        db::Query qrAux(pasta, QStringLiteral("UPDATE Empresa SET LOJA = CODIGO WHERE LOJA IS NULL"));
        qrAux.execSql();
    } catch (const db::DbError& e) {
        qCInfo(lcShell).noquote() << "company table not brought up to date:" << e.message();
    }
}

// Started by the parent program: the company of argument 2, the user of arguments 4 and 5.
void TfoMenuEmpresa::iniciaPeloOsExec()
{
    Timer1->stop();
    const QString codigo = core::commandLineArgument(2);
    if (!contexto().EmpresaDbAberta) {
        recusaEscolha(textoSemCadastro());
        return;
    }
    // A code that names no company ends the start: choosing some other company would run the
    // parent's user on the wrong data.
    bool numero = false;
    const int cod = codigo.toInt(&numero);
    bool achou = false;
    try {
        achou = numero && Table1->locate(QStringLiteral("Codigo"), cod);
    } catch (const db::DbError& e) {
        qCWarning(lcShell).noquote() << "company" << codigo << "not read:" << e.message();
    }
    if (!achou) {
        recusaEscolha(QStringLiteral("Empresa não cadastrada: %1").arg(codigo));
        return;
    }

    auto& c = contexto();
    c.ExecutadoPorOsExec = true;
    QString base = os::IniFile(os::Paths::installFile(QStringLiteral("newlogin.ini")))
                       .readString(QStringLiteral("BaseLogin"), QStringLiteral("Base"));
    if (!base.endsWith(QLatin1Char('\\'))) base += QLatin1Char('\\');
    c.DirBaseLogin = base;
    c.CodUsuario = core::commandLineArgument(4);
    c.NivelUsuario = core::commandLineArgument(5);
    c.ControlaPermissoes = true;
    core::notifyContext(core::ContextEvent::UserSet);
    Button1Click();
}

void TfoMenuEmpresa::Timer1Timer()
{
    Timer1->stop();
    if (Tag == 0) {
        if (ofertadas_ < 2) {
            Button1Click();
        } else {
            bool ok = true;
            try {
                Table1->first();
                const QString grupo = Table1->fieldByName(QStringLiteral("Grupo")).asString();
                bool difere = false;
                for (; !Table1->eof() && !difere; Table1->next())
                    difere = Table1->fieldByName(QStringLiteral("Grupo")).asString() != grupo;
                if (!difere) {
                    Table1->first();
                } else {
                    // The rule judges the answer as typed (" 5" sorts below "0"); blanks after an
                    // accepted code are dropped for the filter.
                    const QString codigo =
                        typedGroupCode(ui::inputBox(QStringLiteral("Grupo"), QStringLiteral("Codigo")).value).trimmed();
                    // The typed code is a value of the filter, never part of its text; one that
                    // the short field cannot hold names no group.
                    bool inteiro = false;
                    const short numero = codigo.toShort(&inteiro);
                    Table1->close();
                    Table1->setFilter(QStringLiteral("Grupo = ?"), {inteiro ? QVariant(numero) : QVariant()});
                    Table1->setFiltered(true);
                    Table1->open();
                    ofertadas_ = Table1->recordCount();
                    if (ofertadas_ == 0) {
                        ui::message(QStringLiteral("Grupo não cadastrado"));
                        ok = false;
                    }
                }
            } catch (const db::DbError& e) {
                ui::error(e.message());
                ok = false;
            }
            if (!ok) {
                QCoreApplication::processEvents();
                ui::message(QStringLiteral("Acesso negado"));
                close();
                return;
            }
            if (ofertadas_ < 2)
                Button1Click();
            else
                mostraNaTela();
        }
    } else if (ofertadas_ < 2) {
        close();
        return;
    } else {
        mostraNaTela();
    }
    preselecionaUltimaEmpresa();
}

// The company last used, as "Login.ini" of the program folder names it.
void TfoMenuEmpresa::preselecionaUltimaEmpresa()
{
    const QString nome = os::IniFile(os::Paths::programFile(QStringLiteral("Login.ini")))
                             .readString(QStringLiteral("BaseDadosUltLogin"), QStringLiteral("Base"));
    if (nome.isEmpty() || !Table1->active()) return;
    try {
        Table1->locate(QStringLiteral("Nome"), nome);
    } catch (const db::DbError& e) {
        qCWarning(lcShell).noquote() << "last company not found:" << e.message();
    }
}

void TfoMenuEmpresa::Button1Click()
{
    auto& c = contexto();
    if (!c.EmpresaDbAberta) {
        recusaEscolha(textoSemCadastro());
        return;
    }
    if (ofertadas_ == 0 || Table1->isEmpty()) {
        recusaEscolha(QStringLiteral("Nenhuma empresa cadastrada."));
        return;
    }
    const QString diretorio = Table1->fieldByName(QStringLiteral("Diretorio")).asString().trimmed();
    const data::CompanyFolder pasta = data::companyFolder(diretorio, data::CompanyDatabase::Optional);
    if (!pasta) {
        recusaEscolha(pasta.refusal);
        return;
    }

    if (ofertadas_ < 2) Tag = 1;
    preencheContextoEmpresa();
    // Folders and data files this user cannot write are said once, here, rather than by every
    // window that fails to write in them.
    avisaLugaresSemGravacao(lugaresGravados(c.NomeEmpresa, pasta.folder));
    c.DirEmpresa = pasta.windowsFolder;
    c.EmpresaMatriz = c.DirEmpresa.toUpper().contains(QLatin1String("MATRIZ"));

    // Every table and query naming the alias reaches the chosen folder once (re)opened; the
    // change lives in this process only.
    if (data::DMFilial) data::DMFilial->FechaTabelas();
    db::aliases::set(db::aliases::kBrixel, pasta.folder);
    core::notifyContext(core::ContextEvent::CompanyChosen);

    if (!MenuFilial) MenuFilial = new TMenuFilial;
    if (!startedByOsExec()) hide();
    ui::execModal(*MenuFilial);
}

// Company context from the current row and the list of offered companies.
void TfoMenuEmpresa::preencheContextoEmpresa()
{
    auto& c = contexto();
    c.TabelaEmpresas.fill({});
    c.MultiEmpresas = c.ClienteUnico = c.ProdutoUnico = false;
    auto campo = [this](const char* nome) -> db::Field& { return Table1->fieldByName(QLatin1String(nome)); };
    c.LojaAtual = campo("LOJA").asInteger();
    c.NomeEmpresa = campo("Nome").asString().toUpper();
    c.QtdEmpresas = ofertadas_;
    c.MultiEmpresas = campo("MULTIEMPRESAS").asBoolean();
    c.ClienteUnico = campo("CLIENTEUNICO").asBoolean();
    c.ProdutoUnico = campo("PRODUTOUNICO").asBoolean();

    const qint64 atual = Table1->bookmark();
    int slot = 0;
    for (Table1->first(); !Table1->eof(); Table1->next()) {
        if (campo("LOJA").asInteger() == 0) c.DirMatriz = campo("Diretorio").asString();
        if (slot < core::kMaxEmpresas)
            c.TabelaEmpresas[slot++] = {QStringLiteral("%1").arg(campo("LOJA").asInteger(), 2, 10, QLatin1Char('0')),
                                        campo("Diretorio").asString(), campo("Nome").asString()};
    }
    Table1->gotoBookmark(atual);
}

// A choice that cannot be made. Started by the parent program, or with nothing to offer, the
// program ends; otherwise the list stays for another choice.
void TfoMenuEmpresa::recusaEscolha(const QString& texto)
{
    ui::error(texto);
    if (startedByOsExec() || ofertadas_ == 0)
        close();
    else
        mostraNaTela();
}

void TfoMenuEmpresa::mostraNaTela()
{
    const QRect tela = screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600);
    move(tela.x() + (tela.width() - frameGeometry().width()) / 2,
         tela.y() + (tela.height() - frameGeometry().height()) / 2);
    show();
    raise();
    activateWindow();
}

void TfoMenuEmpresa::Button2Click()
{
    close();
}

void TfoMenuEmpresa::reject()
{
    close();
}

void TfoMenuEmpresa::LocalizaEmpresa1Click()
{
    const ui::InputAnswer resposta = ui::inputBox(QStringLiteral("Nome Empresa"), QStringLiteral("Nome"));
    if (!resposta.accepted || !Table1->active()) return;
    try {
        Table1->locate(QStringLiteral("Nome"), resposta.value, {.caseInsensitive = true, .partialKey = true});
    } catch (const db::DbError& e) {
        ui::error(e.message());
    }
}

void TfoMenuEmpresa::closeEvent(QCloseEvent* event)
{
    // A window where the user chose to keep a record being typed keeps the program open.
    if (!closeOtherForms({objectName(), QStringLiteral("MenuFilial")})) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    quitProgram();
}

void TfoMenuEmpresa::FormClose()
{
    Timer1->stop();
    closeOtherForms({objectName(), QStringLiteral("MenuFilial")});
    if (data::TDMFilial* dm = data::DMFilial) {
        for (db::Table* t :
             {dm->TAcesso, dm->TCreCfg, dm->TEscriCfg, dm->TLimitCod, dm->TEstoqCfg, dm->TFaturCfg, dm->TFilial})
            t->close();
    }
    if (contexto().EmpresaDbAberta) Table1->close();
}

}  // namespace plexon::shell
