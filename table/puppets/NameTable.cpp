/*
 * Guesses a gender from a puppet's name by looking its words up in a fixed table of first names. A
 * plug-in file or name is first reduced to its puppet name, that name is cut into words at blanks
 * and underscores, and the words are looked up from left to right until the table holds one. The
 * table is constant and nothing is kept between calls, so the same name gives the same answer on
 * each call. When no word is known the answer is female.
 */
#include "table/puppets/NameTable.h"

#include <string>

#include "table/puppets/PuppetFiles.h"
#include "table/puppets/PuppetNames.h"

namespace pallow {

namespace {

// These two codes leave this file as plain numbers. LoadSeatPuppet in Players.cpp stores the
// result straight into a puppet record's gender, so changing a value here would change what the
// records hold.
constexpr std::uint8_t kFemale = 1;
constexpr std::uint8_t kMale = 2;

// One row of the table. Rows may stand in any order, because the lookup compares them one after
// the other and does not rely on sorting.
struct NameEntry {
    // A view of a string literal, which lives as long as the program, so the table can be built at
    // compile time and owns no text.
    std::string_view name;
    // Either kMale or kFemale. A third code put here would be handed out by NameTableGender as it
    // stands, but turned into female by GenderOfPuppetName.
    std::uint8_t gender;
};

// Common first names, each with the gender it is most often given.
// clang-format off
constexpr NameEntry kNameTable[] = {
    // Male names.
    {"James", kMale}, {"John", kMale}, {"Robert", kMale}, {"Michael", kMale}, {"William", kMale},
    {"David", kMale}, {"Richard", kMale}, {"Joseph", kMale}, {"Thomas", kMale}, {"Charles", kMale},
    {"Christopher", kMale}, {"Daniel", kMale}, {"Matthew", kMale}, {"Anthony", kMale},
    {"Mark", kMale}, {"Donald", kMale}, {"Steven", kMale}, {"Paul", kMale}, {"Andrew", kMale},
    {"Joshua", kMale}, {"Kenneth", kMale}, {"Kevin", kMale}, {"Brian", kMale}, {"George", kMale},
    {"Timothy", kMale}, {"Ronald", kMale}, {"Edward", kMale}, {"Jason", kMale}, {"Jeffrey", kMale},
    {"Ryan", kMale}, {"Jacob", kMale}, {"Gary", kMale}, {"Nicholas", kMale}, {"Eric", kMale},
    {"Jonathan", kMale}, {"Stephen", kMale}, {"Larry", kMale}, {"Justin", kMale}, {"Scott", kMale},
    {"Brandon", kMale}, {"Benjamin", kMale}, {"Samuel", kMale}, {"Gregory", kMale},
    {"Alexander", kMale}, {"Frank", kMale}, {"Patrick", kMale}, {"Raymond", kMale}, {"Jack", kMale},
    {"Dennis", kMale}, {"Jerry", kMale}, {"Tyler", kMale}, {"Aaron", kMale}, {"Jose", kMale},
    {"Adam", kMale}, {"Nathan", kMale}, {"Henry", kMale}, {"Douglas", kMale}, {"Zachary", kMale},
    {"Peter", kMale}, {"Kyle", kMale}, {"Ethan", kMale}, {"Walter", kMale}, {"Noah", kMale},
    {"Jeremy", kMale}, {"Christian", kMale}, {"Keith", kMale}, {"Roger", kMale}, {"Terry", kMale},
    {"Gerald", kMale}, {"Harold", kMale}, {"Sean", kMale}, {"Austin", kMale}, {"Carl", kMale},
    {"Arthur", kMale}, {"Lawrence", kMale}, {"Dylan", kMale}, {"Jesse", kMale}, {"Bryan", kMale},
    {"Billy", kMale}, {"Joe", kMale}, {"Bruce", kMale}, {"Gabriel", kMale}, {"Logan", kMale},
    {"Albert", kMale}, {"Willie", kMale}, {"Alan", kMale}, {"Juan", kMale}, {"Wayne", kMale},
    {"Elijah", kMale}, {"Randy", kMale}, {"Roy", kMale}, {"Vincent", kMale}, {"Ralph", kMale},
    {"Eugene", kMale}, {"Russell", kMale}, {"Bobby", kMale}, {"Mason", kMale}, {"Philip", kMale},
    {"Louis", kMale}, {"Harry", kMale}, {"Howard", kMale}, {"Fred", kMale}, {"Ernest", kMale},
    {"Martin", kMale}, {"Stanley", kMale}, {"Leonard", kMale}, {"Dale", kMale}, {"Oscar", kMale},
    {"Hugo", kMale}, {"Felix", kMale}, {"Oliver", kMale}, {"Leo", kMale}, {"Max", kMale},
    {"Sam", kMale}, {"Tom", kMale}, {"Tim", kMale}, {"Bob", kMale}, {"Bill", kMale}, {"Jim", kMale},
    {"Mike", kMale}, {"Dave", kMale}, {"Ted", kMale}, {"Ned", kMale}, {"Ben", kMale},
    {"Alfred", kMale}, {"Bernard", kMale}, {"Cecil", kMale}, {"Clarence", kMale}, {"Clyde", kMale},
    {"Edgar", kMale}, {"Elmer", kMale}, {"Floyd", kMale}, {"Herbert", kMale}, {"Horace", kMale},
    {"Ivan", kMale}, {"Jasper", kMale}, {"Lester", kMale}, {"Luther", kMale}, {"Milton", kMale},
    {"Morris", kMale}, {"Norman", kMale}, {"Otis", kMale}, {"Percy", kMale}, {"Rufus", kMale},
    {"Silas", kMale}, {"Tobias", kMale}, {"Victor", kMale}, {"Wilbur", kMale}, {"Abe", kMale},
    {"Barnaby", kMale}, {"Boris", kMale}, {"Chester", kMale}, {"Duncan", kMale}, {"Ezra", kMale},
    {"Gus", kMale}, {"Hank", kMale}, {"Igor", kMale}, {"Jethro", kMale}, {"Klaus", kMale},
    {"Otto", kMale}, {"Rex", kMale}, {"Virgil", kMale}, {"Angus", kMale}, {"Archie", kMale},
    {"Basil", kMale}, {"Bertram", kMale}, {"Cyril", kMale}, {"Desmond", kMale},
    {"Ferdinand", kMale}, {"Gilbert", kMale}, {"Humphrey", kMale}, {"Ignatius", kMale},
    {"Lionel", kMale}, {"Mortimer", kMale}, {"Neville", kMale}, {"Rupert", kMale},
    {"Seymour", kMale}, {"Wendell", kMale}, {"Zeke", kMale}, {"Hector", kMale}, {"Marcus", kMale},
    {"Simon", kMale}, {"Colin", kMale}, {"Graham", kMale}, {"Nigel", kMale}, {"Trevor", kMale},
    {"Gordon", kMale}, {"Malcolm", kMale}, {"Stuart", kMale}, {"Ian", kMale}, {"Alastair", kMale},
    {"Hamish", kMale}, {"Fergus", kMale}, {"Declan", kMale}, {"Liam", kMale}, {"Conor", kMale},
    {"Sebastian", kMale}, {"Theodore", kMale}, {"Ambrose", kMale}, {"Bartholomew", kMale},
    {"Cornelius", kMale}, {"Elias", kMale}, {"Gideon", kMale}, {"Jonah", kMale}, {"Reuben", kMale},
    {"Solomon", kMale}, {"Thaddeus", kMale}, {"Ulysses", kMale}, {"Wallace", kMale},
    {"Winston", kMale}, {"Bradley", kMale},
    // Female names.
    {"Mary", kFemale}, {"Patricia", kFemale}, {"Jennifer", kFemale}, {"Linda", kFemale},
    {"Elizabeth", kFemale}, {"Barbara", kFemale}, {"Susan", kFemale}, {"Jessica", kFemale},
    {"Sarah", kFemale}, {"Karen", kFemale}, {"Nancy", kFemale}, {"Lisa", kFemale},
    {"Betty", kFemale}, {"Margaret", kFemale}, {"Sandra", kFemale}, {"Ashley", kFemale},
    {"Dorothy", kFemale}, {"Kimberly", kFemale}, {"Emily", kFemale}, {"Donna", kFemale},
    {"Michelle", kFemale}, {"Carol", kFemale}, {"Amanda", kFemale}, {"Melissa", kFemale},
    {"Deborah", kFemale}, {"Stephanie", kFemale}, {"Rebecca", kFemale}, {"Laura", kFemale},
    {"Sharon", kFemale}, {"Cynthia", kFemale}, {"Kathleen", kFemale}, {"Amy", kFemale},
    {"Shirley", kFemale}, {"Angela", kFemale}, {"Helen", kFemale}, {"Anna", kFemale},
    {"Brenda", kFemale}, {"Pamela", kFemale}, {"Nicole", kFemale}, {"Samantha", kFemale},
    {"Katherine", kFemale}, {"Emma", kFemale}, {"Ruth", kFemale}, {"Christine", kFemale},
    {"Catherine", kFemale}, {"Debra", kFemale}, {"Rachel", kFemale}, {"Carolyn", kFemale},
    {"Janet", kFemale}, {"Virginia", kFemale}, {"Maria", kFemale}, {"Heather", kFemale},
    {"Diane", kFemale}, {"Julie", kFemale}, {"Joyce", kFemale}, {"Victoria", kFemale},
    {"Christina", kFemale}, {"Lauren", kFemale}, {"Joan", kFemale}, {"Evelyn", kFemale},
    {"Olivia", kFemale}, {"Judith", kFemale}, {"Megan", kFemale}, {"Cheryl", kFemale},
    {"Martha", kFemale}, {"Andrea", kFemale}, {"Frances", kFemale}, {"Hannah", kFemale},
    {"Jacqueline", kFemale}, {"Ann", kFemale}, {"Gloria", kFemale}, {"Jean", kFemale},
    {"Kathryn", kFemale}, {"Alice", kFemale}, {"Teresa", kFemale}, {"Sara", kFemale},
    {"Janice", kFemale}, {"Doris", kFemale}, {"Madison", kFemale}, {"Julia", kFemale},
    {"Grace", kFemale}, {"Judy", kFemale}, {"Abigail", kFemale}, {"Marie", kFemale},
    {"Denise", kFemale}, {"Beverly", kFemale}, {"Amber", kFemale}, {"Theresa", kFemale},
    {"Marilyn", kFemale}, {"Danielle", kFemale}, {"Diana", kFemale}, {"Brittany", kFemale},
    {"Natalie", kFemale}, {"Sophia", kFemale}, {"Rose", kFemale}, {"Isabella", kFemale},
    {"Kayla", kFemale}, {"Charlotte", kFemale}, {"Lucy", kFemale}, {"Mabel", kFemale},
    {"Edna", kFemale}, {"Ethel", kFemale}, {"Gertrude", kFemale}, {"Hattie", kFemale},
    {"Ida", kFemale}, {"Irene", kFemale}, {"Iris", kFemale}, {"Ivy", kFemale},
    {"Josephine", kFemale}, {"Lillian", kFemale}, {"Lola", kFemale}, {"Lorraine", kFemale},
    {"Louise", kFemale}, {"Lydia", kFemale}, {"Maggie", kFemale}, {"Marigold", kFemale},
    {"Matilda", kFemale}, {"Maude", kFemale}, {"Mildred", kFemale}, {"Millie", kFemale},
    {"Molly", kFemale}, {"Myrtle", kFemale}, {"Nellie", kFemale}, {"Opal", kFemale},
    {"Pearl", kFemale}, {"Peggy", kFemale}, {"Penelope", kFemale}, {"Polly", kFemale},
    {"Priscilla", kFemale}, {"Rosie", kFemale}, {"Ruby", kFemale}, {"Sadie", kFemale},
    {"Sally", kFemale}, {"Stella", kFemale}, {"Sue", kFemale}, {"Sylvia", kFemale},
    {"Trudy", kFemale}, {"Una", kFemale}, {"Vera", kFemale}, {"Violet", kFemale},
    {"Wanda", kFemale}, {"Winifred", kFemale}, {"Zelda", kFemale}, {"Agatha", kFemale},
    {"Beatrice", kFemale}, {"Bertha", kFemale}, {"Clara", kFemale}, {"Daisy", kFemale},
    {"Dolores", kFemale}, {"Eleanor", kFemale}, {"Eliza", kFemale}, {"Esther", kFemale},
    {"Florence", kFemale}, {"Greta", kFemale}, {"Harriet", kFemale}, {"Hazel", kFemale},
    {"Hilda", kFemale}, {"Jane", kFemale}, {"Kate", kFemale}, {"Lucille", kFemale},
    {"Minnie", kFemale}, {"Nora", kFemale}, {"Olive", kFemale}, {"Phoebe", kFemale},
    {"Queenie", kFemale}, {"Roberta", kFemale}, {"Tabitha", kFemale}, {"Ursula", kFemale},
    {"Wilma", kFemale}, {"Yvonne", kFemale}, {"Agnes", kFemale}, {"Bridget", kFemale},
    {"Cora", kFemale}, {"Delia", kFemale}, {"Edith", kFemale}, {"Fiona", kFemale},
    {"Gwendolyn", kFemale}, {"Imogen", kFemale}, {"Maeve", kFemale}, {"Nadia", kFemale},
    {"Rosalind", kFemale}, {"Sophie", kFemale}, {"Tessa", kFemale}, {"Wendy", kFemale},
    {"Fern", kFemale}, {"Gemma", kFemale},
};
// clang-format on

}  // namespace

// Scans the table from its top and stops at the first row that matches. The whole word has to
// match, not its beginning: "Sam" and "Samuel" are found because both have rows, while "Samu"
// gives nothing. An empty word matches no row either.
std::optional<std::uint8_t> NameTableGender(std::string_view firstName) {
    for (const NameEntry& entry : kNameTable) {
        // Letter case is ignored, so "BOB" and "bob" both find the row "Bob". If a name were ever
        // listed twice, the row nearer the top would decide.
        if (SameTextIgnoringCase(entry.name, firstName)) return entry.gender;
    }
    // An unknown name is kept apart from both genders, so that GenderOfPuppetName can go on to the
    // next word instead of settling on a default too early.
    return std::nullopt;
}

// The position of a word counts, not how many words point one way. For "Old Mary_Bob" the word
// "Old" is not in the table, "Mary" is, and the result is 1 without "Bob" being looked at. For "ZK
// Bob" the word "ZK" is skipped in the same way and "Bob" gives 2.
std::uint8_t GenderOfPuppetName(std::string_view puppetName) {
    std::size_t start = 0;
    while (start < puppetName.size()) {
        // Finds the separator that ends the word beginning at start. In "ZK Bob" the first pass
        // gives 2, so the word is the two characters before the blank.
        std::size_t end = puppetName.find_first_of(" _", start);
        // The last word has no separator after it, so it runs to the end of the name. In "ZK Bob"
        // the second pass has start 3 and end 6.
        if (end == std::string_view::npos) end = puppetName.size();
        // Two separators in a row, or one at the very beginning, leave an empty word with end
        // equal to start. It is passed over without a lookup.
        if (end > start) {
            // The length is end minus start, so the separator itself is not part of the word
            // looked up.
            if (const auto gender = NameTableGender(puppetName.substr(start, end - start)))
                return *gender == kMale ? kMale : kFemale;
        }
        // Steps over the separator. After the last word this gives one more than the size of the
        // name, which ends the loop before start is used again as a position.
        start = end + 1;
    }
    // Reached for an empty name, for one made of separators alone, and for one whose words are all
    // unknown. Callers can't tell this default from a female name that was found; they have to ask
    // NameTableGender when the difference matters.
    return kFemale;
}

// The entry for callers that hold a file or a configured reference instead of a bare name.
// LoadSeatPuppet comes here when a plug-in's kind is neither of the two genders but
// kPlugInKindOther; for other kinds the plug-in's own statement is used and the table is not
// asked.
std::uint8_t GenderFromNameTable(const PuppetFolders& folders, std::string_view file) {
    return GenderOfPuppetName(PuppetNameOf(folders, file));
}

}  // namespace pallow
