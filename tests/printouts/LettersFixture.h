#pragma once
// Quote 15 printed as installation 191's letters: product groups with names, two job sites of
// the customer, a second phone and an e-mail, the header's observation; "Desejas Imprimir?"
// answered with `respostaImprimir` (No unless a test says otherwise).
#include "WorkshopFixture.h"

#include "platform/print/Rtf.h"
#include "printouts/EmiteOrcamentoDalvo.h"
#include "printouts/FirmLayoutSettings.h"

namespace plexon::test {

class LettersTest : public WorkshopFixture {
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        executa("UPDATE Estproma SET Nivel2 = '001' WHERE Cod_Reduz IN (101, 102)");
        executa("UPDATE Estproma SET Nivel2 = '002' WHERE Cod_Reduz = 900");
        insere("ESTNIV2", {{"Filial", 1}, {"Nivel2", "001"}, {"Descric2", "PEÇAS E FILTROS"}});
        insere("ESTNIV2", {{"Filial", 1}, {"Nivel2", "002"}, {"Descric2", "SERVIÇOS PRESTADOS"}});
        insere("Endereco", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Codigo", 1}, {"Obra", "OBRA CENTRO"}});
        insere("Endereco", {{"Filial", 1}, {"Cod_Clifor", 5}, {"Codigo", 2}, {"Obra", "OBRA DO PORTO"}});
        executa("UPDATE Clifor SET Telefone2 = '4733330000', E_mail = 'ana@modas.com.br' WHERE Cod_Clifor = 5");
        executa("UPDATE OrcaOfic SET Observacao = 'Prazo de entrega: 10 dias.' WHERE Codigo = 15");
        resposta = [this](const ui::MessageRequest& r) {
            return r.text == QLatin1String("Desejas Imprimir?") ? respostaImprimir : ui::Ok;
        };
    }

    // Prints quote 15 as the letter of the branch's name.
    QString carta(const QString& filial = QStringLiteral("MATRIZ"), const Escolha& escolha = {})
    {
        core::contexto().NomeFilial = filial;
        return imprime(191, QStringLiteral("Orc"), 15, escolha);
    }

    static QString textoDoArquivo(const QString& nome)
    {
        QTextDocument doc;
        print::loadRtfFile(printouts::letterTextFile(nome), doc);
        return doc.toPlainText();
    }

    static void gravaTexto(const QString& nome, const QString& texto)
    {
        QTextDocument doc;
        doc.setPlainText(texto);
        print::saveRtfFile(doc, printouts::letterTextFile(nome));
    }

    // The firm's layout settings of both letters: the place of issue and the footers.
    static void layout()
    {
        for (const char* formulario : {"TfoEmiteOrcamentoDalvo", "TfoEmiteOrcamentoDalvoTec"}) {
            const QString arquivo = printouts::firmLayoutFile(QLatin1String(formulario));
            QDir().mkpath(QFileInfo(arquivo).path());
            QFile ini(arquivo);
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
            ini.write("[Layout]\nLocalEmissao=Blumenau\nRodape1=Telhas - Tijolos - Blocos\nRodape2=Pisos e Revestimentos\n");
        }
    }

    ui::Button respostaImprimir = ui::No;
};

}  // namespace plexon::test
