// Municipality codes from city and state.
#include "CompanyFolderTest.h"

#include "data/Municipios.h"
#include "support/Rows.h"

using namespace plexon;

namespace {

class MunicipiosTest : public test::CompanyFolderTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because the rows below go into its folder `pasta`.
        CompanyFolderTest::SetUp();
        // Each state's code matches the first two digits of its municipalities below. For example,
        // 22 is PI for 2201903 and 43 is RS for 4302808.
        for (const auto& [sigla, codigo] : {std::pair{"SP", "35"}, {"AL", "27"}, {"PI", "22"}, {"RS", "43"}})
            test::insertRow(pasta, "UF", {{"SgUf", sigla}, {"CoUf", codigo}});
        // The two "BOM JESUS" rows differ only by state prefix. "Santo André" is stored in mixed
        // case with an accent.
        for (const auto& [codigo, nome] : {std::pair{"3550308", "SAO PAULO"},
                                           {"2705804", "OLHO D'ÁGUA DAS FLORES"},
                                           {"2201903", "BOM JESUS"},
                                           {"4302808", "BOM JESUS"},
                                           {"3509502", "CAMPINAS"},
                                           {"3547809", "Santo André"}})
            test::insertRow(pasta, "MUNIC", {{"CoMunicipio", codigo}, {"NoMunicipio", nome}});
    }
};

struct Caso {
    const char* cidade;
    const char* uf;
    const char* esperado;
};

// Matching ignores case and accents, but the state must match its code and every other character
// of the name counts.
TEST_F(MunicipiosTest, FindsTheMunicipalityOfTheStateByItsNameIgnoringCaseAndAccents)
{
    const Caso casos[] = {
        {"sao paulo", "sp", "3550308"},  // typed in lower case
        {"SAO PAULO", "SP", "3550308"},
        {"Olho d'Água das Flores", "AL", "2705804"},  // apostrophe and accent
        {"Bom Jesus", "RS", "4302808"},               // the same name in two states
        {"Bom Jesus", "PI", "2201903"},
        {"Bom Jesus", "SP", ""},  // not in that state
        {"Bom Jesus", "XX", ""},  // unknown state: nothing, not any state
        {"Bom Jesus", "", ""},
        {"Campinas", "SP", "3509502"},
        {"SANTO ANDRE", "SP", "3547809"},  // stored in mixed case with an accent
        {"santo andré", "SP", "3547809"},
        {"Campinas ", "SP", ""},  // every other character counts
        {"CAMP", "SP", ""},
        {"", "SP", ""},
    };
    // The city and state are streamed into the failure message, so a failing case names itself.
    for (const Caso& c : casos)
        EXPECT_EQ(data::BuscaCodMunicipio(QString::fromUtf8(c.cidade), QString::fromUtf8(c.uf)),
                  QString::fromUtf8(c.esperado))
            << c.cidade << " / " << c.uf;
}

TEST_F(MunicipiosTest, AStateRowWithoutACodeMatchesNothing)
{
    test::insertRow(pasta, "UF", {{"SgUf", "DF"}, {"CoUf", ""}});
    // The DF row has an empty code, so no municipality matches, even though "Bom Jesus" exists in
    // other states.
    EXPECT_EQ(data::BuscaCodMunicipio("Bom Jesus", "DF"), "");
}

}  // namespace
