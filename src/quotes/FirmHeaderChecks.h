#pragma once
// The checks the firm editor makes before it saves a document header: thirteen fields that a
// work order needs, every failure collected into one message so that the user sees them all.
#include <QDate>
#include <QString>
#include <QStringList>

namespace plexon::quotes {

// What the header page holds when "Gravar" is pressed, as the boxes show it.
struct CabecalhoFirma {
    bool incluindo = false;            // mode "I"
    int codClifor = 0;                 // 0: no customer
    QString dataEntrada;               // "dd/MM/yyyy"
    bool dataServicoAlterada = false;  // the service date was retyped in this opening
    QString dataServico;               // `DataPrevSai` box
    QString horaServico;               // `HoraPrevSai` box
    QString iluminacao;
    int equipamento = 0;  // 0: none chosen
    int marca = 0;        // 0: none chosen
    QString modelo;
    QString serie;
    QString ano;
    QString tempoInstalacao;
    QString ferramentas;  // `Observacao`
};

// True when the box shows nothing but its mask ("  /  /    ", "  :  ") or nothing at all.
bool SoMascara(const QString& texto);

// One line per failed check, in the order the user reads them (each begins with a space).
QStringList ErrosCabecalhoFirma(const CabecalhoFirma& cabecalho, const QDate& hoje);

// "Erros encontrados impedem de gravar a OS : " followed by the lines, one per row.
QString MensagemErrosOS(const QStringList& erros);

}  // namespace plexon::quotes
