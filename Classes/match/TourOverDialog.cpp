/*
 * Puts a finished tournament's result on the result picture. The machine's icon is looked up by
 * game id in the shared game list and comes either from a script machine's folder or from the
 * loaded sprite frames. A missing icon leaves the rest of the dialog intact, while a missing close
 * button makes the creation fail.
 */
#include "match/TourOverDialog.h"

#include <cinttypes>
#include <cstdio>

#include "art/FrameCache.h"
#include "base/Create.h"
#include "base/Log.h"
#include "platform/PlatformAPI.h"
#include "services/FileUtils.h"
#include "util/DataCenter.h"
#include "util/SafePath.h"
#include "util/Singleton.h"

namespace {

constexpr float kTextSize = 40;
constexpr float kIconScale = 0.5f;

// A script machine's icon lies in its own folder of the storage folder.
eng::Sprite* luaIcon(const std::string& name) {
    // The name becomes part of a file path, so one that is not a plain segment is refused before
    // the path is built.
    if (!SafePath::isPlainSegment(name)) {
        eng::log("machine name refused: %s", name.c_str());
        return nullptr;
    }
    // For a machine named "abc" this is the storage folder followed by
    // "abclua/slots_icon_abc.png".
    const std::string path = PlatformAPI::getExtpath() + name + "lua/" + "slots_icon_" + name + ".png";
    if (!eng::FileUtils::getInstance()->isFileExist(path)) return nullptr;
    return eng::Sprite::create(path);
}

eng::Sprite* builtInIcon(const std::string& name) {
    const std::string frame = "slots_icon_" + name + ".png";
    // The frame is looked up first, so an icon that is not loaded gives null here instead of a
    // sprite being requested for an unknown frame.
    if (!eng::FrameCache::getInstance()->findSpriteFrame(frame)) return nullptr;
    return eng::Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

TourOverDialog* TourOverDialog::create(LastRank lastRank) {
    return eng::createWith<TourOverDialog>(&TourOverDialog::initWithLastRank, lastRank);
}

eng::Sprite* TourOverDialog::machineIcon(int gameId) {
    for (const GameInfo& game : Singleton<DataCenter>::getInstance()->gameMaps) {
        eng::log("GAME MAPS -> %d", game.gameId);
        // The search ends at the first entry with this id, even when that entry has no icon.
        if (game.gameId != gameId) continue;
        eng::Sprite* icon = game.isLua ? luaIcon(game.name) : builtInIcon(game.name);
        eng::log("GAME ID -> %d", game.gameId);
        return icon;
    }
    return nullptr;
}

bool TourOverDialog::initWithLastRank(const LastRank& lastRank) {
    if (!Dialog::init()) return false;
    eng::Sprite* result = addBackground(kResultImage);
    const float w = bw();
    const float h = bh();
    eng::log("RANK -> %d", lastRank.gameId);
    // Icon and frame go together: without an icon the empty frame is not drawn either.
    if (eng::Sprite* icon = machineIcon(lastRank.gameId)) {
        const eng::Vec2 at(298, h / 2 + 120);
        icon->setPosition(at);
        icon->setScale(kIconScale);
        getContentLayer()->addChild(icon);
        eng::Sprite* frame = eng::Sprite::create("ui/dialog/match/slot.png");
        frame->setPosition(at);
        frame->setScale(kIconScale);
        getContentLayer()->addChild(frame);
    }
    addText(result, lastRank.startTime + " ~ " + lastRank.endTime, kTextSize, eng::Vec2(477, 275));
    addText(result, std::to_string(lastRank.rank), kTextSize, eng::Vec2(477, 184));
    // The longest text is "$ " with a 20-character negative number and the terminator, 23 bytes,
    // so 48 are enough.
    char prize[48];
    std::snprintf(prize, sizeof prize, "$ %" PRId64, lastRank.prize);
    addText(result, prize, kTextSize, eng::Vec2(477, 94));
    // The button's creation decides the result of the whole init, so the dialog does not open
    // without its way out.
    return addButton(result, "ui/dialog/exit_btn.png", eng::Vec2(w - 30, h - 30), &TourOverDialog::onClose) !=
           nullptr;
}

void TourOverDialog::onClose(eng::Ref*) {
    dismiss();
}
