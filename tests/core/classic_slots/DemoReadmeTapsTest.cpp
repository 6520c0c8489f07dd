// The demo README's tap sequences, read from the README and played on the machine they open against
// the demo lobby server as a process, as the host plays them: each machine's sequence starts
// auto-spin and gets past the ticket event's start dialog whenever it opens and past the free-spin
// banner when the boards bring one, and the doubling sequence doubles a win, whatever the boards
// (the demo draws a new seed each run; here a few of them: Africa's 11 and Zeus's 7 win free spins).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DemoGuest.h"
#include "DemoPlay.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/template/ClassicMachineScene.h"
#include "classic_slots/double_up/DoubleScene.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "dialog/ConnectionErrorDialog.h"

namespace {

using testing_support::DemoGuest;

// One `scripts/demo` line of the README: its commands, in order.
struct Sequence {
    std::string text;
    std::vector<std::string> commands;
};

std::vector<Sequence> readmeSequences() {
    std::ifstream in(QH_FIXTURES_DIR "/../../tools/demo-server/README.md");
    std::vector<Sequence> sequences;
    std::string line, logical;
    bool inCode = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            inCode = !inCode;
            continue;
        }
        if (!inCode) continue;
        logical += line;
        if (!logical.empty() && logical.back() == '\\') {
            logical.pop_back();
            continue;
        }
        if (logical.rfind("scripts/demo ", 0) == 0) {
            Sequence s{logical, {}};
            std::istringstream words(logical.substr(13));
            std::string seconds;
            words >> seconds;
            for (std::string word; words >> word;) {
                if (word.front() != '"') {
                    s.commands.push_back(word);
                    continue;
                }
                std::string command = word.substr(1);
                while (command.empty() || command.back() != '"') {
                    std::string more;
                    if (!(words >> more)) break;
                    command += " " + more;
                }
                if (!command.empty() && command.back() == '"') command.pop_back();
                s.commands.push_back(command);
            }
            sequences.push_back(s);
        }
        logical.clear();
    }
    return sequences;
}

// The machine a sequence opens (its icon tapped twice, as the README lays the pages out) and the
// commands it plays once the machine shows; an empty word for a sequence that opens none.
struct InMachine {
    std::string word;
    std::vector<std::string> commands;
};
// The demo lobby lists the built-in machines by game id, five a page, their icons' centres at y 270
// and these x: the machine of the icon a tap names on page `page` (0 first); empty when none is
// built there.
std::string machineAt(int page, const std::string& tap) {
    static const char* const kIcons[] = {"tap 52 270", "tap 266 270", "tap 477 270", "tap 691 270",
                                         "tap 905 270"};
    for (int slot = 0; slot < 5; ++slot) {
        if (tap != kIcons[slot]) continue;
        const MachineTable::Row* row = MachineTable::find(page * 5 + slot + 1);
        return row && row->theme ? row->word : std::string();
    }
    return std::string();
}

InMachine inMachine(const Sequence& s) {
    int arrows = 0;
    int iconTaps = 0;
    InMachine m;
    for (size_t i = 0; i < s.commands.size(); ++i) {
        const std::string& c = s.commands[i];
        if (iconTaps == 2) {
            // The wait after the opening tap is the machine's loading and entrance.
            if (m.commands.empty() && c.rfind("wait ", 0) == 0) continue;
            m.commands.push_back(c);
            continue;
        }
        if (c == "tap 910 320") ++arrows;
        const std::string word = machineAt(arrows, c);
        if (word.empty()) continue;
        m.word = word;
        ++iconTaps;
    }
    if (iconTaps != 2) m.word.clear();
    return m;
}

struct Play {
    const char* word;
    const char* seed;
};

class DemoReadmeTapsTest : public ::testing::TestWithParam<Play>, protected testing_support::FreshLobbyState {
protected:
    ~DemoReadmeTapsTest() override { eng::ArtManifest::getInstance().clear(); }
};

TEST_P(DemoReadmeTapsTest, EachMachinesSequenceGetsPastItsPromptsAndPlaysOn) {
    const Play play = GetParam();
    std::vector<InMachine> found;
    for (const Sequence& s : readmeSequences()) {
        InMachine m = inMachine(s);
        if (m.word == play.word) found.push_back(m);
    }
    ASSERT_FALSE(found.empty()) << "the README has no sequence for " << play.word;

    for (const InMachine& sequence : found) {
        SCOPED_TRACE(play.word + std::string(" seed ") + play.seed);
        DemoGuest guest{{"--seed", play.seed}};
        testing_support::Harness h;
        testing_support::EndRequests endRequests;
        h.director().setDrawingEnabled(false);
        // The pictures' sizes the host lays the screens out with, so the taps land where they do there.
        ASSERT_TRUE(
            eng::ArtManifest::getInstance().loadFromFile(QH_FIXTURES_DIR "/../../res/art_sizes.json"));
        ASSERT_TRUE(guest.logIn(h));
        const GameInfo info = DemoGuest::machine(play.word);
        const MachineTable::Row* row = MachineTable::find(info.gameId);
        ASSERT_NE(row, nullptr);
        eng::RefPtr<ClassicMachineScene> machine(
            testing_support::openFromLoading<ClassicMachineScene>(h, row->loadingScene(info)));
        ASSERT_NE(machine.get(), nullptr) << h.sceneTree();

        bool doubled = false;
        const bool doubling = std::find(sequence.commands.begin(), sequence.commands.end(),
                                        "tap ui/double/double_button.png 8") != sequence.commands.end();
        // Played in steps, to see the double-up game while it shows: a wait a second at a time.
        std::vector<std::string> steps;
        for (const std::string& command : sequence.commands) {
            const int seconds = command.rfind("wait ", 0) == 0 ? std::atoi(command.c_str() + 5) : 0;
            if (seconds > 1 && std::to_string(seconds) == command.substr(5)) {
                steps.insert(steps.end(), static_cast<size_t>(seconds), "wait 1");
            } else {
                steps.push_back(command);
            }
        }
        testing_support::HostCommands host(h);
        // The free-spin banner, once it shows, is tapped by the sequence itself within a step or two.
        int bannerSteps = 0;
        for (const std::string& command : steps) {
            host.play(command);
            doubled = doubled || h.find<DoubleScene>() != nullptr;
            ASSERT_EQ(h.find<ConnectionErrorDialog>(), nullptr) << command << "\n" << h.sceneTree();
            const eng::Node* banner = h.findByResource("ui/touch_to_start.png");
            bannerSteps = banner && banner->isVisibleInTree() ? bannerSteps + 1 : 0;
            ASSERT_LE(bannerSteps, 3) << "the free-spin banner waits\n" << h.sceneTree();
        }
        const bool freeSpins = host.tapped("ui/touch_to_start.png");
        const std::vector<std::string>& givenUp = host.givenUp();

        // Every prompt the sequence names showed and was tapped; only the doubling sequence's spin
        // and double-up taps may find nothing to tap, once a spin lost or the game has begun (and
        // its red button, while the free spins a first spin won play).
        const std::string start = std::string(play.word) + "_collection_start_button.png";
        for (const std::string& picture : givenUp) {
            EXPECT_TRUE(doubling && picture != start && (freeSpins || picture != "double_red_button.png"))
                << picture;
        }
        const auto spins = testing_support::spinsLogged(h, row->requestWord);
        if (doubling && !freeSpins) {
            EXPECT_TRUE(doubled) << "no double-up game in " << spins << " spins";
            EXPECT_GE(h.log().count("&type=5&"), 1u) << "the red button played a turn";
        } else if (!doubling) {
            // Auto-spin went on past the start dialog (and past a free-spin banner: its free spins
            // play, or it has only just shown).
            for (ClassicCollectionDialog* dialog : h.findAll<ClassicCollectionDialog>())
                EXPECT_TRUE(dialog->isDismissing()) << "a ticket dialog waits\n" << h.sceneTree();
            EXPECT_GE(spins, 2u) << h.sceneTree();
            const bool playing =
                machine->spinState().status == StatusAutoSpin || machine->spinState().status == StatusFreeSpin;
            EXPECT_TRUE(playing || h.findByResource("ui/touch_to_start.png")) << h.sceneTree();
        }
        machine.reset();
    }
}

const Play kPlays[] = {{"africa", "23"}, {"africa", "11"}, {"zeus", "7"},
                       {"egypt", "5"},   {"knight", "6"},  {"elven", "3"},
                       {"miner", "8"},   {"brazil", "11"}, {"china", "13"},
                       {"ocean", "12"},  {"aladdin", "5"}, {"broadway", "18"},
                       {"witch", "9"},   {"christmas", "20"}, {"thanksgiving", "19"}, {"wolf", "14"},
                       {"cowboy", "5"},  {"maya", "5"}, {"japan", "16"},
                       {"kingkong", "17"}, {"pirate", "15"}};

// Every README sequence that opens a machine is played above; one that opens none (the bonuses by
// hand) stays in the lobby, where no ticket event or free spins come.
TEST(DemoReadmeSequences, EveryMachineTheReadmeOpensIsPlayed) {
    const std::vector<Sequence> sequences = readmeSequences();
    ASSERT_GE(sequences.size(), 7u) << "the README's sequences were not found";
    for (const Sequence& s : sequences) {
        const std::string word = inMachine(s).word;
        const bool played =
            std::any_of(std::begin(kPlays), std::end(kPlays), [&](const Play& p) { return word == p.word; });
        const bool opensOne = std::any_of(s.commands.begin(), s.commands.end(), [](const std::string& c) {
            return c == "hold 880 60 1.2" || c == "tap 880 60";
        });
        EXPECT_TRUE(played || (word.empty() && !opensOne)) << s.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Readme, DemoReadmeTapsTest, ::testing::ValuesIn(kPlays),
                         [](const ::testing::TestParamInfo<Play>& p) {
                             return std::string(p.param.word) + "_seed" + p.param.seed;
                         });

}  // namespace
