// Every built machine plays the spins its fixtures list, on the harness's clock, and what the player
// would see is written down as text and compared with the machine's golden files: the after-spin
// chain's steps as they run (with the credits and the win shown at each), the sounds and music
// played, the pictures added on the landing and effect layers, and the dialogs and celebrations
// that open with their texts and pictures (a picture drawn at another scale with it, one shown more
// than once with how often, a button's title with its place; a button's pictures for the states it
// is not in left out). The tree is read, not painted. A machine's plays are listed in
// tests/fixtures/machines/<word>/golden/plays.txt, one a line:
//     <name>: <word> [<word> ...]
// where a word is either an answer (a file of the machine's fixture folder, without ".json") or a
// tap the player makes ("tap:<picture>"). The answers are given in turn to the requests of their
// kind: those named "buy_time_..." to the ticket event's buy-time request, the others to the spins,
// the first after a tap of the spin button, the rest to the spins the machine makes by itself (free
// spins); the text is compared with golden/<name>.txt. The player taps a banner's button a second
// after it shows; a dialog the chain waits under gets, three seconds after it shows, a tap on the
// button showing the picture of the play's next tap when the dialog has one, else a tap beside its
// content; a button of the play's next tap that stands outside any dialog (a pick's lamp) is tapped
// a second after it shows; a jackpot overlay gets a tap on its collect button three seconds after it
// shows. The play ends a second after the chain is done and the bottom bar's counts stand still.
// Each line is the time since the tap (frames of 1/60 s) and the event; the random choices come
// from a fixed seed. With QH_UPDATE_GOLDEN=1 the run writes the golden files instead of comparing,
// for a change meant to alter what is shown.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Files.h"
#include "MachineFixture.h"
#include "art/NineSlice.h"
#include "art/Sprite.h"
#include "art/SpriteBatch.h"
#include "base/Random.h"
#include "base/Ref.h"
#include "classic_slots/celebrations/JackPotLayer.h"
#include "classic_slots/template/ClassicMachineScene.h"
#include "classic_slots/machine_table/MachineTable.h"
#include "dialog/Dialog.h"
#include "network/ZQHTTPRequest.h"
#include "platform/PlatformAPI.h"
#include "services/Audio.h"
#include "text/BitmapLabel.h"
#include "text/TextLabel.h"
#include "ui/Particles.h"
#include "ui/PushButton.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

namespace {

using testing_support::MachineServer;

// One play of a machine: its golden file's name, the answers the server gives in turn and the
// buttons the player taps, in the order of the list.
struct Play {
    int gameId = 0;
    std::string word;
    std::string name;
    std::vector<std::string> words;
    std::vector<std::string> answers;
    std::vector<std::string> taps;
};

const char* const kTap = "tap:";

bool isBuyTime(const std::string& answer) { return answer.rfind("buy_time_", 0) == 0; }

std::string machineDir(const std::string& word) { return "machines/" + word + "/"; }

std::string fixturePath(const std::string& name) { return std::string(QH_FIXTURES_DIR) + "/" + name; }

// The plays a machine's list holds; a line that is not "<name>: <answer> ..." is kept with no
// answers, so that its test fails and names it.
std::vector<Play> playsOf(const MachineTable::Row& row) {
    const std::string word = row.theme().word;
    std::ifstream in(fixturePath(machineDir(word) + "golden/plays.txt"));
    std::vector<Play> plays;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Play play;
        play.gameId = row.gameId;
        play.word = word;
        const size_t colon = line.find(':');
        play.name = line.substr(0, colon);
        if (colon != std::string::npos) {
            std::istringstream answers(line.substr(colon + 1));
            for (std::string word; answers >> word;) {
                play.words.push_back(word);
                if (word.rfind(kTap, 0) == 0) {
                    play.taps.push_back(word.substr(std::string(kTap).size()));
                } else {
                    play.answers.push_back(word);
                }
            }
        }
        plays.push_back(play);
    }
    return plays;
}

std::vector<Play> everyPlay() {
    std::vector<Play> out;
    for (const MachineTable::Row* row : MachineTable::built()) {
        for (Play& play : playsOf(*row)) out.push_back(std::move(play));
    }
    return out;
}

bool updating() {
    const char* update = std::getenv("QH_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

// A node's class, as its source names it.
std::string className(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? name.get() : mangled;
}

// What the player would see during a play, one line an event, each after the time since the tap.
class Recorder {
public:
    Recorder(ClassicMachineScene* machine, eng::Scene* scene) : m_machine(machine), m_scene(scene) {
        m_prefixes = {PlatformAPI::getExtpath()};
        for (bool freeSpin : {false, true}) {
            for (const auto& symbol : machine->theme().symbolMap(freeSpin)) m_symbols.insert(symbol.second.imgName);
        }
        // What is on screen before the play is not part of it.
        for (eng::Node* layer : {machine->getStopAnimLayer(), machine->getAnimLayer()}) {
            eachNode(layer, [this](eng::Node* n) { seen(n); });
        }
        for (eng::Node* root : {static_cast<eng::Node*>(scene), static_cast<eng::Node*>(machine)}) {
            for (eng::Node* child : root->getChildren()) seen(child);
        }
        eng::Audio::getInstance()->clearCalls();
        machine->watchSteps([this](const std::string& list, const std::string& step) {
            add(list + " " + step + " | " + shown());
        });
    }
    ~Recorder() { m_machine->watchSteps(nullptr); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The frame about to run, `frame` frames after the tap: what happens from now is written at it.
    void at(int frame) { m_frame = frame; }
    // Looks at the frame just run.
    void look() {
        for (const eng::AudioCall& call : eng::Audio::getInstance()->calls()) {
            if (call.op == "playEffect" || call.op == "playBackgroundMusic" || call.op == "stopBackgroundMusic")
                add(call.op + " " + strip(call.file) + (call.loop ? " (loop)" : ""));
        }
        eng::Audio::getInstance()->clearCalls();
        lookAtLayer(m_machine->getStopAnimLayer(), "landing");
        lookAtLayer(m_machine->getAnimLayer(), "effect");
        if (eng::Layer* flip = m_machine->getFlipLayer()) lookAtLayer(flip, "banner");
        for (eng::Node* root : {static_cast<eng::Node*>(m_scene.get()), static_cast<eng::Node*>(m_machine.get())}) {
            for (eng::Node* child : root->getChildren()) {
                // A banner on the scene itself is written down as a banner above.
                if (!seen(child) || child == m_machine->getFlipLayer()) continue;
                add("shows " + className(*child) + describeContent(child));
            }
        }
        const bool chainDone = m_machine->chainStep().empty();
        if (chainDone && !m_chainDone) add("chain done | " + shown());
        m_chainDone = chainDone;
    }
    void end() { add("end | " + shown()); }
    // The player taps `button`.
    void tappedBeside(eng::Node* dialog) { add("tap beside the " + className(*dialog)); }
    void tapped(eng::Node* button) { add("tap the banner's " + className(*button) + describeContent(button)); }
    void tappedIn(eng::Node* dialog, eng::Node* button) {
        add("tap the " + className(*dialog) + "'s " + className(*button) + describeContent(button));
    }

    // The bottom bar: the credits, the win and the level.
    std::string shown() const {
        return "credits " + m_machine->getBottomBar()->getCreditsLabel()->getString() + " | win " +
               m_machine->getBottomBar()->getWinLabel()->getString() + " | " +
               m_machine->getBottomBar()->getLevelLabel()->getString();
    }

    std::string text() const {
        std::string out;
        for (const auto& line : m_lines)
            out += line.first + (line.second > 1 ? " x" + std::to_string(line.second) : "") + "\n";
        return out;
    }

private:
    static void eachNode(eng::Node* root, const std::function<void(eng::Node*)>& fn) {
        for (eng::Node* child : root->getChildren()) {
            fn(child);
            eachNode(child, fn);
        }
    }
    // A button's picture and title for a state it is not in: the player does not see them.
    static bool otherState(eng::Node* node) {
        return !node->isVisible() && dynamic_cast<eng::PushButton*>(node->getParent()) != nullptr;
    }
    static std::string pictureOf(eng::Node* node) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) return sprite->getResourceName();
        if (auto* slice = dynamic_cast<eng::NineSlice*>(node)) return slice->getResourceName();
        if (auto* batch = dynamic_cast<eng::SpriteBatch*>(node)) return batch->getResourceName();
        if (auto* particles = dynamic_cast<eng::Particles*>(node)) return particles->getResourceName();
        if (auto* label = dynamic_cast<eng::BitmapLabel*>(node)) return label->getResourceName();
        return "";
    }
    // A label's text on one line, its line breaks written "\\n".
    static std::string textOf(eng::Node* node) {
        std::string text;
        if (auto* label = dynamic_cast<eng::TextLabel*>(node)) text = label->getString();
        if (auto* label = dynamic_cast<eng::BitmapLabel*>(node)) text = label->getString();
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
            text.replace(at, 1, "\\n");
        return text;
    }
    // A number as the golden files write it: "2", "0.5".
    static std::string number(float value) {
        char out[32];
        std::snprintf(out, sizeof out, "%g", static_cast<double>(value));
        return out;
    }
    // The texts and pictures under a node, in tree order, each once with the times it shows when
    // more than once ("x2"); a picture drawn at another size than its own with that scale, and a
    // button's title with its place in the button, both values the machines' records set.
    std::string describeContent(eng::Node* root) const {
        std::vector<std::pair<std::string, int>> parts;
        const auto note = [&](eng::Node* n) {
            if (otherState(n)) return;
            std::string text = textOf(n);
            if (!text.empty()) {
                text = "\"" + text + "\"";
                if (n->getParent() && dynamic_cast<ZQButton*>(n->getParent()))
                    text += " at " + number(n->getPositionX()) + "," + number(n->getPositionY());
            }
            std::string picture = strip(pictureOf(n));
            if (!picture.empty() && (n->getScaleX() != 1.0f || n->getScaleY() != 1.0f)) {
                picture += " scaled " + number(n->getScaleX());
                if (n->getScaleY() != n->getScaleX()) picture += "," + number(n->getScaleY());
            }
            for (const std::string& part : {text, picture}) {
                if (part.empty()) continue;
                const auto listed = std::find_if(parts.begin(), parts.end(),
                                                 [&](const std::pair<std::string, int>& p) { return p.first == part; });
                if (listed == parts.end()) {
                    parts.emplace_back(part, 1);
                } else {
                    ++listed->second;
                }
            }
        };
        note(root);
        eachNode(root, note);
        std::string out;
        for (const auto& part : parts) out += " " + part.first + (part.second > 1 ? " x" + std::to_string(part.second) : "");
        return out;
    }
    // The new pictures on a layer; the board's symbols left out, since the banners' snapshots show
    // random boards.
    void lookAtLayer(eng::Node* layer, const std::string& what) {
        eachNode(layer, [&](eng::Node* n) {
            if (!seen(n) || otherState(n)) return;
            const std::string picture = strip(pictureOf(n));
            if (!picture.empty() && (what != "banner" || !m_symbols.count(picture))) add(what + " " + picture);
            const std::string text = textOf(n);
            if (!text.empty()) add(what + " \"" + text + "\"");
        });
    }
    // True the first time a node is seen.
    bool seen(eng::Node* node) {
        if (!m_seen.insert(node).second) return false;
        m_kept.emplace_back(node);
        return true;
    }
    // A path without the machine's downloaded folder, which differs from run to run.
    std::string strip(const std::string& path) const {
        for (const std::string& prefix : m_prefixes) {
            if (!prefix.empty() && path.compare(0, prefix.size(), prefix) == 0) return path.substr(prefix.size());
        }
        return path;
    }
    void add(const std::string& line) {
        char at[32];
        std::snprintf(at, sizeof at, "%7.3f ", m_frame / 60.0);
        std::string stamped = at + line;
        if (!m_lines.empty() && m_lines.back().first == stamped) {
            ++m_lines.back().second;
        } else {
            m_lines.emplace_back(std::move(stamped), 1);
        }
    }

    eng::RefPtr<ClassicMachineScene> m_machine;
    eng::RefPtr<eng::Scene> m_scene;
    std::vector<std::string> m_prefixes;
    std::set<std::string> m_symbols;
    // Nodes already written down, kept so that a new node cannot take a gone one's address.
    std::set<const eng::Node*> m_seen;
    std::vector<eng::RefPtr<eng::Node>> m_kept;
    bool m_chainDone = true;
    // The lines so far, each with how many times it came in a row in the same frame.
    std::vector<std::pair<std::string, int>> m_lines;
    int m_frame = 0;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class GoldenRunTest : public testing_support::MachineFixture, public ::testing::WithParamInterface<Play> {
protected:
    // Frames a play may run at most (a minute of game time).
    static constexpr int kLimit = 3600;
    // Frames after the chain is done that still belong to the play: the first winning line.
    static constexpr int kTail = 60;
    static constexpr unsigned kSeed = 20261227u;
    // Frames the credits and the win must stand still before the play ends.
    static constexpr int kSteady = 30;

    GoldenRunTest() : m_play(GetParam()), m_row(MachineTable::find(m_play.gameId)), m_theme(m_row->theme()) {
        server.serveMachine(m_theme.word, m_theme.requestWord);
        m_info.gameId = m_row->gameId;
        m_info.name = m_theme.word;
        m_info.gameUrl = server.url("") + MachineServer::machineRoot(m_theme.word);
        // A request beyond the play is refused, and fails it below.
        server.serve(buyTimePath(), refused());
        for (const std::string& answer : m_play.answers) {
            if (isBuyTime(answer)) ++m_buyTimes;
        }
        m_spins = m_play.answers.size() - m_buyTimes;
    }

    static testnet::Response refused() {
        return testnet::Response::json(R"({"status":"error","msg":"not in the play"})");
    }
    std::string spinPath() const { return MachineServer::spinPath(m_theme.word, m_theme.requestWord); }
    std::string buyTimePath() const { return MachineServer::machineRoot(m_theme.word) + "/app/buyTime"; }
    size_t spins() const { return server.requestsTo(spinPath()).size(); }
    size_t buyTimes() const { return server.requestsTo(buyTimePath()).size(); }

    // The play from an empty history; what it showed, empty after a failure. The random choices
    // (a win's sound among its variants) come from a seed of the run's own, whatever the harness's.
    std::string play() {
        std::srand(kSeed);
        eng::seedRandom(kSeed);
        // What is seen is read from the tree: no frame needs painting into pixels.
        h.director().setDrawingEnabled(false);
        for (const std::string& answer : m_play.answers)
            server.queue(isBuyTime(answer) ? buyTimePath() : spinPath(), machineDir(m_theme.word) + answer + ".json");
        server.setDefault(spinPath(), refused());
        eng::Scene* scene = m_row->machineScene(SlotsSceneData(), m_info);
        EXPECT_NE(scene, nullptr);
        if (!scene) return "";
        h.run(scene);
        auto* machine = h.find<ClassicMachineScene>();
        EXPECT_NE(machine, nullptr) << h.sceneTree();
        if (!machine) return "";
        int waited = 0;
        while (!machine->getBottomBar()->getSpinButton()->isEnabled() && waited++ < 600) h.frames(1);
        EXPECT_TRUE(machine->getBottomBar()->getSpinButton()->isEnabled())
            << "the machine never let the player spin";

        Recorder seen(machine, scene);
        h.tap(machine->getBottomBar()->getSpinButton());
        int frame = 0;
        int doneFor = 0;
        std::string lastShown;
        int steadyFor = 0;
        while (doneFor < kTail && frame < kLimit) {
            // An answer is taken in the frame after it arrives, whatever the machine's speed.
            if (ZQHTTPRequest::transfersInFlight() > 0) {
                EXPECT_TRUE(h.waitIdle(10.0)) << "the server did not answer";
            }
            seen.at(++frame);
            h.frames(1);
            seen.look();
            actOnWaits(machine, seen);
            const bool done = spins() >= m_spins && ZQHTTPRequest::transfersInFlight() == 0 &&
                              machine->chainStep().empty() && machine->spinState().status == StatusNormal &&
                              machine->getBottomBar()->getSpinButton()->isEnabled();
            doneFor = done ? doneFor + 1 : 0;
            // The credits and the win end their count first.
            const std::string shown = seen.shown();
            steadyFor = shown == lastShown ? steadyFor + 1 : 0;
            lastShown = shown;
            if (doneFor >= kTail && steadyFor < kSteady) doneFor = kTail - 1;
        }
        seen.end();
        EXPECT_LT(frame, kLimit) << "the play did not come to rest in a minute:\n" << seen.text();
        EXPECT_EQ(spins(), m_spins) << "spins asked for, against the spin answers the play lists";
        EXPECT_EQ(buyTimes(), m_buyTimes) << "time bought, against the buy-time answers the play lists";
        EXPECT_EQ(m_tapped, m_play.taps.size()) << "taps made, against the taps the play lists";
        return seen.text();
    }

    // What the player does when the machine waits for them: a banner's button is tapped a second
    // after it shows; a dialog the chain waits under gets, three seconds after it shows, a tap on the
    // button of the play's next tap if it holds that button, else a tap beside its content (which
    // closes the dialogs a tap anywhere closes).
    void actOnWaits(ClassicMachineScene* machine, Recorder& seen) {
        ZQButton* start = machine->getFlipLayer() ? h.find<ZQButton>(machine->getFlipLayer()) : nullptr;
        m_buttonFor = start && start == m_button.get() ? m_buttonFor + 1 : 0;
        m_button = start;
        if (start && m_buttonFor >= 60 && start->isEnabled() && start->isVisible()) {
            seen.tapped(start);
            h.tap(start);
            m_button = nullptr;
        }
        // The play's next tap on a button outside the dialogs (a pick's lamp), a second after it shows.
        ZQButton* pick = nextTapOutsideDialogs();
        m_pickFor = pick && pick == m_pick.get() ? m_pickFor + 1 : 0;
        m_pick = pick;
        if (pick && m_pickFor >= 60 && pick->isEnabled()) {
            seen.tapped(pick);
            ++m_tapped;
            h.tap(pick);
            m_pick = nullptr;
        }
        // A dialog on its way out is no longer the one the player answers.
        auto* open = static_cast<Dialog*>(h.findNode([](eng::Node* n) {
            auto* dialog = dynamic_cast<Dialog*>(n);
            return dialog && !dialog->isDismissing();
        }));
        m_dialogFor = open && open == m_dialog.get() ? m_dialogFor + 1 : 0;
        m_dialog = open;
        if (open && m_dialogFor >= 180 && !machine->chainStep().empty()) {
            if (ZQButton* button = nextTapIn(open)) {
                seen.tappedIn(open, button);
                ++m_tapped;
                h.tap(button);
            } else {
                seen.tappedBeside(open);
                // The window's top left corner.
                h.touchDown(eng::Vec2(20, 620));
                h.touchUp(eng::Vec2(20, 620));
            }
            m_dialog = nullptr;
        }
        // A jackpot overlay the chain waits under is collected three seconds after it shows.
        auto* overlay = h.find<JackPotLayer>();
        m_overlayFor = overlay && overlay == m_overlay.get() ? m_overlayFor + 1 : 0;
        m_overlay = overlay;
        if (overlay && m_overlayFor >= 180 && overlay->getCollectButton() &&
            overlay->getCollectButton()->isEnabled()) {
            seen.tapped(overlay->getCollectButton());
            h.tap(overlay->getCollectButton());
            m_overlay = nullptr;
        }
    }
    // The shown button of the play's next tap when no dialog holds it.
    ZQButton* nextTapOutsideDialogs() {
        if (m_tapped >= m_play.taps.size()) return nullptr;
        eng::Node* picture = h.findByResource(m_play.taps[m_tapped]);
        auto* button = picture ? dynamic_cast<ZQButton*>(picture->getParent()) : nullptr;
        for (eng::Node* n = button; n; n = n->getParent()) {
            if (dynamic_cast<Dialog*>(n) || !n->isVisible()) return nullptr;
        }
        return button;
    }
    // The button of the play's next tap, when the dialog holds it.
    ZQButton* nextTapIn(Dialog* dialog) {
        if (m_tapped >= m_play.taps.size()) return nullptr;
        eng::Node* picture = h.findByResource(m_play.taps[m_tapped], dialog);
        return picture ? dynamic_cast<ZQButton*>(picture->getParent()) : nullptr;
    }

    Play m_play;
    const MachineTable::Row* m_row;
    const SlotsTheme& m_theme;
    GameInfo m_info;
    // The banner's button and the dialog the player sees, and for how many frames.
    eng::RefPtr<ZQButton> m_button;
    int m_buttonFor = 0;
    eng::RefPtr<Dialog> m_dialog;
    int m_dialogFor = 0;
    eng::RefPtr<ZQButton> m_pick;
    int m_pickFor = 0;
    eng::RefPtr<JackPotLayer> m_overlay;
    int m_overlayFor = 0;
    // The spin and buy-time answers the play lists, and the taps made so far.
    size_t m_spins = 0;
    size_t m_buyTimes = 0;
    size_t m_tapped = 0;
};

void PrintTo(const Play& play, std::ostream* out) { *out << play.word << " " << play.name; }

TEST_P(GoldenRunTest, ShowsWhatItsGoldenFileHolds) {
    ASSERT_FALSE(m_play.answers.empty()) << "the play " << m_play.name << " lists no answers";
    const std::string name = machineDir(m_play.word) + "golden/" + m_play.name + ".txt";
    const std::string text = "# " + m_play.word + ", " + m_play.name + ":" + [this] {
        std::string answers;
        for (const std::string& word : m_play.words) answers += " " + word;
        return answers;
    }() + "\n" + play();
    if (HasFailure()) return;
    if (updating()) {
        testing_support::writeFile(fixturePath(name), text);
        std::printf("wrote %s\n", name.c_str());
        return;
    }
    const std::string golden = testing_support::readFile(fixturePath(name));
    ASSERT_FALSE(golden.empty()) << "no golden file tests/fixtures/" << name
                                 << " (QH_UPDATE_GOLDEN=1 writes it); the play showed:\n"
                                 << text;
    const std::vector<std::string> want = linesOf(golden);
    const std::vector<std::string> got = linesOf(text);
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "<end of file>";
        const std::string g = i < got.size() ? got[i] : "<end of the play>";
        if (w == g) continue;
        ADD_FAILURE() << "tests/fixtures/" << name << ":" << i + 1 << ": the golden file has\n  " << w
                      << "\nthe play showed\n  " << g << "\n(QH_UPDATE_GOLDEN=1 rewrites the file after a"
                      << " change meant to alter it); the whole play:\n"
                      << text;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Built, GoldenRunTest, ::testing::ValuesIn(everyPlay()),
                         [](const ::testing::TestParamInfo<Play>& info) {
                             return info.param.word + "_" + info.param.name;
                         });

// A machine with nothing to play would pass unseen.
TEST(GoldenRun, EveryBuiltMachineListsPlays) {
    for (const MachineTable::Row* row : MachineTable::built()) {
        EXPECT_FALSE(playsOf(*row).empty())
            << "tests/fixtures/" << machineDir(row->theme().word) << "golden/plays.txt lists no play";
    }
}

}  // namespace
