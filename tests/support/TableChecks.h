#pragma once
// Checks that hold for every table definition: run on each registered table by the tests of
// the modules that own them.
#include "platform/db/TableDef.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QVariant>
#include <functional>
#include <string>
#include <vector>

namespace plexon::test {

// A value of the field's type; `n` tells rows apart (key values differ for each n). Texts
// fill the whole width with accented letters, so a cut or an encoding slip shows.
QVariant sampleValue(const db::FieldDef& field, int n);

// In the data folder `folder`: the table is created from its registered definition; a row
// holding a value in every field reads back equal; a row holding only its key reads back
// with NULL fields (time, date-time, memo and logical included) or their defaults; a second
// row with the same key is refused with "Key violation."; a text key part left NULL and one
// given empty are the same key.
void checkTableDefinition(const QString& folder, const db::TableDef& def);

// Names of the registered tables once `registerTables` has run, as test parameters.
std::vector<std::string> registeredTableNames(const std::function<void()>& registerTables);

// checkTableDefinition for the table named by the parameter, in a folder of its own:
//   using XTableDefinition = test::TableDefinitionTest;
//   TEST_P(XTableDefinition, ...) { checkParamTable(); }
//   INSTANTIATE_TEST_SUITE_P(AllTables, XTableDefinition,
//       ::testing::ValuesIn(test::registeredTableNames(registerXTables)), test::tableParamName);
class TableDefinitionTest : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override;
    void checkParamTable();
    TempDir dir;
};

inline std::string tableParamName(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

}  // namespace plexon::test
