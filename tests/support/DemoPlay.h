#pragma once
// A machine played against the demo lobby server as a player would: auto-spin started by holding
// the spin button, and what asks the player for a tap closed on the way. Header-only, like
// CoreHarness.h: the support library does not link the core.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Harness.h"
#include "art/NineSlice.h"
#include "art/Sprite.h"
#include "base/Ref.h"
#include "classic_slots/celebrations/CollectionJackPotWinLayer.h"
#include "classic_slots/celebrations/JackPotLayer.h"
#include "classic_slots/celebrations/PoolWinLayer.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/template/BasicSlotsScene.h"
#include "classic_slots/template/SlotsBottomBar.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/RateDialog.h"
#include "match/MatchMgr.h"
#include "match/TourOverDialog.h"
#include "match/TourStartDialog.h"
#include "match/TournamentDialog.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/NumberLabel.h"
#include "widgets/ZQButton.h"

namespace testing_support {

// Closes the tournament's start notice and result dialog, and a quick match's result, by their
// buttons, when they show.
inline void closeTournamentNotices(Harness& h) {
    if (TourStartDialog* notice = h.find<TourStartDialog>()) {
        eng::Node* ok = h.findByResource("tournament_ok_btn.png", notice);
        if (!notice->isDismissing() && ok && ok->getParent()) h.tap(ok->getParent());
    }
    if (TourOverDialog* result = h.find<TourOverDialog>()) {
        eng::Node* close = h.findByResource("ui/dialog/exit_btn.png", result);
        if (!result->isDismissing() && close && close->getParent()) h.tap(close->getParent());
    }
    if (TournamentDialog* quick = h.find<TournamentDialog>()) {
        ZQButton* close = quick->getCloseButton();
        if (!quick->isDismissing() && close) h.tap(close);
    }
}

// The machine scene `Machine` the loading scene `loading` opens after a cross-fade from a blank
// scene, a second after it shows; null when it does not show (bounded). A tournament's start notice,
// which shows a second after the scene, is closed by its button first.
template <class Machine>
Machine* openFromLoading(Harness& h, eng::Scene* loading) {
    // Made by the caller, so autoreleased: kept through the blank scene's first frame.
    const eng::RefPtr<eng::Scene> keep(loading);
    h.run(eng::Scene::create());
    h.frames(1);
    Util::replaceScene(loading);
    Machine* machine = nullptr;
    for (int i = 0; i < 3000 && !machine; ++i) {
        h.settle(0.01);
        machine = h.find<Machine>();
    }
    if (!machine) return nullptr;
    h.frames(60);
    const GameInfo& info = machine->getGameInfo();
    if (info.hasTournament &&
        !h.settings().getBoolForKey(MatchMgr::startKey(info.gameId, info.tournament.tournamentId), false)) {
        for (int i = 0; i < 180 && !h.find<TourStartDialog>(); ++i) h.frames(1);
    }
    for (int i = 0; i < 240 && h.find<TourStartDialog>(); ++i) {
        closeTournamentNotices(h);
        h.frames(1);
    }
    return machine;
}

// Holds the spin button past a second, which starts auto-spin.
inline void holdSpin(Harness& h, BasicSlotsScene* machine) {
    const eng::Vec2 at = Harness::centreOf(machine->getBottomBar()->getSpinButton());
    h.touchDown(at);
    h.frames(72);
    h.touchUp(at);
}

// Spin requests of the machine of `requestWord` the log holds.
inline size_t spinsLogged(Harness& h, const std::string& requestWord) {
    return h.log().count(requestWord + ".spin?");
}

// Closes what asks the player for a tap: a level-up dialog once it may close (`levelUpFrames` counts
// the frames it has shown), the rating prompt with "later", the free-spin award's start button, a
// lamp of a pick, the ticket-collection event's start dialog and its award, a jackpot overlay once
// it has counted to its prize, a pool overlay once it may be collected, the tournament's notice and
// result, and a quick match's result.
inline void closePrompts(Harness& h, const std::string& requestWord, int& levelUpFrames) {
    closeTournamentNotices(h);
    levelUpFrames = h.find<LevelUpDialog>() ? levelUpFrames + 1 : 0;
    if (levelUpFrames > 150) {
        h.touchDown(eng::Vec2(480, 320));
        h.touchUp(eng::Vec2(480, 320));
    }
    if (RateDialog* rate = h.find<RateDialog>()) {
        if (eng::Node* later = h.findByResource("ui/dialog/rate_game/later_btn.png", rate)) h.tap(later);
    }
    if (eng::Node* start = h.findByResource("ui/touch_to_start.png")) {
        if (start->isVisible()) h.tap(start);
    }
    // A pick of lamps waits for one to be tapped, under its title until the tap.
    if (eng::Node* title = h.findByResource("choose_one_lamp_title.png")) {
        if (eng::Node* lamp = title->isVisible() && title->getOpacity() == 255
                                  ? h.findByResource(requestWord + "_lamp.png", title->getParent())
                                  : nullptr)
            h.tap(lamp);
    }
    // The ticket-collection event's first spin opens its start dialog.
    if (eng::Node* start = h.findByResource(requestWord + "_collection_start_button.png")) h.tap(start);
    // A jackpot overlay is collected once it has counted to its prize.
    if (JackPotLayer* overlay = h.find<JackPotLayer>()) {
        ZQButton* collect = overlay->getCollectButton();
        if (collect && collect->isEnabled() &&
            overlay->getShown() >= static_cast<double>(overlay->getAmount()))
            h.tap(collect);
    }
    // So is a pool's award overlay, once it lets the player (a jackpot's once its count has ended).
    if (PoolWinLayer* pool = h.find<PoolWinLayer>()) {
        const auto* jackpot = dynamic_cast<const CollectionJackPotWinLayer*>(pool);
        ZQButton* collect = pool->getCollectButton();
        if (collect && collect->isEnabled() &&
            (!jackpot || jackpot->getShown() >= static_cast<double>(jackpot->getAmount())))
            h.tap(collect);
    }
    // Its last ticket opens the award, which a touch beside its content closes once it may.
    if (h.findByResource(requestWord + "_collection_award_title.png")) {
        h.touchDown(eng::Vec2(20, 620));
        h.touchUp(eng::Vec2(20, 620));
    }
}

// What a test looks at in every frame of play, after the frame ran and the prompts were closed.
using FrameWatch = std::function<void()>;

// Runs frames until `done` holds, closing what asks for a tap on the way; false at the limit or at a
// connection-error dialog. `done` is asked before each frame and may itself tap.
template <class Done>
bool playFramesUntil(Harness& h, const std::string& requestWord, Done done, int limit = 6000) {
    int levelUpFrames = 0;
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (h.find<ConnectionErrorDialog>()) return false;
        h.settle(0.005);
        closePrompts(h, requestWord, levelUpFrames);
    }
    return false;
}

// Runs frames (bounded) until `spins` spin requests are in the log, the machine is back in normal
// play or a connection-error dialog shows, closing what asks for a tap on the way.
inline void playUntil(Harness& h, BasicSlotsScene* machine, const std::string& requestWord, size_t spins,
                      const FrameWatch& watch = {}) {
    int levelUpFrames = 0;
    for (int i = 0;
         i < 60000 && spinsLogged(h, requestWord) < spins && machine->spinState().status != StatusNormal;
         ++i) {
        h.settle(0.005);
        if (h.find<ConnectionErrorDialog>()) return;
        closePrompts(h, requestWord, levelUpFrames);
        if (watch) watch();
    }
}

// Plays on until a whole series of free spins has been played and the machine is back in normal
// play, holding auto-spin again whenever normal play comes back with the buttons open; stops at a
// connection-error dialog or once `maxSpins` spin requests are in the log. True when a series ended.
inline bool playThroughFreeSpins(Harness& h, BasicSlotsScene* machine, const std::string& requestWord,
                                 size_t maxSpins, const FrameWatch& watch = {}) {
    int levelUpFrames = 0, idleFrames = 0;
    bool inFreeSpins = false, seriesEnded = false;
    for (int i = 0; i < 400000 && spinsLogged(h, requestWord) < maxSpins; ++i) {
        h.settle(0.005);
        if (h.find<ConnectionErrorDialog>()) return false;
        closePrompts(h, requestWord, levelUpFrames);
        if (watch) watch();
        const int status = machine->spinState().status;
        seriesEnded = seriesEnded || (inFreeSpins && status == StatusNormal);
        inFreeSpins = inFreeSpins || status == StatusFreeSpin;
        idleFrames = status == StatusNormal && machine->getBottomBar()->getSpinButton()->isEnabled() &&
                             machine->getBottomBar()->getSpinButton()->isVisible()
                         ? idleFrames + 1
                         : 0;
        if (seriesEnded && idleFrames > 0) return true;
        if (idleFrames > 60) holdSpin(h, machine);
    }
    return seriesEnded;
}

// The machine's round of the end-to-end tests: auto-spin held for twenty spins or more, the spin it
// ends on and any free spins it won played out, then a whole series of free spins and back, each
// end's celebrations and flips given time. True when the series ended; `watch` sees every played frame.
inline bool playTwentySpinsAndASeries(Harness& h, BasicSlotsScene* machine, const std::string& requestWord,
                                      const FrameWatch& watch = {}) {
    holdSpin(h, machine);
    if (machine->spinState().status != StatusAutoSpin) return false;
    playUntil(h, machine, requestWord, 21, watch);
    // Auto-spin ends with the spin it is on; free spins still to come play out, then their summary.
    if (machine->spinState().status == StatusAutoSpin) machine->onStopAutoSpin();
    playUntil(h, machine, requestWord, SIZE_MAX, watch);
    h.settle(10.0);
    h.frames(600);
    const bool series = playThroughFreeSpins(h, machine, requestWord, 600, watch);
    h.settle(10.0);
    h.frames(600);
    return series;
}

// The host's commands ("tap X Y", "tap PICTURE [SECONDS]", "whenever PICTURE", "hold X Y SECONDS",
// "wait S"; others are skipped) played as the host plays them at 60 frames a second, on the
// harness's clock: a tap holds the finger down 6 frames; "tap PICTURE" taps the topmost shown node
// drawing PICTURE once it has stood still 10 frames, or gives up after its seconds (30 by default);
// a "whenever" picture is tapped each time it comes to stand, whatever command is playing (again a
// second later while it stands). Each frame waits for the requests in flight first, so game time
// does not run ahead of the server. Kept across `play` calls, as the host keeps its "whenever"s.
class HostCommands {
public:
    explicit HostCommands(Harness& h) : m_h(h) {}

    // The pictures given up and the pictures tapped, in order.
    const std::vector<std::string>& givenUp() const { return m_givenUp; }
    const std::vector<std::string>& tapped() const { return m_tapped; }
    bool tapped(const std::string& picture) const {
        return std::find(m_tapped.begin(), m_tapped.end(), picture) != m_tapped.end();
    }

    void play(const std::string& command) {
        std::istringstream words(command);
        std::string name, first;
        words >> name >> first;
        char* end = nullptr;
        const double x = first.empty() ? 0 : std::strtod(first.c_str(), &end);
        const bool number = !first.empty() && *end == '\0';
        double y = 0, seconds = 0;
        if (name == "wait") {
            frames(static_cast<int>(std::lround(x * kFramesPerSecond)));
        } else if (name == "whenever" && !first.empty()) {
            m_standing.emplace_back(first);
        } else if (name == "tap" && number && (words >> y)) {
            press(eng::Vec2(static_cast<float>(x), static_cast<float>(y)), kTapFrames);
        } else if (name == "hold" && number && (words >> y >> seconds)) {
            press(eng::Vec2(static_cast<float>(x), static_cast<float>(y)),
                  std::max(1, static_cast<int>(std::lround(seconds * kFramesPerSecond))));
        } else if (name == "tap" && !first.empty()) {
            if (!(words >> seconds)) seconds = 30;
            Watch awaited(first);
            const int limit = static_cast<int>(std::lround(seconds * kFramesPerSecond));
            bool stands = false;
            for (int i = 0; i < limit && !(stands = standsStill(awaited)); ++i) frames(1);
            if (stands) {
                m_tapped.push_back(first);
                press(awaited.at, kTapFrames);
            } else {
                m_givenUp.push_back(first);
            }
        }
    }

private:
    static constexpr int kFramesPerSecond = 60, kTapFrames = 6, kSteadyFrames = 10, kRetapFrames = 60;

    struct Watch {
        explicit Watch(std::string name) : picture(std::move(name)) {}
        std::string picture;
        eng::Vec2 at;
        int steady = 0;
        int needed = kSteadyFrames;
    };

    // The topmost shown node drawing `picture`: the last in drawing order, every parent visible;
    // none while a transition plays.
    bool shown(const std::string& picture, eng::Vec2& at) {
        if (dynamic_cast<eng::Transition*>(m_h.runningScene())) return false;
        eng::Node* top = nullptr;
        m_h.findNode([&](eng::Node* n) {
            const auto* sprite = dynamic_cast<eng::Sprite*>(n);
            const auto* slice = dynamic_cast<eng::NineSlice*>(n);
            const bool draws = (sprite && sprite->getResourceName() == picture) ||
                               (slice && slice->getResourceName() == picture);
            if (draws && n->isVisibleInTree()) top = n;
            return false;
        });
        if (top) at = Harness::centreOf(top);
        return top != nullptr;
    }

    bool standsStill(Watch& w) {
        eng::Vec2 now;
        const bool is = shown(w.picture, now);
        const bool still =
            is && w.steady > 0 && std::fabs(now.x - w.at.x) < 0.5f && std::fabs(now.y - w.at.y) < 0.5f;
        w.steady = !is ? 0 : still ? w.steady + 1 : 1;
        w.at = now;
        return w.steady >= w.needed;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_h.settle(10.0);
            if (m_pressing) continue;
            for (Watch& w : m_standing) {
                if (!standsStill(w)) {
                    if (w.steady == 0) w.needed = kSteadyFrames;
                    continue;
                }
                m_tapped.push_back(w.picture);
                press(w.at, kTapFrames);
                w.steady = 0;
                w.needed = kRetapFrames;
            }
        }
    }

    void press(const eng::Vec2& at, int n) {
        m_pressing = true;
        m_h.touchDown(at, 1);
        frames(n);
        m_h.touchUp(at, 1);
        m_pressing = false;
    }

    Harness& m_h;
    std::vector<Watch> m_standing;
    std::vector<std::string> m_givenUp, m_tapped;
    bool m_pressing = false;
};

// A long session: auto-spin held until `spins` spin requests have gone out, held again whenever normal
// play comes back with the buttons open (after free spins, say), the prompts and the ticket event's
// finish closed on the way. `onSpin(n)` runs in the frame the n-th request went out. The log is
// emptied every frame once its spin requests are counted, so a soak of hundreds of spins neither
// rescans nor keeps it. The number of spins played (fewer at a connection-error dialog or when play
// stalls for `stallFrames`).
inline size_t playSpins(Harness& h, BasicSlotsScene* machine, const std::string& requestWord, size_t spins,
                        const std::function<void(size_t)>& onSpin = {}, int stallFrames = 20000) {
    const std::string request = requestWord + ".spin?";
    size_t played = 0;
    int levelUpFrames = 0, idleFrames = 0, framesSinceSpin = 0;
    holdSpin(h, machine);
    while (played < spins && framesSinceSpin < stallFrames) {
        h.settle(0.005);
        if (h.find<ConnectionErrorDialog>()) break;
        closePrompts(h, requestWord, levelUpFrames);
        for (ClassicCollectionDialog* dialog : h.findAll<ClassicCollectionDialog>()) {
            if (dialog->isDismissing() || !dialog->isFinish() || !dialog->canDismiss()) continue;
            h.touchDown(eng::Vec2(20, 20));
            h.touchUp(eng::Vec2(20, 20));
        }
        const size_t sent = h.log().count(request);
        h.log().clear();
        framesSinceSpin = sent > 0 ? 0 : framesSinceSpin + 1;
        for (size_t i = 0; i < sent && played < spins; ++i) {
            ++played;
            if (onSpin) onSpin(played);
        }
        idleFrames = machine->spinState().status == StatusNormal &&
                             machine->getBottomBar()->getSpinButton()->isEnabled() &&
                             machine->getBottomBar()->getSpinButton()->isVisible()
                         ? idleFrames + 1
                         : 0;
        if (idleFrames > 60) {
            holdSpin(h, machine);
            idleFrames = 0;
        }
    }
    return played;
}

// How every play against the server ends: no connection-error dialog, the balance shown the
// server's, and the session token in no log line.
template <class MachinePtr>
void expectOnTheServersTerms(Harness& h, const MachinePtr& machine, const std::string& token) {
    EXPECT_EQ(h.find<ConnectionErrorDialog>(), nullptr);
    EXPECT_EQ(machine->getBottomBar()->getCreditsLabel()->getValue(),
              Singleton<DataCenter>::getInstance()->getCoin())
        << "the shown balance is the server's";
    for (const std::string& line : h.log().lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace testing_support
