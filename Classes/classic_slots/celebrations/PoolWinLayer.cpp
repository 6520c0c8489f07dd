/*
 * Builds the jackpot board and gives its subclasses the pieces of a show: title, sounds, coins,
 * amount text, fade and ending. initBoard must succeed first, since the other helpers use the
 * nodes it creates. A subclass stores its callback with keepCallback and calls finish when its
 * fade is over. The looping sound's id is kept here, so leaving the stage or destroying the layer
 * can stop it.
 */
#include "classic_slots/celebrations/PoolWinLayer.h"


#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "text/TextLabel.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"
#include "widgets/ZQButton.h"

namespace {

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

}  // namespace

PoolWinLayer::~PoolWinLayer() {
    stopSound();
}

void PoolWinLayer::onExit() {
    eng::Layer::onExit();
    stopSound();
}

bool PoolWinLayer::initBoard(std::uint8_t dimmerOpacity) {
    if (!eng::Layer::init()) return false;
    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/jackpot_dlg.plist", "ui/jackpot_dlg.pvr.ccz");
    CelebrationCoins::loadAtlas();
    const eng::Size win = winSize();
    setContentSize(win);
    m_dimmer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, dimmerOpacity), win.width, win.height);
    addChild(m_dimmer.get(), 0, kDimmerTag);
    m_coinBatch = CelebrationCoins::createBatch();
    addChild(m_coinBatch.get());

    m_content = eng::Layer::create();
    m_content->setContentSize(eng::Size(960, 640));
    m_content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_content->ignoreAnchorPointForPosition(false);
    m_content->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(m_content.get());
    m_board = eng::Sprite::createWithSpriteFrameName("jackpot_bg_1.png");
    // In the 960 by 640 content the board is centred across and sits 50 above the middle, 370
    // against 320.
    m_board->setPosition(eng::Vec2(480, 370));
    m_content->addChild(m_board.get());

    const float bw = m_board->getContentSize().width;
    m_collect = ZQButton::create("jackpot_collection_btn.png", true);
    if (!m_collect) return false;
    // Board coordinates start at its bottom edge, so -42 puts the button's position below the
    // board.
    m_collect->setPosition(eng::Vec2(bw / 2, -42));
    m_collect->addTargetWithActionForControlEvents(this, &PoolWinLayer::onCollect,
                                                   eng::ControlEvent::TouchUpInside);
    m_board->addChild(m_collect.get());
    m_label = eng::TextLabel::create("--", "fonts/Bebas Neue.ttf", 95);
    m_label->setColor(eng::Color3B(90, 38, 7));
    m_label->setPosition(eng::Vec2(bw / 2, 105));
    m_board->addChild(m_label.get());
    return true;
}

void PoolWinLayer::showTitle(const char* frame) {
    // The previous title goes first, so repeated calls leave at most one on the board.
    if (m_title) {
        m_title->removeFromParent();
        m_title.reset();
    }
    if (!frame) return;
    m_title = eng::Sprite::createWithSpriteFrameName(frame);
    const eng::Size board = m_board->getContentSize();
    // On a board 400 high the title would sit at 200 + 60 = 260.
    m_title->setPosition(eng::Vec2(board.width / 2, board.height / 2 + 60));
    m_board->addChild(m_title.get());
}

void PoolWinLayer::playSounds() {
    // Stops a sound still playing before its id is overwritten; without the id it could no longer
    // be stopped.
    stopSound();
    m_soundId = SoundManager::getInstance()->playBigWin();
    SoundManager::getInstance()->playSound("sound/bonus_coins", false);
}

void PoolWinLayer::stopSound() {
    SoundManager::getInstance()->stopSound(m_soundId);
    // Cleared so that a later stop does not use the old id again.
    m_soundId = 0;
}

void PoolWinLayer::rainCoin() {
    m_coins.rainCoin(m_coinBatch.get());
}

void PoolWinLayer::showAmount(std::int64_t amount) {
    m_label->setString("$ " + Util::formatNumber(amount));
}

void PoolWinLayer::fadeBoard() {
    for (eng::Node* part :
         {static_cast<eng::Node*>(m_label.get()), static_cast<eng::Node*>(m_board.get()),
          static_cast<eng::Node*>(m_title.get()), static_cast<eng::Node*>(m_collect.get())}) {
        // The title is null until showTitle is given a frame, so each part is tested.
        if (part) part->runAction(eng::FadeOut::create(1.0f));
    }
}

void PoolWinLayer::finish() {
    // The callback or the removal may drop the last other reference; this one keeps the layer
    // valid until release, after which no member may be touched.
    retain();
    // Emptying the member first means a second finish, even one made from inside the callback,
    // finds nothing to run.
    eng::RefPtr<eng::CallFunc> callback = std::move(m_callback);
    if (callback) callback->execute();
    removeFromParent();
    release();
}
