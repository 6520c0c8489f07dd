// The template machine's ticket-collection event: the display with its countdown, the tickets
// flying to it and the event's dialogs, after a spin and when the machine opens. The server keeps
// the event; the scene mirrors the last state it sent and never changes it by itself.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "art/Sprite.h"
#include "classic_slots/ClassicMachineScene.h"
#include "classic_slots/MachineSceneActions.h"
#include "scene/Director.h"
#include "text/TextLabel.h"
#include "util/Util.h"
#include "widgets/ZQButton.h"

using namespace machine_scene;

namespace {

const char* const kFont = "fonts/Bebas Neue.ttf";
constexpr float kScaleSeconds = 0.2f;
// The display's entrance holds the opening's dialogs back this long.
constexpr float kOpeningDialogDelay = 0.2f;
// A ticket plays on its cell this long, then flies to the display for as long.
constexpr float kTicketCellSeconds = 2.0f;
constexpr float kTicketFlightSeconds = 1.0f;
constexpr int kHideDisplayTag = 0x7C1;

// A sprite with a label of the display inside it, at its middle moved by `dx`.
eng::TextLabel* labelIn(eng::Sprite* bg, const std::string& text, float dx) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, 20);
    const eng::Size size = bg->getContentSize();
    label->setPosition(eng::Vec2(size.width / 2 + dx, size.height / 2));
    bg->addChild(label);
    return label;
}

}  // namespace

void ClassicMachineScene::buildCollectionDisplay() {
    const SlotsTheme& t = theme();
    eng::Layer* layer = m_collectionLayer.get();
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    layer->setPosition(eng::Vec2(480, 320));
    layer->setVisible(false);
    m_slotsLayer->addChild(layer);

    m_ticketNumberBg = eng::Sprite::createWithSpriteFrameName(t.frame("collection_ticket_number_bg"));
    m_ticketNumberBg->setPosition(eng::Vec2(140, 613));
    layer->addChild(m_ticketNumberBg.get());
    m_ticketLabel = labelIn(m_ticketNumberBg.get(), "", 9);

    m_countBg = eng::Sprite::createWithSpriteFrameName(t.frame("collection_number_bg"));
    m_countBg->setPosition(eng::Vec2(140, 587));
    layer->addChild(m_countBg.get());
    m_countLabel = labelIn(m_countBg.get(), "", 2);

    m_ticketButton = ZQButton::create(t.frame("collection_ticket_bg").c_str(), true);
    m_ticketButton->setPosition(eng::Vec2(60, 600));
    m_ticketButton->addHandler(
        this, "collectionIntroAction", [this](eng::Ref*, unsigned) { collectionIntroAction(); },
        static_cast<unsigned>(eng::ControlEvent::TouchUpInside));
    layer->addChild(m_ticketButton.get());

    const float width = eng::Director::getInstance()->getWinSize().width;
    m_timeBg = eng::Sprite::createWithSpriteFrameName(t.frame("collection_ticket_number_bg"));
    m_timeBg->setPosition(eng::Vec2((width - 960) / 2 + 732, 613));
    layer->addChild(m_timeBg.get());
    const eng::Size size = m_timeBg->getContentSize();
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameName(t.frame("collection_time_title"));
    title->setPosition(eng::Vec2(size.width / 2 - 40, size.height / 2 + 1));
    m_timeBg->addChild(title);
    m_timeLabel = labelIn(m_timeBg.get(), "00:00:00", 24);
}

void ClassicMachineScene::setCollectionLabels() {
    m_ticketLabel->setString(std::to_string(m_collectionInfo.ticket));
    m_countLabel->setString(std::to_string(m_collectionInfo.count) + "/" +
                            std::to_string(m_collectionInfo.max));
}

void ClassicMachineScene::setSecondsLeft() {
    // The server's two times may lie anywhere in 32 bits: their difference is taken in 64, and an end
    // already past leaves no time rather than a time counted from the past.
    const std::int64_t left = static_cast<std::int64_t>(m_collectionInfo.endTime) -
                              static_cast<std::int64_t>(m_collectionInfo.currentTime);
    m_collectionSecondsLeft = left > 0 ? left : 0;
    m_timeLabel->setString(Util::formatTimeWithDay(m_collectionSecondsLeft));
}

// --- the display

void ClassicMachineScene::showCollection() {
    m_collectionLayer->stopActionByTag(kHideDisplayTag);
    m_collectionLayer->setVisible(true);
    for (eng::Node* part :
         {static_cast<eng::Node*>(m_ticketNumberBg.get()), static_cast<eng::Node*>(m_countBg.get()),
          static_cast<eng::Node*>(m_timeBg.get())}) {
        part->stopAllActions();
        part->setScaleX(0);
        part->runAction(eng::ScaleTo::create(kScaleSeconds, 1.0f));
    }
    m_ticketButton->stopAllActions();
    m_ticketButton->setScale(0);
    m_ticketButton->runAction(eng::ScaleTo::create(kScaleSeconds, 1.0f));
    m_ticketLabel->setString("");
    m_countLabel->setString("");
    unschedule(&ClassicMachineScene::collectionTimeUpdate);
    schedule(&ClassicMachineScene::collectionTimeUpdate, 1.0f);
}

void ClassicMachineScene::dismissCollection() {
    for (eng::Node* part :
         {static_cast<eng::Node*>(m_ticketNumberBg.get()), static_cast<eng::Node*>(m_countBg.get()),
          static_cast<eng::Node*>(m_ticketButton.get()), static_cast<eng::Node*>(m_timeBg.get())}) {
        part->stopAllActions();
        part->runAction(eng::ScaleTo::create(kScaleSeconds, 0));
    }
    m_collectionLayer->stopActionByTag(kHideDisplayTag);
    eng::Action* hide = eng::Sequence::create(eng::DelayTime::create(kScaleSeconds), eng::Hide::create());
    hide->setTag(kHideDisplayTag);
    m_collectionLayer->runAction(hide);
    unschedule(&ClassicMachineScene::collectionTimeUpdate);
}

void ClassicMachineScene::collectionTimeUpdate(float) {
    // The countdown neither stops nor acts at 0: the server ends the event with its next answer.
    --m_collectionSecondsLeft;
    if (m_collectionSecondsLeft >= 0)
        m_timeLabel->setString(Util::formatTimeWithDay(m_collectionSecondsLeft));
}

void ClassicMachineScene::collectionIntroAction() {
    ClassicCollectionDialog* intro = ClassicCollectionDialog::createIntroDialog(
        theme(), m_collectionInfo.max, m_collectionSecondsLeft, nullptr);
    if (intro) intro->showWithFade();
}

// --- when the machine opens

bool ClassicMachineScene::restoreCollection() {
    if (!m_haveCollectionInfo) return false;
    const CollectionInfo& c = m_collectionInfo;
    setSecondsLeft();
    if (c.isFinished) return false;
    if (c.isTimeOver && c.canUseGem) {
        runAction(after(kOpeningDialogDelay, [this] { showBuyTimeDialog(); }));
        showCollection();
        setCollectionLabels();
        return true;  // the dialog's answer starts the play
    }
    if (c.isTimeOver) {
        runAction(after(kOpeningDialogDelay, [this] { showTimeOverDialog(); }));
        return false;
    }
    showCollection();
    setCollectionLabels();
    return false;
}

void ClassicMachineScene::showUseGemDialog(void (ClassicMachineScene::*use)(),
                                           void (ClassicMachineScene::*cancel)()) {
    m_canBuyTime = true;
    m_useGemDialog = ClassicCollectionDialog::createUseGemDialog(
        theme(), m_collectionInfo.price, m_collectionInfo.extraTime, eng::CallFunc::create(this, use),
        eng::CallFunc::create(this, cancel));
    if (m_useGemDialog) m_useGemDialog->show();
}

void ClassicMachineScene::showBuyTimeDialog() {
    showUseGemDialog(&ClassicMachineScene::onHistoryCollectionBuyTime,
                     &ClassicMachineScene::onHistoryDismissCollection);
    // Without its dialog the opening would wait for an answer nobody can give.
    if (!m_useGemDialog) onHistoryDismissCollection();
}

void ClassicMachineScene::showTimeOverDialog() {
    if (ClassicCollectionDialog* over = ClassicCollectionDialog::createOverDialog(theme(), nullptr))
        over->show();
}

void ClassicMachineScene::sendBuyTime(BuyTime& slot) {
    // One use-gems tap through until the answer (or the gem store closing) arms the guard again.
    if (!m_canBuyTime) return;
    m_canBuyTime = false;
    slot.request = CollectionBuyTimeAPI::create(this, m_gameInfo);
    slot.from = m_useGemDialog;
    if (slot.request) slot.request->start();
}

void ClassicMachineScene::onHistoryCollectionBuyTime() {
    sendBuyTime(m_historyBuyTime);
}

void ClassicMachineScene::onHistoryDismissCollection() {
    // The dialog has closed itself; an answer still on its way no longer starts the play.
    m_useGemDialog.reset();
    dismissCollection();
    startPlay();
}

// --- after a spin

std::vector<std::pair<size_t, int> > ClassicMachineScene::ticketCells() const {
    std::vector<std::pair<size_t, int> > cells;
    const std::vector<std::vector<int> >& tickets = lastRecord().collectionMatrix;
    const Board& board = theme().board;
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()); ++reel) {
        for (int row = 0; row < board.rows(static_cast<int>(reel)); ++row) {
            if (cellOf(tickets, reel, static_cast<size_t>(row)) == 1) cells.emplace_back(reel, row);
        }
    }
    return cells;
}

void ClassicMachineScene::checkCollection(const StepChain::Next& next) {
    showAppLovin();
    if (!m_haveCollectionInfo) {
        next();
        return;
    }
    // The event's dialogs and answers go on with the chain from here.
    m_collectionNext = next;
    const CollectionInfo& c = m_collectionInfo;
    m_ticketLabel->setString(std::to_string(c.ticket));
    setSecondsLeft();
    const bool tickets = lastRecord().collectionCount > 0;
    if (c.isBegin) {
        showCollection();
        selectCollectionAnim();
    } else if (c.isFinished) {
        if (tickets) {
            selectCollectionAnim();
        } else if (ClassicCollectionDialog* finish = ClassicCollectionDialog::createFinishDialog(
                       theme(), c.ticket,
                       eng::CallFunc::create(this, &ClassicMachineScene::onCollectionOver))) {
            finish->show();
        } else {
            onCollectionOver();
        }
    } else if (c.isTimeOver) {
        showCollectionOutcome();
    } else if (tickets) {
        selectCollectionAnim();
    } else {
        endCollection();
    }
}

void ClassicMachineScene::selectCollectionAnim() {
    sound()->playWinCollection();
    const std::string pattern = theme().framePattern("collection_anim");
    for (const auto& [reel, row] : ticketCells()) {
        const eng::Vec2 p = cellPosition(reel, row);
        looping(m_animLayer.get(), pattern, theme().collection.cellAnimFrames, 0.1f, p);
        hideCell(reel, row);
        showSelectFrame(p);
    }
    runAction(after(kTicketCellSeconds, [this] { showCollectionAnim(); }));
}

void ClassicMachineScene::showCollectionAnim() {
    const SlotsTheme::Collection& look = theme().collection;
    m_animLayer->removeAllChildren();
    sound()->playCollectionFly();
    const eng::Vec2 button = m_collectionLayer->convertToWorldSpace(m_ticketButton->getPosition());
    for (const auto& [reel, row] : ticketCells()) {
        eng::Sprite* ticket = eng::Sprite::createWithSpriteFrameName(theme().frame("item_collection"));
        ticket->setPosition(cellPosition(reel, row));
        m_animLayer->addChild(ticket);
        showCell(reel, row);
        ticket->runAction(
            eng::Sequence::create(eng::Spawn::create({eng::MoveTo::create(kTicketFlightSeconds, button),
                                                      eng::ScaleTo::create(kTicketFlightSeconds, 0.5f)}),
                                  eng::RemoveSelf::create()));
    }
    eng::Sprite* arrival = eng::Sprite::create();
    arrival->setPosition(m_ticketButton->getPosition() + look.arrivalOffset);
    m_collectionLayer->addChild(arrival);
    arrival->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kTicketFlightSeconds),
         frames(theme().framePattern("collection_ticket_anim"), look.arrivalAnimFrames, 0.1f),
         eng::RemoveSelf::create()}));
    runAction(after(kTicketFlightSeconds, [this] { collectionAnimEnd(); }));
}

void ClassicMachineScene::collectionAnimEnd() {
    setCollectionLabels();
    showCollectionOutcome();
}

void ClassicMachineScene::showCollectionOutcome() {
    const CollectionInfo& c = m_collectionInfo;
    ClassicCollectionDialog* dialog = nullptr;
    if (c.isBegin) {
        dialog = ClassicCollectionDialog::createStartDialog(
            theme(), c.max, c.totalTime,
            eng::CallFunc::create(this, &ClassicMachineScene::onStartCollection));
    } else if (c.isFinished) {
        dialog = ClassicCollectionDialog::createFinishDialog(
            theme(), c.ticket, eng::CallFunc::create(this, &ClassicMachineScene::onCollectionOver));
    } else if (c.isTimeOver && c.canUseGem) {
        showUseGemDialog(&ClassicMachineScene::onCollectionBuyTime,
                         &ClassicMachineScene::onCollectionBuyTimeCancel);
        if (m_useGemDialog) return;
    } else if (c.isTimeOver) {
        dialog = ClassicCollectionDialog::createOverDialog(
            theme(), eng::CallFunc::create(this, &ClassicMachineScene::onCollectionOver));
    }
    if (dialog) {
        dialog->show();
        return;
    }
    endCollection();
}

void ClassicMachineScene::endCollection() {
    if (const StepChain::Next next = std::exchange(m_collectionNext, nullptr)) next();
}

void ClassicMachineScene::onStartCollection() {
    endCollection();
}

void ClassicMachineScene::onCollectionOver() {
    dismissCollection();
    endCollection();
}

void ClassicMachineScene::onCollectionBuyTime() {
    sendBuyTime(m_buyTime);
}

void ClassicMachineScene::onCollectionBuyTimeCancel() {
    // The dialog has closed itself; an answer still on its way no longer moves the chain on.
    m_useGemDialog.reset();
    dismissCollection();
    endCollection();
}

// --- the buy-time answers

void ClassicMachineScene::onBuyTimeAnswer(CollectionBuyTimeAPI* answer, bool opening,
                                          ClassicCollectionDialog* from) {
    if (!answer->isDecoded) {
        showBuyTimeNoGems();
        return;
    }
    m_collectionInfo = answer->m_collectionInfo;
    setCollectionLabels();
    setSecondsLeft();
    // The chain (or the opening's play) goes on once: a cancel that came first has moved it on and
    // closed the dialog, and a use-gems dialog opened since belongs to a later chain. The time bought
    // then still shows, if the event runs again.
    eng::RefPtr<ClassicCollectionDialog> dialog;
    if (from && from == m_useGemDialog.get()) dialog = std::move(m_useGemDialog);
    if (!dialog) {
        if (!m_collectionInfo.isFinished && !m_collectionInfo.isTimeOver) {
            showCollection();
            setCollectionLabels();
        }
        return;
    }
    if (opening) {
        dialog->dismiss();
        startPlay();
    } else {
        endCollection();
        dialog->dismiss();
    }
}
