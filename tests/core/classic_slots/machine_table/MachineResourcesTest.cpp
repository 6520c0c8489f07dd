// The package file lists: one a built-in machine, with its count, in the order they are looked for,
// every atlas as its ".plist" then its ".pvr.ccz", each name a plain file of the machine's folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "classic_slots/machine_table/MachineResources.h"
#include "util/SafePath.h"

namespace {

// Pins what MachineResources returns for the built-in ids from three sides: counts and lookups
// against a literal table, naming and pairing rules applied to each file of each list, and the
// exact order of one whole list with single entries of others. filesOf turns a list's pointer and
// count into a vector of strings, so that lists compare by content, and endsWith tells atlas files
// apart by their suffix. The tests share no state and may run in any order.
bool endsWith(const std::string& text, const std::string& end) {
    // The length test must come first: the sizes are unsigned, so for a text shorter than the
    // ending the subtraction would wrap to a huge position and compare would throw
    // std::out_of_range.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> filesOf(const MachineResourceList& list) {
    // Copies exactly count entries, so a count larger than the array would read past its end.
    return std::vector<std::string>(list.files, list.files + list.count);
}

TEST(MachineResources, EachBuiltInMachineHasItsListOfItsCount) {
    struct Expected {
        const char* word;
        std::size_t count;
    };
    // Ordered by game id, since the loop reads entry id - 1: "zeus" at index 3 is game 4.
    const Expected expected[] = {
        {"aladdin", 40}, {"cowboy", 25},   {"elven", 27},    {"zeus", 29},         {"egypt", 27},
        {"knight", 28},  {"africa", 30},   {"miner", 31},    {"witch", 35},        {"china", 25},
        {"brazil", 37},  {"ocean", 30},    {"maya", 31},     {"wolf", 33},         {"pirate", 36},
        {"japan", 27},   {"kingkong", 29}, {"broadway", 35}, {"thanksgiving", 28}, {"christmas", 21},
    };
    std::size_t total = 0;
    for (int id = 1; id <= 20; ++id) {
        SCOPED_TRACE(id);
        // The lookup gives null for an unknown id, so the assert after it has to stop the test
        // before the list is read.
        const MachineResourceList* list = MachineResources::forGame(id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->gameId, id);
        EXPECT_STREQ(list->word, expected[id - 1].word);
        EXPECT_EQ(list->count, expected[id - 1].count);
        // Compares pointers: both lookups must lead to the same list object, not to an equal copy.
        EXPECT_EQ(MachineResources::forWord(list->word), list);
        total += list->count;
    }
    // The sum of the 20 counts above, so a change to one machine's count has to be made here too.
    EXPECT_EQ(total, 604u);
    // The ids directly outside both ends, 0 and 21, and two further out.
    for (int id : {0, -1, 21, 100}) EXPECT_EQ(MachineResources::forGame(id), nullptr) << id;
    // Words match exactly: another case, a trailing slash or a longer word starting with a known
    // one finds nothing.
    for (const char* word : {"", "gold", "Zeus", "zeus/", "zeuslua"})
        EXPECT_EQ(MachineResources::forWord(word), nullptr) << word;
}

TEST(MachineResources, AtlasesComeAsPlistThenTextureAndNamesArePlainAndDistinct) {
    for (int id = 1; id <= 20; ++id) {
        const MachineResourceList* list = MachineResources::forGame(id);
        ASSERT_NE(list, nullptr);
        SCOPED_TRACE(list->word);
        const std::vector<std::string> files = filesOf(*list);
        std::set<std::string> seen;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string& file = files[i];
            EXPECT_TRUE(SafePath::isPlainSegment(file)) << file;
            EXPECT_TRUE(seen.insert(file).second) << "listed twice: " << file;
            if (endsWith(file, ".pvr.ccz")) {
                // 8 is the length of ".pvr.ccz": "zeus.pvr.ccz" gives the stem "zeus", so
                // "zeus.plist" must stand directly before it.
                const std::string stem = file.substr(0, file.size() - 8);
                // A texture at index 0 has nothing before it; the assert keeps i - 1 from
                // wrapping.
                ASSERT_GT(i, 0u) << file;
                EXPECT_EQ(files[i - 1], stem + ".plist") << "a texture follows its own atlas";
            } else if (endsWith(file, ".plist") && file != "sakura.plist") {
                // The one plist without a texture of its own is Japan's petal effect.
                ASSERT_LT(i + 1, files.size()) << file;
                // 6 is the length of ".plist". With the branch above, the pairing is checked from
                // both sides, so neither half can be missing.
                EXPECT_EQ(files[i + 1], file.substr(0, file.size() - 6) + ".pvr.ccz");
            }
        }
    }
}

TEST(MachineResources, ListsKeepTheirOrder) {
    const MachineResourceList* zeus = MachineResources::forGame(4);
    ASSERT_NE(zeus, nullptr);
    // This is not plain byte order, in which '.' sorts before '_' and "bg.png" would precede
    // "bg_free.png"; sorting the list with std::sort would break this test.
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
    EXPECT_STREQ(MachineResources::forGame(1)->files[0], "bg.jpg");
    // Index 29 is the last of Africa's 30 files.
    EXPECT_STREQ(MachineResources::forGame(7)->files[29], "pay_pan.png");
    EXPECT_STREQ(MachineResources::forGame(6)->files[0], "bg.png");
    EXPECT_STREQ(MachineResources::forGame(16)->files[25], "sakura.plist");
    EXPECT_STREQ(MachineResources::forGame(18)->files[32], "impact.fnt");
    EXPECT_STREQ(MachineResources::forGame(20)->files[20], "frame.png");
}

}  // namespace
