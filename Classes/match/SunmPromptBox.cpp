/*
 * Runs two loops that meet in showMessage. The polling loop schedules one call, sends one request
 * and, when that request finishes or fails, drops it and schedules the next call. The showing loop
 * drops the strip, reveals avatar and text, waits for the marquee to report the end of the text,
 * then raises the strip; m_canShow is false for that whole time, so a second announcement cannot
 * start halfway.
 */
#include "match/SunmPromptBox.h"

#include <initializer_list>
#include <string>

#include "base/Log.h"
#include "scene/actions/Actions.h"
#include "util/Util.h"
#include "util/ZQColor3B.h"

namespace Sunmarsh {

namespace {

const eng::Color3B kName(255, 200, 0);
const eng::Color3B kAmount(255, 0, 0);

// Text pieces carry their own words; Name and Amount only mark the places that buildContent fills
// from the win.
enum Piece { Text, Name, Amount };

}  // namespace

SunmPromptBox* SunmPromptBox::create(MatchType type) {
    return eng::create<SunmPromptBox>(type);
}

bool SunmPromptBox::init(MatchType type) {
    setPlaceholderSize(eng::Size(kWidth, kHeight));
    if (!eng::Sprite::initWithFile(kPicture)) return false;
    m_matchType = type;
    m_avatar = AvatarView::create(eng::Size(37, 37));
    m_marquee = SunmPromptBoxMarquee::create(this, eng::Size(350, 63), "Arial", 20, false);
    if (!m_avatar || !m_marquee) return false;
    m_avatar->setPosition(eng::Vec2(90, 33));
    m_avatar->setOpacity(0);
    m_avatar->setVisible(false);
    addChild(m_avatar.get());
    m_marquee->setPosition(eng::Vec2(300, 41));
    // Hidden until the strip is down: the marquee advances only when it is drawn, so the text does
    // not start scrolling early.
    m_marquee->setVisible(false);
    addChild(m_marquee.get());
    return true;
}

void SunmPromptBox::onEnter() {
    eng::Sprite::onEnter();
    scheduleOnce(&SunmPromptBox::updateInfo, static_cast<float>(m_cdTime));
}

void SunmPromptBox::onExit() {
    // The request has this strip as its delegate, so it is cancelled before the reference goes;
    // the waiting poll is removed as well, which stops the loop from both sides.
    if (m_notificationAPI) {
        m_notificationAPI->cancel();
        m_notificationAPI.reset();
    }
    unschedule(&SunmPromptBox::updateInfo);
    eng::Sprite::onExit();
}

void SunmPromptBox::updateInfo(float) {
    sendTbxNotification();
}

void SunmPromptBox::sendTbxNotification() {
    // At most one request is current; an earlier one is cancelled before its reference is
    // replaced.
    if (m_notificationAPI) m_notificationAPI->cancel();
    m_notificationAPI = SunmarshGetNotificationAPI::createTBX(this);
    if (m_notificationAPI) m_notificationAPI->start();
}

void SunmPromptBox::pollLater() {
    m_notificationAPI.reset();
    scheduleOnce(&SunmPromptBox::updateInfo, static_cast<float>(m_cdTime));
}

void SunmPromptBox::requestFinished(ZQHTTPRequest* request) {
    // An answer from a request that is no longer current is ignored, so it cannot schedule a
    // second chain of polls.
    if (!m_notificationAPI || request != m_notificationAPI.get()) return;
    if (m_notificationAPI->isDecoded) {
        // The message and the interval are read before pollLater, which releases the request. An
        // interval of 0 or -1 becomes 5, while 1 is kept; an answer that was not decoded leaves
        // the previous interval in force.
        showMessage(m_notificationAPI->getNotification());
        const int next = m_notificationAPI->getCDTime();
        m_cdTime = next < 1 ? kDefaultCdTime : next;
    } else {
        eng::log("notify not successful");
    }
    pollLater();
}

void SunmPromptBox::requestFailed(ZQHTTPRequest* request) {
    if (!m_notificationAPI || request != m_notificationAPI.get()) return;
    pollLater();
}

void SunmPromptBox::showMessage(const NotificationInfo& info) {
    // A win that comes while another shows is not kept; the next poll may bring it again.
    if (!m_canShow) return;
    // Ids must rise to be shown. m_lastWinId starts at 0, so an id of 0 or below never brings the
    // strip down.
    if (static_cast<std::int64_t>(info.lastWinId) <= m_lastWinId) {
        eng::log("not new");
        return;
    }
    m_lastWinId = info.lastWinId;
    m_canShow = false;
    eng::Array* pieces = buildContent(info.lastWin, info.playerInfo);
    m_marquee->setContent(pieces);
    if (info.playerInfo.isExist) m_avatar->setAvatarUrl(info.playerInfo.playerId, info.playerInfo.avatar);
    showPrompt();
}

eng::Array* SunmPromptBox::buildContent(const WinInfo& win, const ParticipantInfo& player) {
    struct Part {
        Piece kind;
        const char* text;
    };
    using Line = std::initializer_list<Part>;
    static const Line kLines[] = {
        {{Text, "Awesome! "}, {Name, ""}, {Text, " won "}, {Amount, ""}, {Text, "  coins!"}},
        {{Name, ""}, {Text, " won "}, {Amount, ""}, {Text, "  coins just now! Congratulations"}},
        {{Text, "Gosh! "}, {Name, ""}, {Text, " won "}, {Amount, ""}, {Text, " coins, what a GOOD day!"}},
        {{Text, "Wow! "}, {Name, ""}, {Text, " won "}, {Amount, ""}, {Text, " coins, NICE bet!"}},
        {{Name, ""}, {Text, " won "}, {Amount, ""}, {Text, " coins, Cool"}},
        {{Text, "Aha! "}, {Name, ""}, {Text, " won "}, {Amount, ""}, {Text, " coins. Good Luck!"}},
        {{Text, "So hot! "}, {Name, ""}, {Text, " just won "}, {Amount, ""}, {Text, " coins."}},
        {{Name, ""}, {Text, " was paid "}, {Amount, ""}, {Text, " coins just now. NICE bet!"}},
        {{Text, "Coins dropped crazily! "}, {Name, ""}, {Text, " just won "}, {Amount, ""}, {Text, " coins."}},
    };
    // The remainder picks entry 0 to 8, so the 9 must change together with the number of lines in
    // the table.
    const Line& line = kLines[Util::randNum() % 9U];
    eng::Array* pieces = eng::Array::create();
    const std::string amount = "$ " + Util::formatCoins(win.win);
    for (const Part& part : line) {
        eng::Dictionary* piece = eng::Dictionary::create();
        if (part.kind == Name) {
            piece->set("content", eng::String::create(player.name));
            piece->set("color", ZQColor3B::create(kName));
        } else if (part.kind == Amount) {
            piece->set("content", eng::String::create(amount));
            piece->set("color", ZQColor3B::create(kAmount));
        } else {
            // Plain text gets no "color" entry, unlike the name and the amount.
            piece->set("content", eng::String::create(part.text));
        }
        pieces->add(piece);
    }
    return pieces;
}

void SunmPromptBox::showPrompt() {
    stopAllActions();
    m_avatar->setOpacity(0);
    // A strip 80 points high moves down 75. The move is relative, so showFinished must climb by
    // exactly the same distance, or the resting place would drift with each announcement.
    runAction(eng::Sequence::create(eng::MoveBy::create(kDrop, eng::Vec2(0, -(getContentSize().height - 5))),
                                    eng::CallFunc::create(this, &SunmPromptBox::showMessageString)));
}

void SunmPromptBox::showMessageString() {
    m_avatar->setVisible(true);
    m_avatar->runAction(eng::FadeIn::create(kFade));
    m_marquee->setVisible(true);
}

void SunmPromptBox::hideMessageString() {
    m_avatar->runAction(eng::FadeOut::create(kFade));
    m_marquee->setVisible(false);
}

// Called by the marquee from its draw. The avatar fades over 0.5 s while the strip waits 0.2 s and
// then rises for 1 s, so the next win can be shown about 1.2 s after the text has passed.
void SunmPromptBox::showFinished() {
    hideMessageString();
    runAction(eng::Sequence::create(eng::DelayTime::create(kRiseWait),
                                    eng::MoveBy::create(kRise, eng::Vec2(0, getContentSize().height - 5)),
                                    eng::CallFunc::create(this, &SunmPromptBox::messageShownFinished)));
}

void SunmPromptBox::messageShownFinished() {
    m_canShow = true;
}

}  // namespace Sunmarsh
