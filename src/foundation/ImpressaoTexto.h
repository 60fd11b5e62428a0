#pragma once
// The text-report engine: reports write texts at line and column positions of a page buffer,
// ask for a page header when a page is full, and flush each page, either as raw text
// (Windows-1252, with the printer's pitch and spacing control characters) to a port, a queue,
// a spool file for preview or a terminal-server client's folder, or drawn in a fixed-pitch
// font on a printer (in the preview window for the preview destination, which needs no
// printer). The print set-up dialog (TipoImpr.h) fills the state that says where and
// how.
//
// Calling order of a report: set ModoImpressao and ComandoCompressao; EscolheTipoImpressao;
// confirm; PaginaAtual := 0, TamanhoPagina := LinhasPorPagina, LarguraRelatorio := width,
// LinhaAtual := 1 (or 99); IniciaImpressao; LimpaPagina; per page ImprimeCabecalho and
// ImprimeTexto calls; at the end DescarregaPagina and FinalizaImpressao. Output errors throw
// print::PrintError, after which the job is over; the report shows the message and stops.
#include "platform/print/GraphicJob.h"
#include "platform/print/PrintError.h"

#include <QChar>
#include <QString>
#include <unordered_map>
#include <vector>

namespace plexon::foundation {

inline constexpr int kLinhasBuffer = 5000;
inline constexpr int kColunasBuffer = 300;

inline const QString kComandoCompactado = QString(QChar(15));  // condensed pitch
inline const QString kComandoNormal = QString(QChar(18));      // normal pitch

// Destinations of a job.
inline constexpr char16_t kDestinoImpressora = u'I';      // a printer or port
inline constexpr char16_t kDestinoVisualizar = u'V';      // spool file shown in the preview
inline constexpr char16_t kDestinoTerminalServer = u'T';  // spool file on the client's share
inline constexpr char16_t kDestinoBrowser = u'@';         // spool file shown as a web page
inline constexpr char16_t kDestinoExcel = u'$';           // spool file opened as a spreadsheet

// The page being composed: 5000 lines by 300 columns, 1-based. A cell holds one character,
// or a whole printer control sequence. Positions outside the page are ignored.
class PaginaTexto {
public:
    PaginaTexto();
    QString celula(int linha, int coluna) const;  // a blank outside the page
    void grava(int linha, int coluna, const QString& texto);
    void limpa();
    // The last line and the last column holding something other than a blank (0 when none).
    int ultimaLinha() const { return ultimaLinha_; }
    int ultimaColuna() const { return ultimaColuna_; }

private:
    static bool dentro(int linha, int coluna);
    static std::size_t indice(int linha, int coluna);
    std::vector<char16_t> celulas_;
    std::unordered_map<std::size_t, QString> sequencias_;  // cells of more than one character
    int ultimaLinha_ = 0;
    int ultimaColuna_ = 0;
};

// Marks where a line goes on past the report's width: its last column.
inline const QString kMarcaCorte = QStringLiteral("\u2026");

struct EstadoImpressao {
    PaginaTexto BufferPagina;
    int LinhaAtual = 1;
    int PaginaAtual = 0;
    int TamanhoPagina = 66;      // lines flushed per page (clipped to the buffer)
    int LarguraRelatorio = 80;   // columns (clipped to the buffer)
    int LinhasPorPagina = 66;    // chosen in the print set-up
    QChar ModoImpressao = u'T';  // "T" raw text, "G" drawn on a printer
    QChar DestinoImpressao = kDestinoImpressora;
    QChar OrientacaoImpressao = u'R';         // "R" portrait, "P" landscape
    QString ComandoCompressao;                // character 15 or 18
    QString PortaImpressora;                  // port or path; the spool file's path for spooled jobs
    QString ImpressoraEscolhida;              // the print set-up entry chosen last
    print::GraphicPrinter ImpressoraGrafica;  // printer of drawn jobs (the system print dialog's)
};

// The one print state of the process.
EstadoImpressao& impressao();

// Shows the print set-up dialog modally and returns its result (QDialog::Rejected when the user
// cancels it: the caller prints nothing). While a job is processing events it refuses with a
// message and returns QDialog::Rejected.
int EscolheTipoImpressao();

// Opens the output of a text job. Spooled destinations get a new spool file "TMP<digits>.IMP"
// in the print folder (DirImpTmp), or on the terminal-server client's share, after the
// engine's spool files of earlier days there are deleted. Throws PrintError when the folder
// named by the client's marker file, the parameters or the settings is not acceptable, or
// when a job is already running and processing events.
void IniciaImpressao();

void LimpaPagina();
void ImprimeTexto(int Linha, int Coluna, const QString& Texto);
void ImprimeCabecalho(const QString& Titulo, const QString& Subtitulo);
// Names the running job for its preview window, where its pages have no report header.
void TituloImpressao(const QString& titulo);
// Outputs the page composed: TamanhoPagina lines of LarguraRelatorio columns, a line that goes
// on past the width with kMarcaCorte in its last column. A drawn page also takes the lines
// written below TamanhoPagina (its font is fitted to them), so that no line is lost.
void DescarregaPagina();
void FinalizaImpressao();

// True between IniciaImpressao and the end of the job.
bool ImpressaoEmAndamento();

inline const QString kMarcadorClienteTS = QStringLiteral("\\\\tsClient\\C\\ImpTmp.txt");
inline const QString kMensagemEmAndamento = QStringLiteral("Aguarde: já existe um relatório sendo impresso.");

}  // namespace plexon::foundation
