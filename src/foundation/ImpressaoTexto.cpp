/*
 * Runs the text-report engine on one process-wide EstadoImpressao and a private Trabalho that
 * holds the running job's output. IniciaImpressao records the job's mode and destination and, for
 * text jobs, opens a port or a new spool file. ImprimeTexto and ImprimeCabecalho fill the page
 * buffer. DescarregaPagina writes the finished page as Windows-1252 lines or hands it to a
 * GraphicJob, then advances PaginaAtual. FinalizaImpressao closes the output and shows or exports
 * spool files. Every output failure runs encerraTrabalho before rethrowing. A counter held around
 * event processing lets a report started from inside a running one be refused.
 */
#include "foundation/ImpressaoTexto.h"

#include "core/Contexto.h"
#include "foundation/ConfigFiles.h"
#include "foundation/Parametros.h"
#include "foundation/TipoImpr.h"
#include "platform/os/Clock.h"
#include "platform/os/DateText.h"
#include "platform/os/Encoding.h"
#include "platform/os/Paths.h"
#include "platform/print/PrintProgress.h"
#include "platform/print/RawOutput.h"
#include "platform/print/SpoolFiles.h"
#include "platform/print/SpoolPreview.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OpenOutside.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

using namespace plexon::core;

namespace plexon::foundation {

// ---- page buffer --------------------------------------------------------------------------

PaginaTexto::PaginaTexto() : celulas_(static_cast<std::size_t>(kLinhasBuffer) * kColunasBuffer, u' ') {}

bool PaginaTexto::dentro(int linha, int coluna)
{
    return linha >= 1 && linha <= kLinhasBuffer && coluna >= 1 && coluna <= kColunasBuffer;
}

std::size_t PaginaTexto::indice(int linha, int coluna)
{
    return static_cast<std::size_t>(linha - 1) * kColunasBuffer + static_cast<std::size_t>(coluna - 1);
}

QString PaginaTexto::celula(int linha, int coluna) const
{
    if (!dentro(linha, coluna)) return QStringLiteral(" ");
    const std::size_t i = indice(linha, coluna);
    // The emptiness test skips a hash lookup on pages that hold no control sequences.
    if (!sequencias_.empty())
        if (auto it = sequencias_.find(i); it != sequencias_.end()) return it->second;
    return QString(QChar(celulas_[i]));
}

void PaginaTexto::grava(int linha, int coluna, const QString& texto)
{
    if (!dentro(linha, coluna) || texto.isEmpty()) return;
    const std::size_t i = indice(linha, coluna);
    // Blanks do not move the extents, and overwriting a character with a blank never shrinks them,
    // so they mark the furthest non-blank ever written since limpa.
    if (texto != QLatin1String(" ")) {
        ultimaLinha_ = std::max(ultimaLinha_, linha);
        ultimaColuna_ = std::max(ultimaColuna_, coluna);
    }
    // The first character is always stored; longer text is also kept whole in sequencias_, and a
    // later single-character write drops any sequence left in that cell.
    celulas_[i] = texto.at(0).unicode();
    if (texto.size() > 1)
        sequencias_[i] = texto;
    else if (!sequencias_.empty())
        sequencias_.erase(i);
}

void PaginaTexto::limpa()
{
    std::fill(celulas_.begin(), celulas_.end(), u' ');
    sequencias_.clear();
    ultimaLinha_ = 0;
    ultimaColuna_ = 0;
}

EstadoImpressao& impressao()
{
    // Created on first use and kept for the life of the process.
    static EstadoImpressao estado;
    return estado;
}

// ---- the running job ----------------------------------------------------------------------

namespace {

const QString kTsClient = QStringLiteral("\\\\tsclient\\");

struct Trabalho {
    bool ativo = false;
    // Copied from the state when the job starts, so later changes to ModoImpressao or
    // DestinoImpressao do not affect how FinalizaImpressao ends this job.
    QChar modo;
    QChar destino;
    bool terminalServer = false;
    QString spool;  // Windows form of the spool file of a spooled job
    QString titulo;  // the report's, from its first page header: the preview's title
    print::RawOutput saida;
    std::unique_ptr<print::GraphicJob> grafico;
    std::unique_ptr<print::PrintProgress> progresso;
};

Trabalho& trabalho()
{
    static Trabalho t;
    return t;
}

// How deep the engine is in processing events; a report started from inside is refused.
int& eventosAninhados()
{
    static int n = 0;
    return n;
}

// Lets windows repaint without taking the user's input, so that nothing the user does can
// start a second report in the middle of this one.
void processaEventos()
{
    // The counter stays raised while the events run, so anything they start sees a nonzero depth.
    ++eventosAninhados();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --eventosAninhados();
}

// Resets the job to idle, dropping the raw output, the graphic job and the progress window; used
// on both successful and failed ends.
void encerraTrabalho()
{
    Trabalho& t = trabalho();
    t.saida.discard();
    t.grafico.reset();
    t.progresso.reset();
    t.ativo = false;
}

bool destinoComSpool(QChar destino)
{
    // Spooled destinations write to a file; only the printer destination opens a port.
    return destino == kDestinoVisualizar || destino == kDestinoTerminalServer || destino == kDestinoBrowser ||
           destino == kDestinoExcel;
}

QStringList componentes(const QString& caminho)
{
    // Splits on both slash kinds and drops empty parts, so "D\\\\Imp/" gives D and Imp.
    static const QRegularExpression separadores(QStringLiteral("[\\\\/]"));
    return caminho.split(separadores, Qt::SkipEmptyParts);
}

// A folder on the terminal-server client's share, named by the marker file or a setting:
// one or more plain folder names ("C", "D\Impressoes"). Gives its Windows path.
QString pastaNoCliente(const QString& nome, const QString& origem)
{
    // "D\Impressoes" becomes \\tsclient\D\Impressoes; an empty name, or any part isSafeChildName
    // refuses, throws with the source named.
    const QStringList partes = componentes(nome);
    bool valida = !partes.isEmpty();
    for (const QString& parte : partes) valida = valida && os::Paths::isSafeChildName(parte);
    if (!valida)
        throw print::PrintError(QStringLiteral("Pasta de impressão inválida em %1: \"%2\".").arg(origem, nome));
    return kTsClient + partes.join(QLatin1Char('\\'));
}

// The local print folder of the settings: any path without "." or ".." components.
QString pastaLocal(const QString& pasta)
{
    QString resto = pasta;
    // A leading drive letter is skipped before the check, so "C:\Imp\..\X" is refused while
    // "C:\Imp" comes back unchanged.
    if (QRegularExpression(QStringLiteral("^[A-Za-z]:")).match(resto).hasMatch()) resto = resto.mid(2);
    for (const QString& parte : componentes(resto))
        if (parte.trimmed() == QLatin1String(".") || parte.trimmed() == QLatin1String(".."))
            throw print::PrintError(
                QStringLiteral("Pasta de impressão inválida em %1: \"%2\".").arg(kConfigBrixelIni, pasta));
    return pasta;
}

QString juntaCaminho(const QString& pasta, const QString& nome)
{
    // No separator is added after a trailing one; a path with a single leading "/" gets "/", and
    // any other path, UNC "//" included, gets a backslash: "C:\Imp" and "A.IMP" give
    // "C:\Imp\A.IMP".
    if (pasta.endsWith(QLatin1Char('\\')) || pasta.endsWith(QLatin1Char('/'))) return pasta + nome;
    const QChar separador = pasta.startsWith(QLatin1Char('/')) && !pasta.startsWith(QLatin1String("//"))
                                ? QLatin1Char('/')
                                : QLatin1Char('\\');
    return pasta + separador + nome;
}

// First line of the client's marker file with its first ":" removed; empty when the file is
// missing or unreadable.
QString lePastaDoMarcador()
{
    QFile marcador(os::Paths::localPath(kMarcadorClienteTS));
    if (!marcador.open(QIODevice::ReadOnly)) return {};
    // Only the first ":" is removed, so "C:\ImpTmp" becomes "C\ImpTmp", which pastaNoCliente turns
    // into \\tsclient\C\ImpTmp.
    QString linha = os::fromWindows1252(marcador.readLine()).trimmed();
    const qsizetype doisPontos = linha.indexOf(QLatin1Char(':'));
    if (doisPontos >= 0) linha.remove(doisPontos, 1);
    return linha;
}

// Chooses and prepares the folder of a spooled job; returns its Windows path.
QString pastaDoSpool(Trabalho& t)
{
    LeDiretorioImpressao();
    if (!t.terminalServer) {
        const QString pasta = pastaLocal(parametros().DirImpTmp);
        os::Paths::ensureDir(pasta);
        return pasta;
    }
    const QString cliente = lePastaDoMarcador();
    // Stored even when empty, so DirCobol always reflects the marker of this job.
    contexto().DirCobol = cliente;
    if (!cliente.isEmpty()) return pastaNoCliente(cliente, kMarcadorClienteTS);

    const QString pastaTS =
        parametros().PastaImpressaoTS.isEmpty() ? QStringLiteral("C") : parametros().PastaImpressaoTS;
    const QString pasta = pastaNoCliente(pastaTS, QStringLiteral("DirImpTmp"));
    // The default "C" folder is never created; any other one is made only when it does not exist
    // yet.
    if (pastaTS != QLatin1String("C") && !QFileInfo(os::Paths::localPath(pasta)).isDir()) os::Paths::ensureDir(pasta);
    return pasta;
}

// True when the line holds something past the report's width.
bool passaDaLargura(const PaginaTexto& pagina, int linha, int largura)
{
    // The width test uses the page-wide last column, which lets most lines skip the scan.
    if (pagina.ultimaColuna() <= largura) return false;
    for (int coluna = largura + 1; coluna <= pagina.ultimaColuna(); ++coluna)
        if (pagina.celula(linha, coluna) != QLatin1String(" ")) return true;
    return false;
}

// The line's cells from column 1 to the width, its last one the cut mark when the line goes
// on past the width.
QStringList celulasDaLinha(const PaginaTexto& pagina, int linha, int largura)
{
    QStringList celulas;
    celulas.reserve(largura);
    for (int coluna = 1; coluna <= largura; ++coluna) celulas.append(pagina.celula(linha, coluna));
    // The largura check guards last(), which must not be called on an empty list.
    if (largura > 0 && passaDaLargura(pagina, linha, largura)) celulas.last() = kMarcaCorte;
    return celulas;
}

QString linhaDaPagina(const PaginaTexto& pagina, int linha, int largura)
{
    QString texto;
    for (const QString& celula : celulasDaLinha(pagina, linha, largura)) {
        // The first cell containing character 26 ends the line; it and every cell after it are
        // dropped.
        if (celula.contains(QChar(26))) break;
        texto += celula;
    }
    // A line of blanks becomes one blank, so every written line has one character before its CRLF.
    for (QChar c : texto)
        if (c != QLatin1Char(' ')) return texto;
    return QStringLiteral(" ");
}

void descarregaTexto(const EstadoImpressao& e, Trabalho& t, int linhas, int largura)
{
    // The pitch command, followed by characters 27 and '2', opens every flushed page.
    if (!e.ComandoCompressao.isEmpty())
        t.saida.write(os::toWindows1252(e.ComandoCompressao + QChar(27) + QLatin1Char('2')));
    // Only terminal-server jobs have a progress window, so only they update it and let events run
    // after each line.
    const bool acompanha = t.progresso != nullptr;
    for (int linha = 1; linha <= linhas; ++linha) {
        t.saida.write(os::toWindows1252(linhaDaPagina(e.BufferPagina, linha, largura) + QStringLiteral("\r\n")));
        if (acompanha) {
            t.progresso->setCaption(QStringLiteral("Pagina: %1   Linha: %2").arg(e.PaginaAtual).arg(linha));
            processaEventos();
        }
    }
}

void descarregaGrafico(const EstadoImpressao& e, Trabalho& t, int linhas, int largura)
{
    if (!t.grafico) {
        // Anything other than 'R' counts as landscape. The job is created on the first page
        // flushed, using that page's settings: condensed pitch gives 8 points in landscape or 7 in
        // portrait, otherwise 12.
        const bool paisagem = e.OrientacaoImpressao != QLatin1Char('R');
        qreal pontos = 12;
        if (e.ComandoCompressao == kComandoCompactado) pontos = paisagem ? 8 : 7;
        // "VISUALIZAR" shows the drawn pages in the preview, which needs no printer.
        const print::GraphicPrinter impressora =
            t.destino == kDestinoVisualizar ? print::GraphicPrinter{.preview = true} : e.ImpressoraGrafica;
        t.grafico = std::make_unique<print::GraphicJob>(
            impressora, print::GraphicPageFormat{paisagem, pontos, contexto().CodSistema});
    }
    QList<QStringList> pagina;
    const int todas = std::max(linhas, e.BufferPagina.ultimaLinha());  // no line written is lost
    pagina.reserve(todas);
    for (int linha = 1; linha <= todas; ++linha) pagina.append(celulasDaLinha(e.BufferPagina, linha, largura));
    t.grafico->printPage(pagina);
}

// Opens what a spooled job leaves behind for the user.
void mostraSpool(const Trabalho& t)
{
    const QString local = os::Paths::localPath(t.spool);
    if (t.destino == kDestinoVisualizar) {
        const QString titulo = t.titulo.trimmed();
        // Without a title, the preview is named after the spool file's native path.
        print::showSpoolPreview(local, titulo.isEmpty() ? QDir::toNativeSeparators(local) : titulo);
        return;
    }
    QFile spool(local);
    if (!spool.open(QIODevice::ReadOnly))
        throw print::PrintError(QStringLiteral("Arquivo %1 não encontrado.").arg(t.spool));
    const QByteArray conteudo = spool.readAll();
    const bool html = t.destino == kDestinoBrowser;
    // The last four characters, the ".IMP" of the spool name, are replaced: TMP1.IMP becomes
    // TMP1.HTM for the browser and TMP1.CSV for the spreadsheet.
    const QString exportado = local.left(local.size() - 4) + (html ? QStringLiteral(".HTM") : QStringLiteral(".CSV"));
    QFile saida(exportado);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        saida.write(html ? print::spoolToHtml(conteudo, contexto().CodSistema) : print::spoolToCsv(conteudo)) < 0)
        throw print::PrintError(QStringLiteral("Não foi possível gravar %1.").arg(exportado));
    saida.close();
    ui::registerExportFile(exportado);
    ui::openOutside(exportado);
}

void avisoTerminalServer()
{
    processaEventos();
    // Raised while the message box runs its own event loop, so a report started from there is
    // refused; the calls around it let windows repaint.
    ++eventosAninhados();
    ui::message(QStringLiteral("O relatorio já pode ser impresso...\n \no arquivo foi gerado na pasta\n \nC:\\\n \n"
                               "Minimize o Remote Desktop, e dê um duplo clique no\n \nícone ImpTmp do seu desktop."),
                ui::MsgKind::Information, ui::Ok);
    --eventosAninhados();
    processaEventos();
}

}  // namespace

// ---- the routines -------------------------------------------------------------------------

bool ImpressaoEmAndamento()
{
    return trabalho().ativo;
}

int EscolheTipoImpressao()
{
    if (eventosAninhados() > 0) {
        ui::warning(kMensagemEmAndamento);
        return QDialog::Rejected;
    }
    TfoTipoImpr& dialogo = foTipoImpr();
    dialogo.FormShow();
    return ui::execModal(dialogo);
}

void IniciaImpressao()
{
    Trabalho& t = trabalho();
    if (t.ativo) {
        // A job that is active while events are being processed is still running around this call,
        // so it is refused rather than cut off.
        if (eventosAninhados() > 0) throw print::PrintError(kMensagemEmAndamento);
        encerraTrabalho();  // left open by a report that stopped half-way
    }
    EstadoImpressao& e = impressao();
    t.ativo = true;
    t.titulo.clear();
    t.modo = e.ModoImpressao;
    t.destino = e.DestinoImpressao;
    t.terminalServer = false;
    t.spool.clear();
    // A drawn job opens nothing here; descarregaGrafico creates its output when the first page is
    // flushed.
    if (t.modo != QLatin1Char('T')) return;  // a drawn job starts with its first page

    try {
        if (!destinoComSpool(t.destino)) {
            t.saida.openPort(e.PortaImpressora, contexto().CodSistema);
            return;
        }
        t.terminalServer = contexto().TerminalServer;
        // The spool name comes from the current time, and cleanSpoolFolder is given it so the new
        // file is kept apart from the old ones it removes.
        const QString nome = print::spoolName(os::Clock::now());
        const QString pasta = pastaDoSpool(t);
        t.spool = juntaCaminho(pasta, nome + QStringLiteral(".IMP"));
        if (t.terminalServer) {
            t.progresso = std::make_unique<print::PrintProgress>(t.spool);
            t.progresso->show();
        }
        // The state's port is replaced with the spool path, so the header's "port or path" then
        // names this job's file.
        e.PortaImpressora = t.spool;
        print::cleanSpoolFolder(os::Paths::localPath(pasta), nome);
        t.saida.openFile(os::Paths::localPath(t.spool));
    } catch (...) {
        encerraTrabalho();
        throw;
    }
}

void LimpaPagina()
{
    impressao().BufferPagina.limpa();
}

void ImprimeTexto(int Linha, int Coluna, const QString& Texto)
{
    if (Texto.isEmpty()) return;
    PaginaTexto& pagina = impressao().BufferPagina;
    // Text starting with a control character (below 0x20) goes whole into one cell as a printer
    // sequence; other text takes one cell per character, and whatever passes column 300 is
    // dropped.
    if (Texto.at(0).unicode() < 0x20) {
        pagina.grava(Linha, Coluna, Texto);
        return;
    }
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const qsizetype coluna = Coluna + i;
        if (coluna > kColunasBuffer) break;
        pagina.grava(Linha, static_cast<int>(coluna), QString(Texto.at(i)));
    }
}

void TituloImpressao(const QString& titulo)
{
    trabalho().titulo = titulo;
}

void ImprimeCabecalho(const QString& Titulo, const QString& Subtitulo)
{
    // The first header names the preview unless TituloImpressao already set a title.
    if (trabalho().titulo.isEmpty()) trabalho().titulo = Titulo;
    // A header starts a new page: the composed page is flushed and the buffer emptied first.
    DescarregaPagina();
    LimpaPagina();
    EstadoImpressao& e = impressao();
    const Contexto& c = contexto();
    // The date, time and page fields start 15 columns before the width: with width 80, at column
    // 65.
    const int direita = e.LarguraRelatorio - 15;
    e.LinhaAtual = 1;
    ImprimeTexto(1, 1, c.CodSistema + QLatin1Char(':') + c.NomeFilial);
    ImprimeTexto(1, direita, QStringLiteral("DATA.:") + os::formatDate(os::Clock::today()));
    e.LinhaAtual = 2;
    ImprimeTexto(2, 1, QStringLiteral("SISTEMA: BRIXEL INFORMATICA LTDA"));
    ImprimeTexto(2, direita, QStringLiteral("HORA.:  ") + os::formatTime(os::Clock::time()));
    e.LinhaAtual = 3;
    ImprimeTexto(3, 1, Titulo);
    ImprimeTexto(3, direita,
                 QStringLiteral("PAG..:") + QStringLiteral("%1").arg(e.PaginaAtual, 10, 10, QLatin1Char('0')));
    if (!Subtitulo.isEmpty()) {
        e.LinhaAtual = 4;
        ImprimeTexto(4, 1, Subtitulo);
    }
    e.LinhaAtual += 1;
    ImprimeTexto(e.LinhaAtual, 1, QString(std::max(0, e.LarguraRelatorio), QLatin1Char('-')));
}

void DescarregaPagina()
{
    EstadoImpressao& e = impressao();
    // PaginaAtual 0 means nothing has been composed yet, so the first header's call only moves it
    // to 1.
    if (e.PaginaAtual > 0) {
        Trabalho& t = trabalho();
        const int linhas = std::clamp(e.TamanhoPagina, 0, kLinhasBuffer);
        const int largura = std::clamp(e.LarguraRelatorio, 0, kColunasBuffer);
        try {
            // This reads the state's current mode, not the mode recorded for the job.
            if (e.ModoImpressao == QLatin1Char('T'))
                descarregaTexto(e, t, linhas, largura);
            else
                descarregaGrafico(e, t, linhas, largura);
        } catch (...) {
            encerraTrabalho();
            throw;
        }
    }
    e.PaginaAtual += 1;
}

void FinalizaImpressao()
{
    Trabalho& t = trabalho();
    // A graphic job left with ativo cleared is still finished here.
    if (!t.ativo && !t.grafico) return;
    try {
        if (t.modo == QLatin1Char('T')) {
            processaEventos();
            t.saida.close();
            // A spool file is shown or exported only when at least one page was started; a
            // terminal-server job gets the notice instead.
            if (destinoComSpool(t.destino) && t.destino != kDestinoTerminalServer && impressao().PaginaAtual > 0)
                mostraSpool(t);
            if (t.destino == kDestinoTerminalServer) avisoTerminalServer();
        } else if (t.grafico) {
            t.grafico->finish();
        }
    } catch (...) {
        encerraTrabalho();
        throw;
    }
    // The job is reset on success as well as failure.
    encerraTrabalho();
}

}  // namespace plexon::foundation
