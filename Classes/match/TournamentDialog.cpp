/*
 * Presents the player's own result of a quick match from the shared state of its kind. The
 * player's range row gives the place and decides whether the dialog is created at all; the
 * leaders' row gives the prize. For a place from 1 to 3 the account is requested again, and a
 * decoded answer is announced to the other screens by notifications. The request and the closing
 * timer are both ended in onExit, since both call back into the dialog.
 */
#include "match/TournamentDialog.h"

#include <cstdio>
#include <string>

#include "art/FrameCache.h"
#include "base/Log.h"
#include "match/QuickMatchCenter.h"
#include "services/Notifier.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"
#include "util/Singleton.h"

namespace {

// The layout is made for a 960 by 640 area; heights below are written as distances from its top
// edge.
constexpr float kW = 960;
constexpr float kH = 640;

// The first three places have sentences of their own; other places get a number with its English
// ending, such as 21st, 22nd, 23rd and 24th.
std::string placeText(int rank) {
    switch (rank) {
        case 1:
            return "Congratulation!\nYou win the championship in the tournament";
        case 2:
            return "Congratulation!\nYou won the runner-up in the tournament";
        case 3:
            return "Congratulation!\nYou won the second runner in the tournament";
        default:
            break;
    }
    const char* format = "You complete the tournament in %dth.";
    // Numbers ending in 11, 12 or 13 keep "th" despite their last digit: 112 leaves 12 and becomes
    // "112th", while 122 leaves 22 and becomes "122nd".
    const int hundred = rank % 100;
    if (hundred != 11 && hundred != 12 && hundred != 13) {
        // A negative place keeps its sign here and so takes "th".
        switch (rank % 10) {
            case 1:
                format = "You complete the tournament in %dst.";
                break;
            case 2:
                format = "You complete the tournament in %dnd.";
                break;
            case 3:
                format = "You complete the tournament in %drd.";
                break;
            default:
                break;
        }
    }
    // The fixed words take 34 characters and an int at most 11, so with the terminator 46 bytes
    // are needed.
    char text[96];
    std::snprintf(text, sizeof text, format, rank);
    return text;
}

eng::TextLabel* addLabel(eng::Node* parent, const std::string& text, float size, const eng::Color3B& color,
                         const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create(text, TournamentDialog::kFont, size);
    if (!label) return nullptr;
    label->setColor(color);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

}  // namespace

TournamentDialog* TournamentDialog::create(MatchType type) {
    return eng::createWith<TournamentDialog>(&TournamentDialog::initWithType, type);
}

bool TournamentDialog::initWithType(MatchType type) {
    if (!Dialog::init()) return false;
    m_matchType = type;
    const QuickMatchCenter* center = QuickMatchCenter::getInstance(type);
    if (!center) return false;
    const QuickMatchInfo row = center->findUserRank();
    // Checked before any art is loaded, so a player without a win costs nothing but the lookup.
    if (!row.isExist || row.win <= 0) return false;

    eng::FrameCache::getInstance()->addSpriteFramesWithFile("ui/quickmatch/sunm_tour_dialog.plist",
                                                            "ui/quickmatch/sunm_tour_dialog.pvr.ccz");
    eng::Node* content = getContentLayer();
    eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("sunm_dlg_bg.png");
    background->setPosition(eng::Vec2(kW / 2, kH / 2));
    content->addChild(background);
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameName("sunm_dlg_tournament_title.png");
    title->setPosition(eng::Vec2(kW / 2, kH - 161));
    content->addChild(title);

    m_avatar = AvatarView::create(eng::Size(100, 100));
    if (!m_avatar) return false;
    m_avatar->setPosition(eng::Vec2(kW / 2, kH - 296));
    if (row.playerInfo.isExist) m_avatar->setAvatarUrl(row.playerInfo.playerId, row.playerInfo.avatar);
    content->addChild(m_avatar.get());

    eng::Sprite* shadow = eng::Sprite::createWithSpriteFrameName("sunm_dlg_tournament_shadow.png");
    shadow->setScaleX(0.995f);
    shadow->setPosition(eng::Vec2(kW / 2, kH - 467));
    content->addChild(shadow);
    const eng::Size shadowSize = shadow->getContentSize();

    const int rank = row.rank;
    // Place 0 gets no sentence, so the text stays null and the dialog shows just the avatar and
    // the button.
    if (rank != 0) {
        if (rank >= 1 && rank <= 3) {
            // The dialog is the request's delegate. If the request cannot be created, the dialog
            // still opens, only without the account being refreshed.
            m_getUserInfoAPI = GetUserInfoAPI::create(this);
            if (m_getUserInfoAPI) m_getUserInfoAPI->start();
            // The avatar makes room for the prize: it moves from x 480 to 340, and the prize texts
            // at 340 + 280 = 620 mirror it about the centre. The move has to come before `at` is
            // read below.
            m_avatar->setPosition(m_avatar->getPosition() - eng::Vec2(140, 0));
            // The range row found above supplied the place, but the prize is read from the
            // leaders' row. When that row is missing, the place is still shown, without caption
            // and amount.
            const QuickMatchInfo top = center->findUserTop();
            if (top.isExist) {
                const eng::Vec2 at = m_avatar->getPosition();
                m_prizeCaption = addLabel(content, "PRIZE", 30, eng::Color3B(190, 190, 190), at + eng::Vec2(280, 27));
                m_prize = addLabel(content, "$" + Util::formatCoins(top.bonus), 50, eng::Color3B(247, 197, 25),
                                   at + eng::Vec2(280, -21));
            } else {
                eng::log("No top Info!");
            }
        }
        m_text = eng::TextLabel::create(placeText(rank), kFont, 25, eng::Size(550, 200), eng::TextHAlignment::Center,
                                        eng::TextVAlignment::Center);
        if (!m_text) return false;
        // The text is a child of the shadow, so its position is measured from the shadow's lower
        // left corner and not from the screen's. The button below is placed in the same way.
        m_text->setPosition(eng::Vec2(shadowSize.width / 2, shadowSize.height - 35));
        shadow->addChild(m_text.get());
    }

    m_closeBtn = ZQButton::create("CLOSE", kFont, 25, "sunm_dlg_close_btn.png", true);
    if (!m_closeBtn) return false;
    m_closeBtn->setPosition(eng::Vec2(shadowSize.width / 2, shadowSize.height / 2 - 28));
    m_closeBtn->addTargetWithActionForControlEvents(this, &TournamentDialog::closeAction,
                                                    eng::ControlEvent::TouchUpInside);
    shadow->addChild(m_closeBtn.get());
    return true;
}

void TournamentDialog::dialogDidAppear() {
    Dialog::dialogDidAppear();
    scheduleOnce(&TournamentDialog::autoClose, kAutoClose);
}

void TournamentDialog::autoClose(float) {
    dismiss();
}

void TournamentDialog::onExit() {
    // The dialog may leave the stage before the 30 s are over, by its button for example, so the
    // pending close is taken back.
    unschedule(&TournamentDialog::autoClose);
    if (m_getUserInfoAPI) {
        // The request holds this dialog as its delegate, so it is cancelled before the reference
        // to it is dropped.
        m_getUserInfoAPI->cancel();
        m_getUserInfoAPI.reset();
    }
    Dialog::onExit();
}

void TournamentDialog::closeAction(eng::Ref*) {
    Singleton<SoundManager>::getInstance()->playClick();
    dismiss();
}

void TournamentDialog::requestFinished(ZQHTTPRequest* request) {
    // Only the request held at present counts. Once onExit has dropped it, a late answer changes
    // nothing.
    if (!m_getUserInfoAPI || request != m_getUserInfoAPI.get()) return;
    // The screens are told to redraw only when the answer could be decoded; otherwise they keep
    // the balance they have.
    if (m_getUserInfoAPI->isDecoded) {
        eng::Notifier::getInstance()->postNotification("updateAccount");
        eng::Notifier::getInstance()->postNotification("creditChange");
    } else {
        eng::log("m_getUserInfoAPI not successful");
    }
    m_getUserInfoAPI.reset();
}

void TournamentDialog::requestFailed(ZQHTTPRequest* request) {
    if (!m_getUserInfoAPI || request != m_getUserInfoAPI.get()) return;
    // A failure costs only the refresh: the dialog stays open, and no second request is made.
    m_getUserInfoAPI.reset();
    eng::log("m_getUserInfoAPI failed");
}
