#pragma once
// A part of a machine scene: an event or a panel that some machines have and others do not (the
// ticket-collection event, a pool event of a machine's own). The machine adds the part in its
// constructor; the scene keeps it for the scene's life and tells it the few moments below, in the
// order the parts were added. A part reaches the scene only through its Host, so a machine without
// the part carries nothing of it: no node, no dialog, no timer, no request, no state.
#include <cstddef>
#include <functional>
#include <string>

#include "base/Geometry.h"
#include "classic_slots/template/StepChain.h"

namespace eng {
class Node;
}
class ClassicSlotsBasicAPI;
class GameInfo;
class SlotsSceneData;
class SpinData;
struct SlotsTheme;

class ScenePart {
public:
    // What a part may ask of the machine scene that owns it.
    class Host {
    public:
        virtual const SlotsTheme& theme() const = 0;
        virtual const GameInfo& gameInfo() const = 0;
        // The machine layer the board stands on, where a part's display goes, and the effect layer
        // over the board, which every spin empties.
        virtual eng::Node* machineLayer() const = 0;
        virtual eng::Node* effectLayer() const = 0;
        // The board's cells: where one stands in world coordinates, one hidden under an animation or
        // shown again, and the select frame at a point.
        virtual eng::Vec2 cellPosition(size_t reel, int row) const = 0;
        virtual void hideCell(size_t reel, int row) = 0;
        virtual void showCell(size_t reel, int row) = 0;
        virtual void showSelectFrame(const eng::Vec2& point) = 0;
        // The record the last answer's wins and tickets are read from (empty before the first).
        virtual const SpinData& lastRecord() const = 0;
        // A delayed step of the scene: `call` after `seconds`, unless the scene has started leaving by
        // then; the next spin drops it with the scene's other pending steps.
        virtual void after(float seconds, std::function<void()> call) = 0;
        // A repeating timer of the scene under `key` (scheduled again, it takes the earlier one's
        // place); it ends with the scene's other timers as the scene leaves the stage.
        virtual void every(const std::string& key, float seconds, std::function<void(float)> tick) = 0;
        virtual void stopTimer(const std::string& key) = 0;
        virtual bool isLeaving() const = 0;
        // The play a part held back at the entrance starts: pending free spins, else the spin
        // buttons unlock.
        virtual void startPlay() = 0;
        virtual void showConnectionErrorDialog() = 0;
        // The gem store, after a purchase the player's gems did not cover; `closed` once it has closed
        // or sold.
        virtual void showGemStore(const std::function<void()>& closed) = 0;

    protected:
        ~Host() = default;
    };

    explicit ScenePart(Host& host) : m_host(host) {}
    virtual ~ScenePart() = default;
    ScenePart(const ScenePart&) = delete;
    ScenePart& operator=(const ScenePart&) = delete;

    // The board stands: the part builds its nodes and takes what the hand-over (the loading scene's,
    // or the double-up game's on its way back) carries for it. False: the scene is not built.
    [[nodiscard]] virtual bool boardBuilt(const SlotsSceneData& /*handOver*/) { return true; }
    // The entrance has finished. True when the part holds the play back; it then starts the play
    // itself (Host::startPlay).
    virtual bool restoreOnEntering() { return false; }
    // A spin answer the scene takes, before the first reel is told where to stop.
    virtual void answerTaken(const ClassicSlotsBasicAPI& /*answer*/) {}
    // The after-spin chain's "collection" step, after the advert counter; `next` goes on with it.
    virtual void checkCollection(const StepChain::Next& next) { next(); }
    // What the double-up game carries back for the part.
    virtual void handOver(SlotsSceneData& /*data*/) const {}
    // The scene starts leaving; then it leaves the stage.
    virtual void startLeaving() {}
    virtual void onExit() {}

protected:
    Host& host() const { return m_host; }

private:
    Host& m_host;
};
