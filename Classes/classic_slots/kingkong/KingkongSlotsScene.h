#pragma once
// The Kingkong machine: the classic template on Kingkong's record, its two boards swapped at the
// flips' halves. A reel whose column of a record's wild matrix is all wild becomes a Kingkong reel:
// its cells play the small wild animation and then the long one covers the reel, clipped to it, and
// the spin's end waits for every long one started while the reels land. Surprise symbols on the
// landed board play over their cells as the reels change at once to the last record, and a surprise
// reel all wild there becomes a Kingkong reel once more. The win is drawn as lines in quick
// succession, then every winning cell lifts as a tile (a Kingkong reel sways its long animation).
#include <vector>

#include "base/Ref.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/kingkong/KingkongTheme.h"
#include "classic_slots/kingkong/KingkongTitleLayer.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"

namespace eng {
class ClipNode;
}

using KingkongAPI = ThemedSlotsAPI<KingkongTheme>;

class KingkongSlotsScene final : public ClassicMachine<KingkongSlotsScene, KingkongAPI> {
public:
    // Reel `reel` became a Kingkong reel in this spin.
    bool isKingkongReel(size_t reel) const { return reel < m_kingkongReels.size() && m_kingkongReels[reel]; }
    // The clip node over reel `reel` on the normal or the free board; null past the reels.
    eng::ClipNode* clipNode(size_t reel, bool freeBoard) const;
    KingkongTitleLayer* getNormalTitle() const { return m_normalTitle.get(); }
    KingkongTitleLayer* getFreeTitle() const { return m_freeTitle.get(); }

    // Reel `reel` of `record` is all wild on the board on show: its small animations after `delay`,
    // the long one 2.4 s later; whether it became a Kingkong reel.
    bool checkKingkong(int reel, int record, float delay);
    // Every clip node emptied, the drawn lines cleared, the effect and landing layers emptied.
    void removeAllAnimation();

    void onWheelStoped(eng::Ref* notice) override;

protected:
    void onAnswerTaken(const KingkongAPI& answer) override;
    void addOverlayLayers() override;
    void clearLandingForSpin() override;
    void stopAfterLanding(size_t n, float delay) override;
    void hurryWheels(float step) override;
    void showScatterMark(const eng::Vec2& point) override;
    float drawWinLines() override;
    void showChoose() override;
    void clearChosenCells() override;
    void showWinFreeSpin() override;
    void showWinMoreFreeSpin() override;
    void showNormal() override;
    void flip2FreeSpin() override;
    void flip2FreeSpinEnd() override;
    void flip2Normal() override;
    void flip2NormalEnd() override;

private:
    friend class eng::Creation;
    KingkongSlotsScene();

    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);
    // The chain's step after the landing: the surprise cells of the landed board play, the reels
    // change at once to the last record, and a surprise reel all wild there becomes a Kingkong reel.
    void checkSurprise(const StepChain::Next& next);
    void playSmallKingkongAnimation(int row, int reel, float delay);
    void playKingkongAnimation(int reel, float delay);
    // A Kingkong reel of the winning cells: its long animation swaying in its clip node, its cells
    // hidden.
    void swayKingkongReel(size_t reel, float dx);

    eng::RefPtr<eng::Layer> m_clipLayer;
    std::vector<eng::ClipNode*> m_normalClips;  // children of the clip layer
    std::vector<eng::ClipNode*> m_freeClips;
    eng::RefPtr<KingkongTitleLayer> m_normalTitle;
    eng::RefPtr<KingkongTitleLayer> m_freeTitle;
    std::vector<bool> m_kingkongReels;
    // Every reel of the spin has landed: a long animation started from then on holds nothing back.
    bool m_allStopped = true;
};

// The loading scene the lobby opens for game id 17, and the pay table: the template's.
using KingkongLoadingScene = ThemedLoadingScene<KingkongSlotsScene>;
using KingkongPaytableLayer = ThemedPaytableLayer;
