// The name table: a puppet's gender from the first word of its name that the table knows.

#include <gtest/gtest.h>

#include <optional>

#include "table/puppets/NameTable.h"

namespace pallow {
namespace {

TEST(NameTableTest, FirstKnownWordDecides) {
    struct Case {
        const char* name;
        std::uint8_t gender;
    };
    const Case cases[] = {{"Henry", 2},      {"henry", 2},      {"HATTIE", 1},     {"Old Tom", 2},
                          {"Aunt_Mabel", 1}, {"Mabel Jack", 1}, {"Jack Mabel", 2}, {"Zorblax", 1},
                          {"", 1},           {"  Otto  ", 2}};
    for (const Case& c : cases) EXPECT_EQ(GenderOfPuppetName(c.name), c.gender) << c.name;
    EXPECT_EQ(NameTableGender("Vera"), std::optional<std::uint8_t>(1));
    EXPECT_EQ(NameTableGender("Verax"), std::nullopt);
}

}  // namespace
}  // namespace pallow
