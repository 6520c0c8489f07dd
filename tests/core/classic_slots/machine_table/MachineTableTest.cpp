// The machine table's rows: one a built-in machine, each with its package file list of its count, in
// the order the files are looked for, every atlas as its ".plist" then its ".pvr.ccz", each name a
// plain file of the machine's folder; the built machines' records take their atlases from those
// lists; and a list of rows with an id or a word twice, an id missing or a record that says another
// machine is refused with what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "classic_slots/elven/ElvenTheme.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "util/SafePath.h"

namespace {

// Checks the machine table through its lookups, its file lists, the records its rows lead to and
// the validation of a whole list of rows. Rows are handed around as pointers, so lookups and lists
// are compared by identity, while file names are compared as text. For the validation a row is
// copied, one or two of its fields are altered, and changed() puts it in place of a table row;
// check() then returns the first problem as text, or an empty string, and checked() returns the
// sorted list or ends the process. The altered copies must outlive the lists that point to them.
bool endsWith(const std::string& text, const std::string& end) {
    // Without the length test a short text would make the unsigned subtraction wrap, and compare
    // would throw for a position past the end.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> filesOf(const MachineTable::Row& list) {
    // Relies on fileCount matching the array behind files; nothing marks the end of the array
    // itself.
    return std::vector<std::string>(list.files, list.files + list.fileCount);
}

TEST(MachineTable, EachBuiltInMachineHasItsListOfItsCount) {
    struct Expected {
        const char* word;
        std::size_t count;
    };
    // Entry id - 1 belongs to game id, so the order here must follow the ids: "africa" at index 6
    // is game 7.
    const Expected expected[] = {
        {"aladdin", 40}, {"cowboy", 25},   {"elven", 27},    {"zeus", 29},         {"egypt", 27},
        {"knight", 28},  {"africa", 30},   {"miner", 31},    {"witch", 36},        {"china", 25},
        {"brazil", 37},  {"ocean", 30},    {"maya", 31},     {"wolf", 33},         {"pirate", 36},
        {"japan", 27},   {"kingkong", 29}, {"broadway", 35}, {"thanksgiving", 28}, {"christmas", 21},
    };
    std::size_t total = 0;
    for (int id = 1; id <= 20; ++id) {
        SCOPED_TRACE(id);
        const MachineTable::Row* list = MachineTable::find(id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->gameId, id);
        EXPECT_STREQ(list->word, expected[id - 1].word);
        EXPECT_EQ(list->fileCount, expected[id - 1].count);
        // The word must lead back to the very same row, which also shows that no earlier row
        // answers to that word.
        EXPECT_EQ(MachineTable::findWord(list->word), list);
        total += list->fileCount;
    }
    // Adds up the 20 counts above; adding or removing one package file changes both its machine's
    // count and this total.
    EXPECT_EQ(total, 605u);
    for (int id : {0, -1, 21, 100}) EXPECT_EQ(MachineTable::find(id), nullptr) << id;
    // The lookup by word neither ignores case nor accepts a prefix or a trailing slash.
    for (const char* word : {"", "gold", "Zeus", "zeus/", "zeuslua"})
        EXPECT_EQ(MachineTable::findWord(word), nullptr) << word;
}

TEST(MachineTable, AtlasesComeAsPlistThenTextureAndNamesArePlainAndDistinct) {
    for (int id = 1; id <= 20; ++id) {
        const MachineTable::Row* list = MachineTable::find(id);
        ASSERT_NE(list, nullptr);
        SCOPED_TRACE(list->word);
        const std::vector<std::string> files = filesOf(*list);
        std::set<std::string> seen;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string& file = files[i];
            EXPECT_TRUE(SafePath::isPlainSegment(file)) << file;
            // insert reports false in second when the name is already in the set, which is how a
            // repeated file shows up.
            EXPECT_TRUE(seen.insert(file).second) << "listed twice: " << file;
            if (endsWith(file, ".pvr.ccz")) {
                // Dropping the 8 characters of ".pvr.ccz" leaves the atlas name that the entry
                // before must carry with ".plist".
                const std::string stem = file.substr(0, file.size() - 8);
                ASSERT_GT(i, 0u) << file;
                EXPECT_EQ(files[i - 1], stem + ".plist") << "a texture follows its own atlas";
            } else if (endsWith(file, ".plist") && file != "sakura.plist") {
                // The one plist without a texture of its own is Japan's petal effect.
                ASSERT_LT(i + 1, files.size()) << file;
                // The reverse check, with the 6 characters of ".plist" dropped: it catches an
                // atlas whose texture is missing or stands elsewhere in the list.
                EXPECT_EQ(files[i + 1], file.substr(0, file.size() - 6) + ".pvr.ccz");
            }
        }
    }
}

TEST(MachineTable, ListsKeepTheirOrder) {
    const MachineTable::Row* zeus = MachineTable::find(4);
    ASSERT_NE(zeus, nullptr);
    // The order is compared entry by entry. It differs from a byte-wise sort, which would put
    // "zeus.plist" ahead of the names starting with "zeus_", so the list cannot be tidied by
    // sorting.
    const std::vector<std::string> expected = {
        "bg_free.png",
        "bg.png",
        "frame.png",
        "pay_pan.png",
        "zeus_collection_anim.plist",
        "zeus_collection_anim.pvr.ccz",
        "zeus_collection_ticket_anim.plist",
        "zeus_collection_ticket_anim.pvr.ccz",
        "zeus_collection.plist",
        "zeus_collection.pvr.ccz",
        "zeus_item_scatter_anim.plist",
        "zeus_item_scatter_anim.pvr.ccz",
        "zeus_item_wild_anim.plist",
        "zeus_item_wild_anim.pvr.ccz",
        "zeus_paytable_0.png",
        "zeus_paytable_1.png",
        "zeus_paytable_2.png",
        "zeus_paytable_3.png",
        "zeus_paytable_bg.png",
        "zeus_paytable_button_arrow.png",
        "zeus_paytable_button_back.png",
        "zeus_scatter_select_anim.plist",
        "zeus_scatter_select_anim.pvr.ccz",
        "zeus_select_column_anim.plist",
        "zeus_select_column_anim.pvr.ccz",
        "zeus_wild_long_anim.plist",
        "zeus_wild_long_anim.pvr.ccz",
        "zeus.plist",
        "zeus.pvr.ccz",
    };
    EXPECT_EQ(filesOf(*zeus), expected);
    // The ends of the lists the lobby's tests lean on.
    EXPECT_STREQ(MachineTable::find(1)->files[0], "bg.jpg");
    EXPECT_STREQ(MachineTable::find(7)->files[29], "pay_pan.png");
    EXPECT_STREQ(MachineTable::find(6)->files[0], "bg.png");
    EXPECT_STREQ(MachineTable::find(16)->files[25], "sakura.plist");
    EXPECT_STREQ(MachineTable::find(18)->files[32], "impact.fnt");
    // Index 20 is the last of Christmas's 21 files.
    EXPECT_STREQ(MachineTable::find(20)->files[20], "frame.png");
}

TEST(MachineTable, TheBuiltRecordsTakeTheirIdsWordsAndAtlasesFromTheirRows) {
    const std::vector<const MachineTable::Row*> built = MachineTable::built();
    // All 20 machines count as built, so the loop below covers every row.
    ASSERT_EQ(built.size(), 20u);
    for (const MachineTable::Row* row : built) {
        SCOPED_TRACE(row->word);
        // theme is a function pointer in the row; calling it gives the machine's record by
        // reference.
        const SlotsTheme& theme = row->theme();
        EXPECT_EQ(theme.gameId, row->gameId);
        EXPECT_EQ(theme.word, row->word);
        EXPECT_EQ(theme.requestWord, row->requestWord);
        // Rebuilds the expected atlas names from the row's own files, in file order and without
        // the suffix: Zeus gives nine, from "zeus_collection_anim" to "zeus". There is no
        // exception for "sakura.plist" here, so "sakura" must be among Japan's atlases.
        std::vector<std::string> plists;
        for (const std::string& file : filesOf(*row)) {
            if (endsWith(file, ".plist")) plists.push_back(file.substr(0, file.size() - 6));
        }
        EXPECT_EQ(theme.atlases, plists);
    }
    // Two request words are unlike their folders.
    EXPECT_STREQ(MachineTable::find(17)->requestWord, "kingKong");
    EXPECT_STREQ(MachineTable::find(19)->requestWord, "thanksGiving");
}

// A record that names Africa's id with another word.
const SlotsTheme& otherWordRecord() {
    // Built once, on the first call, and kept until the program ends, because a row's theme
    // function returns a reference that must stay valid after the call.
    static const SlotsTheme theme = [] {
        SlotsTheme t;
        t.gameId = 7;
        t.word = "savanna";
        t.requestWord = "africa";
        return t;
    }();
    return theme;
}

// Here the id and the word both agree with Africa's row, so the request word is the only
// difference left for the check to report.
const SlotsTheme& otherRequestRecord() {
    static const SlotsTheme theme = [] {
        SlotsTheme t;
        t.gameId = 7;
        t.word = "africa";
        t.requestWord = "savanna";
        return t;
    }();
    return theme;
}

// The table's rows with the row of `gameId` changed by `change` (or left out).
std::vector<const MachineTable::Row*> changed(int gameId, const MachineTable::Row* replacement) {
    // The replacement takes the position of the row it stands for, whatever id it carries itself;
    // the other rows keep their order. The result holds bare pointers, so the replacement must
    // live as long as the list is used.
    std::vector<const MachineTable::Row*> rows;
    for (const MachineTable::Row* row : MachineTable::rows()) {
        if (row->gameId != gameId) {
            rows.push_back(row);
        } else if (replacement) {
            rows.push_back(replacement);
        }
    }
    return rows;
}

TEST(MachineTable, AListWithAnIdOrAWordTwiceOrARecordOfAnotherMachineIsRefusedWithWhatIsWrong) {
    // An empty message means that the list is accepted.
    EXPECT_EQ(MachineTable::check(MachineTable::rows()), "");
    const MachineTable::Row& africa = *MachineTable::find(7);
    struct Case {
        const char* name;
        // The id of the table row that gives way, which can differ from the id in the altered row.
        int replaced;
        MachineTable::Row row;
        const char* message;
    };
    std::vector<Case> cases;
    // Takes the row by value, so each case keeps its own copy and the one local row can be altered
    // again for the next.
    const auto add = [&cases](const char* name, int replaced, MachineTable::Row row, const char* message) {
        cases.push_back({name, replaced, row, message});
    };
    MachineTable::Row row = africa;
    // Standing in for game 8, this row leaves two rows with id 3, two with the word "africa" and
    // none with id 8. The expected message shows that the repeated id is reported ahead of the
    // others.
    row.gameId = 3;
    add("Africa's row as Elven's id too", 8, row, "game id 3 has two rows");
    row = *MachineTable::find(17);
    // Only the word changes, so the row also disagrees with its own record, yet the repeated word
    // is what gets reported.
    row.word = "africa";
    add("a second row with the word africa", 17, row, "theme word \"africa\" has two rows");
    row = *MachineTable::find(20);
    row.requestWord = "thanksGiving";
    add("a second row with the request word thanksGiving", 20, row,
        "request word \"thanksGiving\" has two rows");
    row = africa;
    // Elven's record differs from Africa's row in its word as well as its id; the id is named
    // first.
    row.theme = &ElvenTheme::get;
    add("Africa's row with Elven's record", 7, row, "game id 7: its record says game id 3");
    // Only theme is replaced from here on, so the row's id and words are still Africa's.
    row.theme = &otherWordRecord;
    add("a record of another word", 7, row, "game id 7: its record says theme word \"savanna\"");
    row.theme = &otherRequestRecord;
    add("a record of another request word", 7, row, "game id 7: its record says request word \"savanna\"");
    // Starts again from the table's row, since the theme set for the last case would otherwise
    // carry over.
    row = africa;
    // 21 is the first id past the end. Game 7 is now without a row too, but the id out of range is
    // reported first.
    row.gameId = 21;
    add("an id past the built-in machines", 7, row, "game id 21 is outside the built-in machines");
    row = africa;
    row.requestWord = "";
    add("no request word", 7, row, "game id 7 has no request word");
    for (const Case& c : cases) {
        // The address of c.row is taken only after the last add, as a growing vector may move its
        // elements and leave earlier pointers dangling.
        const std::vector<const MachineTable::Row*> rows = changed(c.replaced, &c.row);
        EXPECT_EQ(MachineTable::check(rows), c.message) << c.name;
    }
    // With null as the replacement, game 9's row is simply left out.
    EXPECT_EQ(MachineTable::check(changed(9, nullptr)), "game id 9 has no row");

    // Checked, a good list comes back in game-id order; a bad one stops the program with the message.
    std::vector<const MachineTable::Row*> reversed = MachineTable::rows();
    std::reverse(reversed.begin(), reversed.end());
    // Compares vectors of pointers, so the same rows must come back, and the table's own list must
    // already be in id order.
    EXPECT_EQ(MachineTable::checked(reversed), MachineTable::rows());
    // The first case again, giving two rows with id 3.
    const std::vector<const MachineTable::Row*> twice = changed(8, &cases.front().row);
    // The death test runs the call in a child process and matches the text against its error
    // output, so this test itself carries on.
    EXPECT_DEATH(MachineTable::checked(twice), "machine table: game id 3 has two rows");
}

}  // namespace
