/*
 * Turns the provider list held by DataCenter into rows and answers the taps on them. init() gives
 * each row a tag with the provider's index in that list rather than a pointer into it. btnAction()
 * looks the provider up again through that tag when the row is tapped.
 */
#include "dialog/EarnFreeDialog.h"

#include <cstdio>

#include "base/Create.h"
#include "base/Log.h"
#include "platform/PlatformAPI.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "widgets/SoundManager.h"

namespace {

bool listed(const EarnFreeInfo& info) {
    return info.needShowOfferWall &&
           (info.freeID == "TAPJOY" || info.freeID == "SSA" || info.freeID == "FYBER");
}

}  // namespace

EarnFreeDialog* EarnFreeDialog::create() {
    return eng::create<EarnFreeDialog>();
}

bool EarnFreeDialog::init() {
    if (!Dialog::init()) return false;
    addBackground("ui/dialog/earn_free/earn_free.png");
    const float w = bw(), h = bh();
    const std::vector<EarnFreeInfo>& frees = Singleton<DataCenter>::getInstance()->frees;
    int k = 0;
    // i walks the whole list while k counts the rows shown, so a skipped entry leaves no gap. With
    // entry 0 skipped and entries 1 and 2 listed, the rows are titled 1 and 2 and sit 80 apart.
    for (size_t i = 0; i < frees.size(); ++i) {
        if (!listed(frees[i])) continue;
        char title[32];
        std::snprintf(title, sizeof title, "FREE COINS %d", k + 1);
        eng::TextLabel* label = addText(getContentLayer(), title, 50, eng::Vec2(160, h + 5 - 80.0f * k));
        // Anchored at its left middle, so each title starts at x 160 whatever its width.
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        ZQButton* row = addButton(getContentLayer(), "ui/dialog/earn_free/earn_free_btn.png",
                                  eng::Vec2(w - 135, h + 10 - 80.0f * k), &EarnFreeDialog::btnAction);
        // The tag is i, not k, because btnAction() indexes the full list with it.
        row->setTag(static_cast<int>(i));
        ++k;
    }
    addButton(getContentLayer(), "ui/dialog/exit_btn.png", eng::Vec2(w + 45, h + 75),
              &EarnFreeDialog::closeAction);
    return true;
}

void EarnFreeDialog::btnAction(eng::Ref* sender) {
    SoundManager::getInstance()->playClick();
    auto* row = dynamic_cast<eng::Node*>(sender);
    if (!row) return;
    // The list is read as it is now: it may have changed since the rows were built.
    const std::vector<EarnFreeInfo>& frees = Singleton<DataCenter>::getInstance()->frees;
    const int tag = row->getTag();
    if (tag < 0 || static_cast<size_t>(tag) >= frees.size()) {
        eng::log("EarnFreeDialog::btnAction: no provider %d any more; the tap is ignored", tag);
        return;
    }
    const EarnFreeInfo& info = frees[static_cast<size_t>(tag)];
    eng::log("id = %s", info.freeID.c_str());
    // The flag is tested again because the entry may have changed since the row was built.
    if (info.freeID == "FYBER" && info.needShowOfferWall) {
        eng::log("showFyberOfferWall");
        PlatformAPI::showFyberOfferWall();
    }
}

void EarnFreeDialog::closeAction(eng::Ref*) {
    SoundManager::getInstance()->playSound("sound/click", false);
    dismiss();
}
