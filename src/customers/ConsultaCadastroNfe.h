#pragma once
// The tax-registry lookup behind the register's "C" button: an outside program, named in
// "CfgNfe.ini" of the install folder, asks the state tax service for a CNPJ's registry data
// and leaves its answer on the clipboard as lines "Key@value".
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace plexon::customers {

inline const QString kArquivoCfgNfe = QStringLiteral("CfgNfe.ini");
inline const QString kSecaoAcessoNfe = QStringLiteral("AcessoNfe");

// The lookup program of "CfgNfe.ini" (`Caminho` followed by `NomeApp`); nothing when the file
// is missing.
std::optional<QString> ProgramaConsultaCadastro();

// The program's arguments: "NFe_Cadastro", "Brixel", the branch and the CNPJ's digits.
QStringList ArgumentosConsultaCadastro(int filial, const QString& cnpj);

// What the answer writes: the boxes (by object name) and their values, in the order of the
// lines, and the number of lines read (each one sets the country box to "1058").
struct RespostaCadastro {
    struct Valor {
        QString caixa;
        QString valor;
    };
    QList<Valor> valores;
    int linhas = 0;
};

// Longest value written into a box.
inline constexpr int kTamanhoValorResposta = 60;
// Country of every answered line.
inline const QString kCodigoPaisBrasil = QStringLiteral("1058");

// Reads an answer: each line holding a key (anywhere) gives the text after its first "@", cut
// to 60 characters, to the key's box; an empty answer reads nothing.
RespostaCadastro LeRespostaCadastro(const QString& resposta);

// The e-mail copy: each address that is not empty and holds "@", followed by ";" and the
// separator, in the order given.
QString JuntaEmails(const QStringList& emails, const QString& separador);

// The action-log text of a change of the ICMS transfer percentage.
QString TextoLogTransfIcms(const QString& anterior, const QString& novo, int codigo, const QString& nome,
                           const QString& cgc);

}  // namespace plexon::customers
