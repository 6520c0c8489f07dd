#pragma once
// The Pirate machine: the classic template on Pirate's record. A short reel (0 to 2) that lands all
// wild, while some reel still rolls, sends seven halos to the long reel three places on, which then
// shows the answer's second record; the spin's end waits for every move. Scatters play in the
// clip region of their reels, two or more hold the next reel back 2 s under its light (none after
// the stop button). The winning cells show at once; the three-cell woman and man are drawn as one
// figure each, clipped to the long reels' window.
#include <vector>

#include "base/Ref.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/pirate/PirateTheme.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"

namespace eng {
class ClipNode;
}

using PirateAPI = ThemedSlotsAPI<PirateTheme>;

class PirateSlotsScene final : public ClassicMachine<PirateSlotsScene, PirateAPI> {
public:
    // The clip regions over the short reels (0) and the long ones (1).
    eng::ClipNode* clipRegion(size_t reel) const;
    eng::Layer* getWildMoveLayer() const { return m_wildMoveLayer.get(); }
    int movesUnderWay() const { return m_moves; }
    // With `keepScatters` only the effect layer is emptied, else the clip regions too.
    void removeAllAnimation(bool keepScatters);
    void playScatterAnimation(int row, int reel, bool once);
    void showScatterSelected(int row, int reel, bool once);

    // Reel `reel` (0 to 2) all wild in the first record: its wilds move ("Wild Move!" logged either way).
    void checkTransformer(int reel);

    void onWheelStoped(eng::Ref* notice) override;
    void onStop() override;
    void showSelectFrame(const eng::Vec2& point) override;

protected:
    std::vector<int> reelStrip(int reel) override;
    void onAnswerTaken(const PirateAPI& answer) override;
    void addOverlayLayers() override;
    void clearLandingForSpin() override;
    void hurryWheels(float step) override;
    void markFreeSpinCell(size_t reel, int row) override;
    void showScatterMark(const eng::Vec2& point) override;
    void showChoose() override;
    void clearChosenCells() override;
    void showWinMoreFreeSpin() override;
    void showNormal() override;

private:
    friend class eng::Creation;
    PirateSlotsScene();

    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);
    void showTransformer(int reel);
    void onTransformerEnd(int reel, unsigned hold);
    void playSound(const std::string& name);
    // The light over reel `reel` while it is held back, stretched to the reel's height.
    void lightReel(size_t reel);
    // A winning figure's cell on the long reel `reel`: the figure drawn once, by its middle cell (or by
    // its end cell when the middle lies outside the window).
    void showFigure(size_t reel, int row, int id);
    // A node sitting in the clip region of `reel` at the cell `row`, over the cell's place.
    eng::Node* addToRegion(size_t reel, int row, eng::Node* node, int z);

    eng::RefPtr<eng::Layer> m_clipLayer;
    std::vector<eng::ClipNode*> m_regions;  // children of the clip layer
    eng::RefPtr<eng::Layer> m_wildMoveLayer;
    int m_moves = 0;
    bool m_stopPressed = false;
};

// The loading scene the lobby opens for game id 15, and the pay table: the template's.
using PirateLoadingScene = ThemedLoadingScene<PirateSlotsScene>;
using PiratePaytableLayer = ThemedPaytableLayer;
