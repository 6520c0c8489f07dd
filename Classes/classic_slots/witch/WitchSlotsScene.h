#pragma once
// The Witch machine: the respin family on Witch's record with the ticket-collection event. Its
// reels roll random symbols and land one after the other, each landing telling the next where to
// stop, with every kind of wild drawn as the plain wild. Once they stand the wilds flip over into
// their kinds, a cell at a time or grown over the whole reel, and the chain waits for the longest
// flip. An answer of several records respins: each record's win and chosen cells show, its sticky
// wilds stay drawn over the rolling reels and a sticky expanding wild pins its reel, and the next
// record's new wilds flip as it lands. The lines show each kind's picture, an expanding wild as its
// whole reel.
#include <vector>

#include "base/Ref.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/RespinSlotsScene.h"
#include "classic_slots/template/ThemedLoadingScene.h"
#include "classic_slots/witch/WitchTheme.h"

using WitchAPI = ThemedSlotsAPI<WitchTheme>;

class WitchSlotsScene final : public ClassicMachine<WitchSlotsScene, WitchAPI, RespinSlotsScene> {
public:
    using ClassicMachineScene::init;

    // A reel's landing on the first record: its scatters, its stop sound, the suspense and the next
    // reel's stop, without showing what other reels hid.
    void onWheelStoped(eng::Ref* notice) override;
    // The reel an eng::Integer names hides its three cells under a grown wild.
    void hideColumn(eng::Ref* reel);
    // The last record's line `index` with the kinds' pictures, an expanding wild's line over its reel.
    void animLine(size_t index) override;
    // A respin's opening on the record shown: its win counting up and its chosen cells framed, then
    // after 2 s `_respin`. It stands for the family's respin, which `_respin` ends in.
    void respin();

    // --- what the tests read
    eng::Layer* getWildLayer() const { return m_wildLayer.get(); }
    eng::Layer* getExpandedWildLayer() const { return m_expandedWildLayer.get(); }

protected:
    // Before each respin: the opening.
    void respinAnim() override { respin(); }
    std::vector<size_t> reelsToRespin(int index) const override;
    // The landing of a respun reel on the respin's record.
    void respinReelLanded(size_t wheel) override;
    // The respin's new wilds flip; the next respin, or the chain, waits for them.
    void respinLanded(int index) override;
    float respinPause() const override { return m_respinFlipWait; }

    void showWinFreeSpin() override;
    void showNormal() override;

private:
    friend class eng::Creation;
    WitchSlotsScene();
    // The template's set-up, then the wild layers under the board frame.
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);

    // Reel `n` landed on `record`; with `endSpin` the spin's end once every reel stands.
    void land(size_t n, const SpinData& record, bool endSpin);
    // Every wild of `record` flips, reels from the left and rows from the top, one column flip a
    // reel; those `kept` (the stickies the respin started with) were shown already and a pinned
    // reel is passed over. The seconds the longest flip wants before the chain goes on.
    float flipWilds(const SpinData& record, const SpinData* kept = nullptr);
    // The respin's start on the record shown: its stickies drawn, every cell shown again, the reels
    // under a sticky expanding wild hidden and pinned, then the family's respin.
    void _respin();
    void flipCell(size_t reel, int row, const WitchTheme::WildKind& kind);
    void flipColumn(size_t reel, int row, const WitchTheme::WildKind& kind);
    // The first flip sprite's frames on the cell, up to the kind's picture.
    eng::Sprite* startFlip(size_t reel, int row, const WitchTheme::WildKind& kind,
                           std::vector<eng::FiniteTimeAction*>& steps);
    void hideReel(size_t reel);
    // Each reel's first expanding wild of the last record rests over its hidden reel.
    void showExpandedWilds();
    // The reels show the last record with the line pictures, every cell shown.
    void redrawWithLinePictures();
    void clearWilds();
    // A point of the board in `layer`'s coordinates.
    eng::Vec2 inLayer(eng::Node* layer, const eng::Vec2& world) const;

    eng::RefPtr<eng::Layer> m_expandedWildLayer;
    eng::RefPtr<eng::Layer> m_wildLayer;
    // The reels the respin starting pins under a sticky expanding wild.
    std::vector<size_t> m_pinned;
    // What the last respin's flips want before the sequence goes on.
    float m_respinFlipWait = 0;
};

// The loading scene the lobby opens for game id 9, and the pay table: the template's.
using WitchLoadingScene = ThemedLoadingScene<WitchSlotsScene>;
using WitchPaytableLayer = ThemedPaytableLayer;
using WitchCollectionDialog = MachineCollectionDialog<WitchTheme>;
