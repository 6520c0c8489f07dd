/*
 * Builds the award overlay on top of the shared overlay base and fades it out at the end. init
 * prepares the base, registers the atlas and then hangs the parts on m_content or on the frame.
 * The base drives the amount through updateCoinsLabel and the ending through onAnimStop, both of
 * which rely on the members that init fills.
 */
#include "classic_slots/broadway/BroadwayJackpotLayer.h"

#include <string>

#include "art/FrameCache.h"
#include "art/Sprite.h"
#include "classic_slots/dialogs/ResUtil.h"
#include "scene/actions/Actions.h"
#include "text/BitmapLabel.h"
#include "util/Util.h"
#include "widgets/ZQButton.h"

namespace {

// The overlay's art lies in the theme folder of the download root, whatever the machine's name.
std::string art(const std::string& file) {
    return ResUtil::getResPath("broadway/" + file);
}

}  // namespace

BroadwayJackpotLayer* BroadwayJackpotLayer::create(std::int64_t amount, float seconds, eng::CallFunc* callback) {
    return eng::create<BroadwayJackpotLayer>(amount, seconds, callback);
}

bool BroadwayJackpotLayer::init(std::int64_t amount, float seconds, eng::CallFunc* callback) {
    if (!initOverlay(amount, seconds, callback)) return false;
    // The atlas has to be registered before the sprites below, which look their frames up by name.
    eng::FrameCache::getInstance()->addSpriteFramesWithFile(art("broadway_jackpot.plist"),
                                                            art("broadway_jackpot.pvr.ccz"));
    m_lights = eng::Sprite::createWithSpriteFrameName("jackpot_lights.png");
    m_lights->setPosition(eng::Vec2(480, 370));
    m_content->addChild(m_lights.get());
    m_frame = eng::Sprite::createWithSpriteFrameName("jackpot_frame.png");
    m_frame->setPosition(eng::Vec2(480, 370));
    m_content->addChild(m_frame.get());
    const eng::Size frame = m_frame->getContentSize();
    ZQButton* collect = ZQButton::create("jackpot_collect.png", true);
    if (!collect) return false;
    // The button is a child of the frame, so its place is measured in the frame's own size and not
    // on the 960-wide screen.
    collect->setPosition(eng::Vec2(frame.width / 2, 90));
    m_frame->addChild(collect);
    setCollectButton(collect);
    // The dashes stand in until updateCoinsLabel writes the first amount.
    m_amountLabel = eng::BitmapLabel::create("--", art("impact.fnt"));
    if (!m_amountLabel) return false;
    m_amountLabel->setScale(0.35f);
    m_amountLabel->setPosition(eng::Vec2(frame.width / 2, frame.height / 2 - 50));
    m_frame->addChild(m_amountLabel.get());
    m_congratulation = eng::Sprite::createWithSpriteFrameName("jackpot_congratuation.png");
    m_congratulation->setPosition(eng::Vec2(480, 550));
    m_content->addChild(m_congratulation.get());
    m_youWin = eng::Sprite::createWithSpriteFrameName("jackpot_youwin.png");
    m_youWin->setPosition(eng::Vec2(480, 450));
    m_content->addChild(m_youWin.get());
    return true;
}

void BroadwayJackpotLayer::updateCoinsLabel(std::int64_t value) {
    m_amountLabel->setString("$ " + Util::formatNumber(value));
}

void BroadwayJackpotLayer::onAnimStop() {
    JackPotLayer::onAnimStop();
    // The label is a child of the frame but gets a fade of its own, like the parts that lie
    // directly on m_content.
    for (eng::Node* part : {static_cast<eng::Node*>(m_congratulation.get()), static_cast<eng::Node*>(m_youWin.get()),
                            static_cast<eng::Node*>(m_frame.get()), static_cast<eng::Node*>(m_lights.get()),
                            static_cast<eng::Node*>(m_amountLabel.get())})
        part->runAction(eng::FadeOut::create(1.0f));
}
