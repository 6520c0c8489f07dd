/*
 * Plays a timed ticket-collecting event beside the reels: a display with counts and a countdown,
 * tickets that fly to it from their cells, and dialogs for its start, finish, time over and buying
 * time. answerTaken stores the event's state in m_collectionInfo; restoreCollection acts on it
 * when the machine opens and checkCollection after a spin. checkCollection parks the step chain's
 * continuation in m_collectionNext, and the animations, dialogs and buy-time answers that follow
 * lead to endCollection, which calls it once. Two request slots keep the opening's purchase apart
 * from the one after a spin.
 */
#include "classic_slots/template/TicketEvent.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "art/Sprite.h"
#include "classic_slots/records/ClassicSlotsBasicAPI.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/records/SlotsSceneData.h"
#include "scene/Director.h"
#include "text/TextLabel.h"
#include "util/Util.h"
#include "widgets/ZQButton.h"

using namespace machine_scene;

namespace {

const char* const kFont = "fonts/Bebas Neue.ttf";
// Used for growing, for shrinking and for the wait before the layer hides, so the layer vanishes
// only once its parts have shrunk.
constexpr float kScaleSeconds = 0.2f;
// The display's entrance holds the opening's dialogs back this long.
constexpr float kOpeningDialogDelay = 0.2f;
// A ticket plays on its cell this long, then flies to the display for as long.
constexpr float kTicketCellSeconds = 2.0f;
// The flight, the wait before the arrival frames and the delay before collectionAnimEnd share this
// value, so the numbers change as the tickets land.
constexpr float kTicketFlightSeconds = 1.0f;
// Lets showCollection stop a pending hide without touching other actions of the layer.
constexpr int kHideDisplayTag = 0x7C1;
const char* const kCountdown = "ticket countdown";

// A label of the display inside `bg`, at `at` in its coordinates.
eng::TextLabel* labelAt(eng::Sprite* bg, const std::string& text, const eng::Vec2& at,
                        const eng::Color3B& colour) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, 20);
    label->setPosition(at);
    label->setColor(colour);
    bg->addChild(label);
    return label;
}

// The middle of `bg` moved by `offset`, in its own coordinates.
eng::Vec2 fromMiddle(const eng::Sprite* bg, const eng::Vec2& offset) {
    const eng::Size size = bg->getContentSize();
    return eng::Vec2(size.width / 2, size.height / 2) + offset;
}

// The display's boxes and button that scale in and out, those the display has.
std::vector<eng::Node*> present(std::initializer_list<eng::Node*> parts) {
    std::vector<eng::Node*> out;
    // Boxes that were not built are null: a one-box display has neither m_countBg nor m_timeBg,
    // and one with the count in the ticket box has no m_countBg.
    for (eng::Node* part : parts) {
        if (part) out.push_back(part);
    }
    return out;
}

}  // namespace

TicketEvent::TicketEvent(Host& host) : ScenePart(host) {}

TicketEvent::~TicketEvent() {
    // A scene that never reached the stage may still hold a request.
    cancelBuyTime();
}

// --- the scene's moments

bool TicketEvent::boardBuilt(const SlotsSceneData& handOver) {
    m_collectionLayer = boardLayer();
    if (!m_collectionLayer) return false;
    eng::Layer* layer = m_collectionLayer.get();
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    layer->setPosition(eng::Vec2(480, 320));
    layer->setVisible(false);
    host().machineLayer()->addChild(layer);
    // Built even when no event is running and left invisible, because a later answer may begin
    // one.
    buildCollectionDisplay();
    if (handOver.haveCollectionInfo) {
        m_haveCollectionInfo = true;
        m_collectionInfo = handOver.collectionInfo;
    }
    return true;
}

void TicketEvent::answerTaken(const ClassicSlotsBasicAPI& answer) {
    // When an answer carries no event the old m_collectionInfo stays in place; this flag is what
    // makes checkCollection and handOver pass it over.
    m_haveCollectionInfo = answer.m_haveCollectionInfo;
    if (m_haveCollectionInfo) m_collectionInfo = answer.m_collectionInfo;
}

void TicketEvent::handOver(SlotsSceneData& data) const {
    data.haveCollectionInfo = m_haveCollectionInfo;
    if (m_haveCollectionInfo) data.collectionInfo = m_collectionInfo;
}

void TicketEvent::onExit() {
    cancelBuyTime();
    stopCountdown();
}

void TicketEvent::cancelBuyTime() {
    // Emptying both slots means that a late answer matches neither of them in requestFinished.
    for (BuyTime* buyTime : {&m_buyTime, &m_historyBuyTime}) {
        if (buyTime->request) buyTime->request->cancel();
        *buyTime = BuyTime();
    }
}

// --- the display

void TicketEvent::buildCollectionDisplay() {
    const SlotsTheme& t = host().theme();
    const SlotsTheme::Collection::Display& look = t.collection.display;
    eng::Layer* layer = m_collectionLayer.get();

    m_ticketNumberBg = eng::Sprite::createWithSpriteFrameName(t.frame("collection_ticket_number_bg"));
    m_ticketNumberBg->setPosition(look.box);
    layer->addChild(m_ticketNumberBg.get());
    // There are three layouts: all three labels in one picture at fixed positions, both numbers in
    // the ticket box placed from its middle, or the count in a box of its own. The last two get a
    // separate time box further down.
    if (look.oneBox) {
        m_ticketLabel = labelAt(m_ticketNumberBg.get(), "", look.ticketLabel, look.labelColour);
        m_countLabel = labelAt(m_ticketNumberBg.get(), "", look.countLabel, look.labelColour);
        m_timeLabel = labelAt(m_ticketNumberBg.get(), "00:00:00", look.timeLabel, look.labelColour);
    } else if (look.countInTicketBox) {
        m_ticketLabel =
            labelAt(m_ticketNumberBg.get(), "", fromMiddle(m_ticketNumberBg.get(), look.ticketOffset), look.labelColour);
        m_countLabel =
            labelAt(m_ticketNumberBg.get(), "", fromMiddle(m_ticketNumberBg.get(), look.countOffset), look.labelColour);
    } else {
        m_ticketLabel =
            labelAt(m_ticketNumberBg.get(), "", fromMiddle(m_ticketNumberBg.get(), look.ticketOffset), look.labelColour);
        m_countBg = eng::Sprite::createWithSpriteFrameName(t.frame("collection_number_bg"));
        m_countBg->setPosition(look.countBox);
        layer->addChild(m_countBg.get());
        m_countLabel = labelAt(m_countBg.get(), "", fromMiddle(m_countBg.get(), look.countOffset), look.labelColour);
    }

    m_ticketButton = ZQButton::create(t.frame("collection_ticket_bg").c_str(), true);
    m_ticketButton->setPosition(look.ticketButton);
    m_ticketButton->addHandler(
        this, "collectionIntroAction", [this](eng::Ref*, unsigned) { collectionIntroAction(); },
        static_cast<unsigned>(eng::ControlEvent::TouchUpInside));
    layer->addChild(m_ticketButton.get());
    if (look.oneBox) return;

    const float width = eng::Director::getInstance()->getWinSize().width;
    m_timeBg = eng::Sprite::createWithSpriteFrameName(t.frame(look.timeBox));
    // The x position is given for a stage 960 wide and moves by half the extra width: on a stage
    // 1136 wide it shifts by (1136 - 960) / 2 = 88.
    m_timeBg->setPosition(eng::Vec2((width - 960) / 2 + look.timeBoxPosition.x, look.timeBoxPosition.y));
    layer->addChild(m_timeBg.get());
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameName(t.frame(look.timeTitle));
    title->setPosition(fromMiddle(m_timeBg.get(), look.timeTitleOffset));
    m_timeBg->addChild(title);
    m_timeLabel = labelAt(m_timeBg.get(), "00:00:00", fromMiddle(m_timeBg.get(), look.timeOffset), look.labelColour);
}

void TicketEvent::setCollectionLabels() {
    m_ticketLabel->setString(std::to_string(m_collectionInfo.ticket));
    // A count of 12 with a max of 50 reads "12/50".
    m_countLabel->setString(std::to_string(m_collectionInfo.count) + "/" +
                            std::to_string(m_collectionInfo.max));
}

void TicketEvent::setSecondsLeft() {
    // The server's two times may lie anywhere in 32 bits: their difference is taken in 64, and an end
    // already past leaves no time rather than a time counted from the past.
    const std::int64_t left = static_cast<std::int64_t>(m_collectionInfo.endTime) -
                              static_cast<std::int64_t>(m_collectionInfo.currentTime);
    // An end of 1000 at a current time of 1090 gives -90, kept as 0.
    m_collectionSecondsLeft = left > 0 ? left : 0;
    m_timeLabel->setString(Util::formatTimeWithDay(m_collectionSecondsLeft));
}

void TicketEvent::startCountdown() {
    // Stopped first, so a display shown again starts one fresh countdown instead of adding to a
    // running one.
    stopCountdown();
    host().every(kCountdown, 1.0f, [this](float dt) { collectionTimeUpdate(dt); });
}

void TicketEvent::stopCountdown() {
    host().stopTimer(kCountdown);
}

void TicketEvent::showCollection() {
    // A dismissal less than 0.2 seconds ago still has its hide waiting, which would otherwise make
    // the layer vanish just after it is shown.
    m_collectionLayer->stopActionByTag(kHideDisplayTag);
    m_collectionLayer->setVisible(true);
    for (eng::Node* part : present({m_ticketNumberBg.get(), m_countBg.get(), m_timeBg.get()})) {
        part->stopAllActions();
        // On a first showing the boxes unfold sideways only; after a dismissal their height is 0
        // as well, and the action brings both back to 1.
        part->setScaleX(0);
        part->runAction(eng::ScaleTo::create(kScaleSeconds, 1.0f));
    }
    m_ticketButton->stopAllActions();
    m_ticketButton->setScale(0);
    m_ticketButton->runAction(eng::ScaleTo::create(kScaleSeconds, 1.0f));
    // The numbers are blanked, so a caller that wants them at once must call setCollectionLabels
    // after this, not before. After a spin they stay blank until the tickets land. The time label
    // is not blanked: setSecondsLeft has to have filled it.
    m_ticketLabel->setString("");
    m_countLabel->setString("");
    startCountdown();
}

void TicketEvent::dismissCollection() {
    for (eng::Node* part :
         present({m_ticketNumberBg.get(), m_countBg.get(), m_ticketButton.get(), m_timeBg.get()})) {
        part->stopAllActions();
        part->runAction(eng::ScaleTo::create(kScaleSeconds, 0));
    }
    // A second dismissal replaces the waiting hide, so a single one runs, timed from the latest
    // call.
    m_collectionLayer->stopActionByTag(kHideDisplayTag);
    eng::Action* hide = eng::Sequence::create(eng::DelayTime::create(kScaleSeconds), eng::Hide::create());
    hide->setTag(kHideDisplayTag);
    m_collectionLayer->runAction(hide);
    stopCountdown();
}

void TicketEvent::collectionTimeUpdate(float) {
    // The countdown neither stops nor acts at 0: the server ends the event with its next answer.
    --m_collectionSecondsLeft;
    // Below 0 the label keeps its last text, while the count itself goes on down until
    // setSecondsLeft sets it from a new answer.
    if (m_collectionSecondsLeft >= 0)
        m_timeLabel->setString(Util::formatTimeWithDay(m_collectionSecondsLeft));
}

void TicketEvent::collectionIntroAction() {
    if (host().theme().collection.ticketButtonClicks) SoundManager::getInstance()->playClick();
    // A max of 0 means no target is known yet, and themes that need one for their intro then open
    // nothing.
    if (host().theme().collection.introNeedsTarget && m_collectionInfo.max == 0) return;
    ClassicCollectionDialog* intro = ClassicCollectionDialog::createIntroDialog(
        host().theme(), m_collectionInfo.max, m_collectionSecondsLeft, nullptr);
    if (intro) intro->showWithFade();
}

// --- when the machine opens

bool TicketEvent::restoreCollection() {
    // True tells the caller not to start the play: onHistoryDismissCollection or the buy-time
    // answer will do it. With false the play does not wait, even if a dialog is about to appear.
    if (!m_haveCollectionInfo) return false;
    const CollectionInfo& c = m_collectionInfo;
    setSecondsLeft();
    // Tested before the time: an event that is both finished and over counts as finished and shows
    // nothing here.
    if (c.isFinished) return false;
    if (c.isTimeOver && c.canUseGem) {
        host().after(kOpeningDialogDelay, [this] { showBuyTimeDialog(); });
        showCollection();
        setCollectionLabels();
        return true;  // the dialog's answer starts the play
    }
    if (c.isTimeOver) {
        // With no time to buy, the notice appears over a machine already open for play, and the
        // display stays hidden.
        host().after(kOpeningDialogDelay, [this] { showTimeOverDialog(); });
        return false;
    }
    showCollection();
    setCollectionLabels();
    return false;
}

// The opening and the after-spin chain share this dialog and differ only in the two handlers. Each
// new dialog arms the purchase guard again. m_useGemDialog is null afterwards when the dialog
// could not be made, and both callers check for that.
void TicketEvent::showUseGemDialog(void (TicketEvent::*use)(), void (TicketEvent::*cancel)()) {
    m_canBuyTime = true;
    m_useGemDialog = ClassicCollectionDialog::createUseGemDialog(
        host().theme(), m_collectionInfo.price, m_collectionInfo.extraTime, eng::CallFunc::create(this, use),
        eng::CallFunc::create(this, cancel));
    if (m_useGemDialog) m_useGemDialog->show();
}

void TicketEvent::showBuyTimeDialog() {
    showUseGemDialog(&TicketEvent::onHistoryCollectionBuyTime, &TicketEvent::onHistoryDismissCollection);
    // Without its dialog the opening would wait for an answer nobody can give.
    if (!m_useGemDialog) onHistoryDismissCollection();
}

void TicketEvent::showTimeOverDialog() {
    // No callback is given, because nothing waits for this notice at the opening.
    if (ClassicCollectionDialog* over = ClassicCollectionDialog::createOverDialog(host().theme(), nullptr))
        over->show();
}

void TicketEvent::sendBuyTime(BuyTime& slot) {
    // A dialog still up while the scene leaves buys nothing: nobody would see the time bought.
    if (host().isLeaving()) return;
    // One use-gems tap through until the answer (or the gem store closing) arms the guard again.
    if (!m_canBuyTime) return;
    m_canBuyTime = false;
    slot.request = CollectionBuyTimeAPI::create(this, host().gameInfo());
    // Remembers which dialog asked, so that onBuyTimeAnswer can tell whether it is still the
    // current one.
    slot.from = m_useGemDialog;
    if (slot.request) slot.request->start();
}

void TicketEvent::onHistoryCollectionBuyTime() {
    sendBuyTime(m_historyBuyTime);
}

void TicketEvent::onHistoryDismissCollection() {
    // The dialog has closed itself; an answer still on its way no longer starts the play.
    m_useGemDialog.reset();
    dismissCollection();
    host().startPlay();
}

// --- after a spin

std::vector<std::pair<size_t, int> > TicketEvent::ticketCells() const {
    // Worked out afresh by selectCollectionAnim, which hides these cells, and by
    // showCollectionAnim, which shows them again. The last record must therefore stay the same
    // between the two, or a hidden cell would not come back.
    std::vector<std::pair<size_t, int> > cells;
    const std::vector<std::vector<int> >& tickets = host().lastRecord().collectionMatrix;
    const Board& board = host().theme().board;
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()); ++reel) {
        for (int row = 0; row < board.rows(static_cast<int>(reel)); ++row) {
            // A 1 in the matrix marks a ticket, and it counts only where the board shows that
            // cell.
            if (cellOf(tickets, reel, static_cast<size_t>(row)) == 1 && board.shows(static_cast<int>(reel), row))
                cells.emplace_back(reel, row);
        }
    }
    return cells;
}

void TicketEvent::checkCollection(const StepChain::Next& next) {
    if (!m_haveCollectionInfo) {
        next();
        return;
    }
    // The event's dialogs and answers go on with the chain from here.
    m_collectionNext = next;
    const CollectionInfo& c = m_collectionInfo;
    m_ticketLabel->setString(std::to_string(c.ticket));
    setSecondsLeft();
    const bool tickets = host().lastRecord().collectionCount > 0;
    // The order of these cases matches showCollectionOutcome, so an animation leads to the dialog
    // of the same case. A beginning event plays the animation whatever the record's ticket count.
    if (c.isBegin) {
        showCollection();
        selectCollectionAnim();
    } else if (c.isFinished) {
        if (tickets) {
            // The last tickets fly first; the finish dialog then comes from showCollectionOutcome.
            selectCollectionAnim();
        } else if (ClassicCollectionDialog* finish = ClassicCollectionDialog::createFinishDialog(
                       host().theme(), c.ticket,
                       eng::CallFunc::create(this, &TicketEvent::onCollectionOver))) {
            finish->show();
        } else {
            // Without its dialog the event closes as if the player had dismissed it, and the chain
            // still moves on.
            onCollectionOver();
        }
    } else if (c.isTimeOver) {
        // Once the time is over no tickets fly, even if the record holds some.
        showCollectionOutcome();
    } else if (tickets) {
        selectCollectionAnim();
    } else {
        endCollection();
    }
}

void TicketEvent::selectCollectionAnim() {
    sound()->playWinCollection();
    const SlotsTheme& t = host().theme();
    const std::string pattern = t.framePattern("collection_anim");
    for (const auto& [reel, row] : ticketCells()) {
        const eng::Vec2 p = host().cellPosition(reel, row);
        looping(host().effectLayer(), pattern, t.collection.cellAnimFrames, 0.1f, p);
        // The symbol gives way to the looping ticket animation until the flight starts.
        host().hideCell(reel, row);
        host().showSelectFrame(p);
    }
    host().after(kTicketCellSeconds, [this] { showCollectionAnim(); });
}

void TicketEvent::showCollectionAnim() {
    const SlotsTheme& t = host().theme();
    eng::Node* effects = host().effectLayer();
    // Removes the looping tickets, along with anything else on the effect layer, before the flying
    // ones are added.
    effects->removeAllChildren();
    sound()->playCollectionFly();
    // The button sits in the display's layer but the tickets fly in the effect layer, so the
    // target is converted to world coordinates. It is used there unchanged, which relies on the
    // effect layer's coordinates matching the world's.
    const eng::Vec2 button =
        m_collectionLayer->convertToWorldSpace(m_ticketButton->getPosition() + t.collection.flightOffset);
    for (const auto& [reel, row] : ticketCells()) {
        eng::Sprite* ticket = eng::Sprite::createWithSpriteFrameName(t.frame("item_collection"));
        ticket->setPosition(host().cellPosition(reel, row));
        effects->addChild(ticket);
        host().showCell(reel, row);
        ticket->runAction(
            eng::Sequence::create(eng::Spawn::create({eng::MoveTo::create(kTicketFlightSeconds, button),
                                                      eng::ScaleTo::create(kTicketFlightSeconds, 0.5f)}),
                                  eng::RemoveSelf::create()));
    }
    eng::Sprite* arrival = eng::Sprite::create();
    // This sprite is a child of the display's own layer, so the button's position needs no
    // conversion here.
    arrival->setPosition(m_ticketButton->getPosition() + t.collection.arrivalOffset);
    m_collectionLayer->addChild(arrival);
    arrival->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kTicketFlightSeconds),
         frames(t.framePattern("collection_ticket_anim"), t.collection.arrivalAnimFrames, 0.1f),
         eng::RemoveSelf::create()}));
    // Timed to the flight alone: the labels and the outcome do not wait for the arrival frames to
    // finish.
    host().after(kTicketFlightSeconds, [this] { collectionAnimEnd(); });
}

void TicketEvent::collectionAnimEnd() {
    setCollectionLabels();
    showCollectionOutcome();
}

void TicketEvent::showCollectionOutcome() {
    const CollectionInfo& c = m_collectionInfo;
    const SlotsTheme& t = host().theme();
    ClassicCollectionDialog* dialog = nullptr;
    if (c.isBegin) {
        dialog = ClassicCollectionDialog::createStartDialog(
            t, c.max, c.totalTime, eng::CallFunc::create(this, &TicketEvent::onStartCollection));
    } else if (c.isFinished) {
        dialog = ClassicCollectionDialog::createFinishDialog(
            t, c.ticket, eng::CallFunc::create(this, &TicketEvent::onCollectionOver));
    } else if (c.isTimeOver && c.canUseGem) {
        showUseGemDialog(&TicketEvent::onCollectionBuyTime, &TicketEvent::onCollectionBuyTimeCancel);
        // The dialog's own two handlers carry the chain on. If it was not created, `dialog` is
        // still null and the chain ends below.
        if (m_useGemDialog) return;
    } else if (c.isTimeOver) {
        dialog = ClassicCollectionDialog::createOverDialog(
            t, eng::CallFunc::create(this, &TicketEvent::onCollectionOver));
    }
    if (dialog) {
        dialog->show();
        return;
    }
    // Reached when the state calls for no dialog or when one could not be made. Without this call
    // the chain would stay waiting.
    endCollection();
}

void TicketEvent::endCollection() {
    // The member is emptied before the call, so a second call does nothing and a continuation
    // stored while `next` runs is kept.
    if (const StepChain::Next next = std::exchange(m_collectionNext, nullptr)) next();
}

void TicketEvent::onStartCollection() {
    // Unlike onCollectionOver, this leaves the display up, since the event has just begun.
    endCollection();
}

void TicketEvent::onCollectionOver() {
    dismissCollection();
    endCollection();
}

void TicketEvent::onCollectionBuyTime() {
    // The chain stays parked here; the answer or the dialog's cancel moves it on.
    sendBuyTime(m_buyTime);
}

void TicketEvent::onCollectionBuyTimeCancel() {
    // The dialog has closed itself; an answer still on its way no longer moves the chain on.
    m_useGemDialog.reset();
    dismissCollection();
    endCollection();
}

// --- the buy-time answers

void TicketEvent::requestFinished(ZQHTTPRequest* request) {
    // Each released once handled.
    for (BuyTime* buyTime : {&m_buyTime, &m_historyBuyTime}) {
        if (!buyTime->request || request != buyTime->request.get()) continue;
        // The slot is free before the answer is handled, while this local copy keeps the request
        // and its dialog alive through the call.
        const BuyTime answered = std::exchange(*buyTime, BuyTime());
        onBuyTimeAnswer(answered.request.get(), buyTime == &m_historyBuyTime, answered.from.get());
        return;
    }
}

void TicketEvent::requestFailed(ZQHTTPRequest* request) {
    host().showConnectionErrorDialog();
    for (BuyTime* buyTime : {&m_buyTime, &m_historyBuyTime}) {
        // Only the slot is emptied. m_useGemDialog stays set, and cancelling that dialog still
        // moves the play or the chain on.
        if (buyTime->request && request == buyTime->request.get()) *buyTime = BuyTime();
    }
}

void TicketEvent::onBuyTimeAnswer(CollectionBuyTimeAPI* answer, bool opening, ClassicCollectionDialog* from) {
    if (!answer->isDecoded) {
        // An answer that was not decoded leads to the gem store. The guard is armed again from the
        // store's callback, so the use-gems dialog can be tapped once more.
        host().showGemStore([this] { m_canBuyTime = true; });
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
            // Needed a second time, because showCollection has just blanked the labels.
            setCollectionLabels();
        }
        return;
    }
    if (opening) {
        // restoreCollection has already put the display up, so only the dialog has to go before
        // the play starts.
        dialog->dismiss();
        host().startPlay();
    } else {
        // The steps that run from here may open a dialog of their own; the local reference keeps
        // this one alive until it is dismissed.
        endCollection();
        dialog->dismiss();
    }
}
