// The quote letters of installation 191 printed through the editor's hand-over: golden texts of
// both letters, the letter texts kept in their RTF files (defaults in a fresh folder, edited
// through "N", kept when the form closes unprinted), group headings, the customer block's
// rules, "Desejas Imprimir?" answered, the material's picture; and the rich-text editor: its
// buttons follow the selection, cancelled dialogs change nothing, ".rtf" added only when missing.
#include "CupsServer.h"
#include "LettersFixture.h"

#include "printouts/MicroEditorTxt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace plexon::test {
namespace {

using printouts::TfoEmiteOrcamentoDalvo;
using printouts::TfoEmiteOrcamentoDalvoTec;
using printouts::TfoMicroEditorTxt;

// The branch name picks the letter. "MATRIZ" is checked against the TfoEmiteOrcamentoDalvo golden
// text and "DALVO-TEC FILIAL" against the Tec one.
TEST_F(LettersTest, EachLetterMatchesItsGoldenText)
{
    // The RTF files are written first, so the letters print these texts instead of the built-in
    // defaults.
    gravaTexto(printouts::kRtfPrezados, QStringLiteral("Temos a satisfação de apresentar nossa proposta."));
    gravaTexto(printouts::kRtfVantagens, QStringLiteral("Produto certificado.\nEntrega em 48 horas."));
    // layout() writes the place of issue and the footers for both forms.
    layout();
    confere(carta(), QStringLiteral("TfoEmiteOrcamentoDalvo"));
    // Each print resets previews to zero, so 1 means this letter opened exactly one preview.
    EXPECT_EQ(previews, 1);
    confere(carta(QStringLiteral("DALVO-TEC FILIAL")), QStringLiteral("TfoEmiteOrcamentoDalvoTec"));
    EXPECT_EQ(previews, 1);
    // mensagens accumulates across both prints, so each letter asked "Desejas Imprimir?" once.
    EXPECT_EQ(mensagens.count(QStringLiteral("Desejas Imprimir?")), 2);
}

TEST_F(LettersTest, AMemoLongerThanAPagePrintsEveryLineInOrder)
{
    // The observations under the customer block, then those of the summary, each sixty wrapped
    // lines, on both letters.
    const MemoDeSessentaLinhas memo;
    for (const char* campo : {"Observacoes", "Observacao"}) {
        // The memo is passed as a bound parameter, so its line breaks and quotes are stored
        // unchanged.
        executa(QStringLiteral("UPDATE OrcaOfic SET %1 = ? WHERE Codigo = 15").arg(QLatin1String(campo)), {memo.memo});
        for (const QString& filial : {QStringLiteral("MATRIZ"), QStringLiteral("DALVO-TEC FILIAL")}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(campo), filial).toStdString());
            // A new watch for each print, so any fault is tied to this column and branch.
            LayoutWatch watch;
            const QString texto = carta(filial);
            EXPECT_EQ(previews, 1);
            // The file name uses the first five characters of the branch: "MATRIZ" gives
            // "MemoLongo_191_MATRI_Observacoes", and "DALVO-TEC FILIAL" gives "..._DALVO_...".
            guardaPdf(QStringLiteral("MemoLongo_191_%1_%2").arg(filial.left(5), QLatin1String(campo)));
            EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
            memo.confere(texto);
        }
        executa(QStringLiteral("UPDATE OrcaOfic SET %1 = 'curto' WHERE Codigo = 15").arg(QLatin1String(campo)));
    }
}

// Without layout files both letters use the branch town "BLUMENAU". With them, only the Tec letter
// takes LocalEmissao "Blumenau", while MATRIZ keeps the town.
TEST_F(LettersTest, ThePlaceOfIssueIsTheLayoutsOrElseTheBranchsTown)
{
    const struct {
        const char* filial;
        bool comLayout;
        const char* lugar;
    } casos[] = {
        {"MATRIZ", false, "BLUMENAU"},
        {"DALVO-TEC FILIAL", false, "BLUMENAU"},
        {"MATRIZ", true, "BLUMENAU"},
        {"DALVO-TEC FILIAL", true, "Blumenau"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.filial) + (c.comLayout ? " with LocalEmissao" : " without LocalEmissao"));
        // The layout files are never removed within the test, so the two cases without a layout
        // must come first.
        if (c.comLayout) layout();
        const QString texto = carta(QLatin1String(c.filial));
        // The place must start a line or follow whitespace, and must be followed by a comma and
        // the fixture's entry date in upper case.
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("(^|\\s)%1,\\s+05 DE MARÇO DE 2024")
                                                          .arg(QLatin1String(c.lugar)))))
            << texto.toStdString();
        // Fails if an empty place leaves a bare comma in front of the date.
        EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("(^|\\s), +05 DE MARÇO"))));
    }
}

TEST_F(LettersTest, AFreshFolderShowsTheDefaultsAndClosingWritesTheFiles)
{
    ASSERT_FALSE(QFile::exists(printouts::letterTextFile(printouts::kRtfPrezados)));
    {
        // The RTF file is missing, so the Tec form shows its default Vantagens text.
        TfoEmiteOrcamentoDalvoTec tec;
        EXPECT_TRUE(tec.RtfVantagens->toPlainText().startsWith(QStringLiteral("Produtos de fabricação própria")));
        // Closing through the button writes Vantagens. Prezados stays absent because this form
        // does not have it.
        tec.btFechar->click();
        EXPECT_TRUE(QFile::exists(printouts::letterTextFile(printouts::kRtfVantagens)));
        EXPECT_FALSE(QFile::exists(printouts::letterTextFile(printouts::kRtfPrezados)));  // the second letter has none
    }
    // This form reads the Vantagens file the Tec form wrote, but it still shows the default
    // Prezados text.
    TfoEmiteOrcamentoDalvo form;
    EXPECT_TRUE(form.RtfPrezados->toPlainText().startsWith(QStringLiteral("Atendendo à solicitação")));
    form.RtfPrezados->setPlainText(QStringLiteral("Texto digitado na caixa"));
    form.show();
    // Closing the window also saves the text, the same as the button at 293.
    form.close();  // closed by the window, not by a button
    EXPECT_EQ(textoDoArquivo(printouts::kRtfPrezados), QStringLiteral("Texto digitado na caixa"));
    EXPECT_TRUE(textoDoArquivo(printouts::kRtfVantagens).contains(QStringLiteral("Entrega rápida")));
}

TEST_F(LettersTest, ATextEditedThroughNIsKeptWhenTheFormClosesUnprinted)
{
    QStringList editores;
    // The hook sees every modal dialog; anything that is not the editor is ignored.
    modal = [&](QDialog& d) {
        auto* editor = qobject_cast<TfoMicroEditorTxt*>(&d);
        if (!editor) return;
        editores << editor->windowTitle();
        // The editor opens holding the form's current (default) Prezados text.
        EXPECT_EQ(editor->RichEdit1->toPlainText(), QStringLiteral("Atendendo à solicitação de V.Sas., temos a "
                                                                   "satisfação de apresentar nossa proposta para o "
                                                                   "fornecimento dos produtos relacionados abaixo."));
        editor->RichEdit1->setPlainText(QStringLiteral("Texto novo em negrito"));
        editor->RichEdit1->selectAll();
        // The whole text is selected, so bold and centre apply to all of it before the editor
        // closes.
        editor->btNegrito->trigger();
        editor->btCentro->trigger();
        editor->btFechar->trigger();
    };
    {
        TfoEmiteOrcamentoDalvo form;
        form.btEditaPrezados->click();
        EXPECT_EQ(editores, QStringList{QStringLiteral("Editor de Textos Avançado")});
        // The form picks up the edited text as soon as the editor closes, before any printing.
        EXPECT_EQ(form.RtfPrezados->toPlainText(), QStringLiteral("Texto novo em negrito"));
        form.btFechar->click();
    }
    // A new form reloads from the RTF file, so the bold and centring must survive the save and
    // load.
    TfoEmiteOrcamentoDalvo next;
    EXPECT_EQ(next.RtfPrezados->toPlainText(), QStringLiteral("Texto novo em negrito"));
    QTextCursor c(next.RtfPrezados->document());
    // charFormat() gives the format of the character before the cursor, so position 1 checks the
    // first character.
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(next.RtfPrezados->document()->begin().blockFormat().alignment() & Qt::AlignHCenter);
}

TEST_F(LettersTest, GroupHeadingsFollowTheCheckBoxAndTheItemsKeepTheirGroupOrder)
{
    // Runs the same letter with group headings on and then off.
    for (bool grupos : {true, false}) {
        SCOPED_TRACE(grupos);
        const QString texto = carta(QStringLiteral("MATRIZ"), [grupos](printouts::FirmPrintoutFrame& f) {
            f.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(grupos);
        });
        // These headings are the ESTNIV2 descriptions set up by the fixture: products 101 and 102
        // are in 001, and product 900 is in 002.
        EXPECT_EQ(texto.contains(QStringLiteral("PEÇAS E FILTROS")), grupos);
        EXPECT_EQ(texto.contains(QStringLiteral("SERVIÇOS PRESTADOS")), grupos);
        const auto filtro = texto.indexOf(QStringLiteral("FILTRO DE OLEO"));
        const auto correia = texto.indexOf(QStringLiteral("CORREIA DENTADA"));
        const auto servico = texto.indexOf(QStringLiteral("MAO DE OBRA MECANICA"));
        // The items keep the same order whether or not headings are printed.
        EXPECT_TRUE(filtro >= 0 && filtro < correia && correia < servico);
        // The item without a product, in no product group, before the groups; the stored total
        // holds it and the lines, so no difference prints.
        const auto semProduto = texto.indexOf(QStringLiteral("ITEM SEM PRODUTO"));
        EXPECT_TRUE(semProduto >= 0 && semProduto < filtro);
        EXPECT_TRUE(linhaCom(texto, QStringLiteral("VALOR TOTAL DOS PRODUTOS")).contains(QStringLiteral("309,00")));
        EXPECT_FALSE(texto.contains(QStringLiteral("Diferença")));
    }
}

TEST_F(LettersTest, TheCustomerBlockFollowsTheHeaderAndTheComplement)
{
    // Each case names a trace, chooses the letter by branch, applies its SQL, and lists texts that
    // must appear and texts that must not.
    const struct {
        const char* nome;
        const char* filial;
        const char* sql;
        QStringList presentes, ausentes;
    } casos[] = {
        {"register", "MATRIZ", "UPDATE OrcaOfic SET Responsavel = 0",
         {"ANA SILVA", "A/C JOSE", "FONE: 4799887766 / 4733330000", "EMAIL: ana@modas.com.br", "JOINVILLE-SC"},
         {"OBRA:"}},
        {"complementName", "MATRIZ",
         "INSERT INTO OrcaOfic_2 (Filial, Tipo, Codigo, Nome_Clifor, End_Clifor) VALUES (1, 'Orc', 15, 'CONSTRUTORA SUL', 'RUA NOVA, 9')",
         {"CONSTRUTORA SUL", "RUA NOVA, 9"}, {"ANA SILVA", "JOINVILLE-SC"}},
        {"requesterPhoneAndEmail", "MATRIZ",
         "UPDATE OrcaOfic SET LocalSinistro = '47 98888-1111', LocalVist = 'jose@obra.com'",
         {"FONE: 47 98888-1111", "EMAIL: jose@obra.com"}, {"4799887766", "ana@modas.com.br"}},
        {"namedJobSite", "MATRIZ", "UPDATE OrcaOfic SET Responsavel = 2", {"OBRA: OBRA DO PORTO"}, {"OBRA CENTRO"}},
        {"secondLetterJobSiteByPhoneField", "DALVO-TEC", "UPDATE OrcaOfic SET Responsavel = 1, LocalSinistro = 'X'",
         {"OBRA: OBRA CENTRO", "FONE: 4799887766 / 4733330000"}, {"FONE: X"}},
        {"secondLetterNoPhoneFieldNoJobSite", "DALVO-TEC", "UPDATE OrcaOfic SET Responsavel = 1", {"JOINVILLE-SC"},
         {"OBRA:"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case resets the header fields and empties the complement, so no case inherits
        // another's SQL.
        executa("UPDATE OrcaOfic SET Responsavel = 0, LocalSinistro = '', LocalVist = ''");
        executa("DELETE FROM OrcaOfic_2");
        executa(c.sql);
        // Example: with Responsavel = 2 the letter prints the Endereco row with Codigo 2 ("OBRA DO
        // PORTO"), while 0 prints no "OBRA:" line. On DALVO-TEC, the job site appears only in the
        // case that also fills LocalSinistro.
        const QString texto = carta(QString::fromLatin1(c.filial));
        for (const QString& t : c.presentes) EXPECT_TRUE(texto.contains(t)) << t.toStdString();
        for (const QString& t : c.ausentes) EXPECT_FALSE(texto.contains(t)) << t.toStdString();
    }
}

TEST_F(LettersTest, DesejasImprimirNoClosesUnprintedAndYesWithoutAPrinterSaysSo)
{
    // This test expects "Nenhuma impressora instalada." after Yes while semImpressora is in scope.
    NoCupsScheduler semImpressora;
    carta();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Desejas Imprimir?")});
    // formularios holds QPointers, which become null once the form is deleted.
    EXPECT_FALSE(formularios.last());  // the form is gone
    // Cleared so the next check sees only the second print's messages.
    mensagens.clear();
    respostaImprimir = ui::Yes;
    carta();
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Desejas Imprimir?"), QStringLiteral("Nenhuma impressora instalada.")}));
}

TEST_F(LettersTest, BuscarFotoReadsAPictureAndReportsAnUnreadableFile)
{
    TempDir dir;
    const QString png = dir.file(QStringLiteral("foto.png"));
    // A readable 20×10 picture, followed by a file with a picture extension but text bytes.
    QImage(20, 10, QImage::Format_RGB32).save(png);
    const QString ruim = dir.file(QStringLiteral("foto.pcx"));
    QFile f(ruim);
    f.open(QIODevice::WriteOnly);
    f.write("nao e imagem");
    f.close();
    TfoEmiteOrcamentoDalvoTec form;
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("DISTANCIADORES PLÁSTICOS"));
    for (const QString& arquivo : {png, ruim}) {
        // arquivo is captured by value, so each pass's hook keeps its own path.
        modal = [arquivo](QDialog& d) {
            if (auto* chooser = qobject_cast<QFileDialog*>(&d)) {
                EXPECT_EQ(d.objectName(), QStringLiteral("OpenFileDialog"));
                chooser->selectFile(arquivo);
                // Marks the chooser as accepted, as if the user picked the file.
                d.setResult(QDialog::Accepted);
            }
        };
        form.btBuscarFoto->click();
    }
    // The PNG is read first, so a size of 20×10 shows that the failed second read kept the
    // picture.
    EXPECT_EQ(form.foto.size(), QSize(20, 10));  // the unreadable file changed nothing
    // One message for the unreadable file, naming its full path.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Não foi possível ler a imagem %1.").arg(ruim)});
}

// ---- the rich-text editor -----------------------------------------------------------------

TEST_F(LettersTest, TheEditorsButtonsFollowTheSelection)
{
    TfoMicroEditorTxt editor;
    editor.show();
    QTextCursor c(editor.RichEdit1->document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(18);
    bold.setForeground(QColor(255, 0, 0));
    // Builds "forte" (positions 0–4) in bold, 18 pt and red. The block break is at 5, and
    // "inclinado" is at 6–14.
    c.insertText(QStringLiteral("forte"), bold);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    // insertBlock gives the right alignment only to the new block; the first keeps the default,
    // shown as btEsquerda.
    c.insertBlock(right);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setFontUnderline(true);
    c.insertText(QStringLiteral("inclinado"), italic);

    const struct {
        int position;
        bool bold, italic, underline;
        const char* alignment;
        int size;
        const char* colour;
    } casos[] = {{2, true, false, false, "btEsquerda", 18, "Vermelho"},
                 {9, false, true, true, "btDireita", 0, "Preto"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.position);
        QTextCursor at(editor.RichEdit1->document());
        at.setPosition(caso.position);
        editor.RichEdit1->setTextCursor(at);
        EXPECT_EQ(editor.btNegrito->isChecked(), caso.bold);
        EXPECT_EQ(editor.btItalico->isChecked(), caso.italic);
        EXPECT_EQ(editor.btSublinhado->isChecked(), caso.underline);
        int down = 0;
        // Counts the checked alignment actions; exactly one must be checked.
        for (QAction* a : {editor.btEsquerda, editor.btCentro, editor.btDireita}) {
            down += a->isChecked();
            if (a->isChecked()) {
                EXPECT_EQ(a->objectName(), QLatin1String(caso.alignment));
            }
        }
        EXPECT_EQ(down, 1);
        if (caso.size) {
            EXPECT_EQ(editor.seTamanho->value(), caso.size);
        }
        EXPECT_EQ(editor.cbCor->currentText(), QString::fromUtf8(caso.colour));
    }
    // The boxes set the selection's format.
    editor.RichEdit1->selectAll();
    // With everything selected, the size box applies 24 pt to both blocks.
    editor.seTamanho->setValue(24);
    editor.cbFonte->setCurrentFont(QFont(QStringLiteral("Liberation Serif")));
    // Emits textActivated directly, as a user's choice in the combo would.
    emit editor.cbFonte->textActivated(QStringLiteral("Liberation Serif"));
    QTextCursor check(editor.RichEdit1->document());
    // Position 12 is inside the second block, so it shows the boxes changed more than the first
    // block.
    check.setPosition(12);
    EXPECT_EQ(check.charFormat().fontPointSize(), 24);
    EXPECT_EQ(check.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
}

TEST_F(LettersTest, TheEditorOpensAndSavesRtfFilesAndACancelledDialogChangesNothing)
{
    TempDir dir;
    const QString carta = dir.file(QStringLiteral("carta.rtf"));
    // Creates a real RTF through gravaTexto and copies it into the temporary folder for the open
    // case.
    gravaTexto(QStringLiteral("x"), QStringLiteral("ignorado"));
    QFile::copy(printouts::letterTextFile(QStringLiteral("x")), carta);
    TfoMicroEditorTxt editor;
    editor.RichEdit1->setPlainText(QStringLiteral("antes"));
    const struct {
        QAction* acao;
        QString arquivo;  // empty: cancelled
        QString texto;    // the editor's text after
        QString gravado;  // the file written (empty: none)
    } casos[] = {
        {editor.btAbrir, {}, QStringLiteral("antes"), {}},
        {editor.btSalvar, {}, QStringLiteral("antes"), {}},
        {editor.btAbrir, carta, QStringLiteral("ignorado"), {}},
        {editor.btSalvar, dir.file(QStringLiteral("nova.rtf")), QStringLiteral("ignorado"), dir.file(QStringLiteral("nova.rtf"))},
        {editor.btSalvar, dir.file(QStringLiteral("outra")), QStringLiteral("ignorado"), dir.file(QStringLiteral("outra.rtf"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        // The folder listing taken before each action is compared at 524 to prove a cancelled
        // dialog wrote nothing.
        const QStringList antes = QDir(dir.path()).entryList(QDir::Files);
        // Capturing c by reference is enough, because the hook runs only inside trigger() during
        // this pass.
        modal = [&c](QDialog& d) {
            auto* chooser = qobject_cast<QFileDialog*>(&d);
            // With an empty arquivo the dialog is left unaccepted, which is the cancel path.
            if (!chooser || c.arquivo.isEmpty()) return;
            chooser->selectFile(c.arquivo);
            d.setResult(QDialog::Accepted);
        };
        c.acao->trigger();
        EXPECT_EQ(editor.RichEdit1->toPlainText(), c.texto);
        QStringList depois = QDir(dir.path()).entryList(QDir::Files);
        if (c.gravado.isEmpty()) {
            EXPECT_EQ(depois, antes);
        } else {
            QTextDocument lido;
            print::loadRtfFile(c.gravado, lido);
            EXPECT_EQ(lido.toPlainText(), c.texto);
        }
    }
    // A name that already ends in ".rtf" does not get a second extension.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("nova.rtf.rtf"))));
    // btNovo empties the editor.
    editor.btNovo->trigger();
    EXPECT_TRUE(editor.RichEdit1->toPlainText().isEmpty());
}

}  // namespace
}  // namespace plexon::test
