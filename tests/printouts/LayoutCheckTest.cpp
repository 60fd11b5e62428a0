// Every document of the main editor's printout forms laid out with the texts real firms type:
// memos of ten lines, names and addresses as long as their fields, 200 items. No two texts
// overlap and none passes the printable area.
#include "LayoutCheck.h"
#include "LettersFixture.h"
#include "LongTexts.h"

namespace plexon::test {
namespace {

class LayoutCheckTest : public LettersTest {
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        salvaPdf = false;
        alongaCampos("Filial", {"NOME", "FIL_ENDERE", "FIL_COMPLE", "FIL_BAIRRO", "FIL_CIDADE", "Email", "Site_HomePage"});
        alongaCampos("Clifor", {"NOME", "FANTASIA", "ENDERECO", "COMPLEMENTO", "BAIRRO", "CIDADE", "NOM_CONTAT", "E_Mail"});
        alongaCampos("OrcaOfic", {"NomeCondut", "CondPgto", "Prioridade", "Descricao", "ModeloEquip", "Serie_Equipto",
                            "TipoSeg", "Observacoes", "Observacao", "ServSolic", "ServExec"});
        alongaCampos("OrcaOfic_2", {"Nome_Clifor", "End_Clifor", "Cidade_Clifor", "Email_Clifor", "Autorizante",
                              "RetiradoPor", "Acessorios", "Mecanico", "Obra", "CidadeObra", "ObsComplementar",
                              "DefeitoDetectado"});
        alongaCampos("Resptec", {"Nome"});
        alongaCampos("VENDEDOR", {"NOME_VENDE"});
        alongaCampos("Compress", {"Descricao", "Modelo"});
        alongaCampos("Marcas", {"Descricao"});
        alongaCampos("OrcaDesloc", {"Veiculo", "Despesas"});
        alongaCampos("ESTNIV2", {"Descric2"});
        alongaCampos("Endereco", {"Obra"});
        for (const auto& [tipo, codigo] : {std::pair{"Orc", 15}, std::pair{"Osv", 16}})
            for (int n = 10; n < 210; ++n)
                PrintoutFixture::item(tipo, codigo, QLatin1String(n % 3 ? "Peca" : "Serv"), n, n % 3 ? 101 : 900,
                                      textoLongo(60), 1234.5, 98765.43,
                     98765.43);
        alongaCampos("OrcaOfii", {"Descr_Prod", "Descr_Prod2", "Referencia"});
    }

    // Lays out the document the form's item `documento` chooses, at the installation.
    void confereDocumento(int instalacao, const QString& tipo, int codigo, int documento = -1)
    {
        watch.context = QStringLiteral("instalação %1").arg(instalacao);
        imprime(instalacao, tipo, codigo, documento < 0 ? Escolha{} : item(documento));
        EXPECT_EQ(previews, 1);
    }

    LayoutWatch watch;
};

TEST_F(LayoutCheckTest, NoTextOfAnyDocumentPrintsOverAnotherOrPastThePage)
{
    for (int documento = 0; documento < 8; ++documento) confereDocumento(7, "Osv", 16, documento);
    for (int documento = 0; documento < 6; ++documento) confereDocumento(8, "Osv", 16, documento);
    for (int documento = 0; documento < 3; ++documento) confereDocumento(302, "Osv", 16, documento);
    confereDocumento(207, "Orc", 15);
    for (const QString& filial : {QStringLiteral("MATRIZ"), QStringLiteral("DALVO-TEC FILIAL")}) {
        watch.context = QStringLiteral("instalação 191, filial ") + filial;
        carta(filial);
        EXPECT_EQ(previews, 1);
    }
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace plexon::test
