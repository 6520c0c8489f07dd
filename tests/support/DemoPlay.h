#pragma once
// A machine played against the demo lobby server as a player would: auto-spin started by holding
// the spin button, and what asks the player for a tap closed on the way. Header-only, like
// CoreHarness.h: the support library does not link the core.
#include <string>

#include "Harness.h"
#include "base/Ref.h"
#include "classic_slots/BasicSlotsScene.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/RateDialog.h"
#include "scene/Scene.h"
#include "util/Util.h"

namespace testing_support {

// The machine scene `Machine` the loading scene `loading` opens after a cross-fade from a blank
// scene, a second after it shows; null when it does not show (bounded).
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
    if (machine) h.frames(60);
    return machine;
}

// Holds the spin button past a second, which starts auto-spin.
inline void holdSpin(Harness& h, BasicSlotsScene* machine) {
    const eng::Vec2 at = Harness::centreOf(machine->getSpinButton());
    h.touchDown(at);
    h.frames(72);
    h.touchUp(at);
}

// Spin requests of the machine of `requestWord` the log holds.
inline size_t spinsLogged(Harness& h, const std::string& requestWord) {
    return h.log().count(requestWord + ".spin?");
}

// Runs frames (bounded) until `spins` spin requests are in the log, the machine is back in normal
// play or a connection-error dialog shows. On the way it closes a level-up dialog once it may
// close, answers the rating prompt "later" and touches the free-spin award's start button.
inline void playUntil(Harness& h, BasicSlotsScene* machine, const std::string& requestWord, size_t spins) {
    int levelUpFrames = 0;
    for (int i = 0; i < 60000 && spinsLogged(h, requestWord) < spins && machine->getStatus() != StatusNormal;
         ++i) {
        h.settle(0.005);
        if (h.find<ConnectionErrorDialog>()) return;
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
    }
}

}  // namespace testing_support
