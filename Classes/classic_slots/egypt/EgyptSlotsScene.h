#pragma once
// The Egypt machine: the classic template on a board of 5 reels by 4 rows, where every reel rolls
// on a strip of its own that carries each of the two three-cell stacks once. A reel that lands with
// a complete stack plays that stack's animation; stack parts on the first two reels hold the next
// reel back for the suspense pause.
#include <vector>

#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/ThemedSlotsAPI.h"
#include "classic_slots/egypt/EgyptTheme.h"

using EgyptAPI = ThemedSlotsAPI<EgyptTheme>;

class EgyptSlotsScene final : public ClassicMachine<EgyptSlotsScene, EgyptAPI> {
public:
    // A complete stack in a column of four ids (top first): the stack, and the row of its middle
    // part (1: rows 0 to 2, 2: rows 1 to 3); null when the column holds none.
    static const EgyptStack* completeStack(const std::vector<int>& column, int* middleRow);

    void onWheelStoped(eng::Ref* notice) override;
    void markFreeSpinCell(size_t reel, int row) override;
    void flip2NormalEnd() override;

    // Every reel whose column of `matrix` holds a complete stack plays it over and over in the
    // animation layer, until that layer is emptied.
    void loopStacks(const std::vector<std::vector<int> >& matrix);

    // The strip reel `reel` was given at the set-up.
    const std::vector<int>& getStrip(size_t reel) const { return m_strips.at(reel); }

protected:
    std::vector<int> reelStrip(int reel) override;
    // The cells that won are framed at the chain's step; the flip back shows the stacks instead.
    void showScatterMark(const eng::Vec2&) override {}

private:
    friend class eng::Creation;
    EgyptSlotsScene();

    // The stack animation of reel `reel`'s column, when it holds a complete stack: once on `layer`
    // then gone, or repeated until the layer is emptied.
    void playStack(size_t reel, const std::vector<int>& column, eng::Layer* layer, bool repeated);
    std::vector<std::vector<int> > m_strips;
};

// The loading scene the lobby opens for game id 5, and the pay table: the template's.
using EgyptLoadingScene = ThemedLoadingScene<EgyptSlotsScene>;
using EgyptPaytableLayer = ThemedPaytableLayer;
using EgyptCollectionDialog = MachineCollectionDialog<EgyptTheme>;
