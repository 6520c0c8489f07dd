/*
 * Shows a player's profile and lets players change their own name and upload a picture.
 * setPlayerData stores a copy of the record and onProfile builds the fields from it. A typed name
 * is filtered while it is entered, checked again when the keyboard closes and then sent through
 * ProfileAPI. A picture goes from the gallery to an upload, whose answer replaces the cached
 * avatar. The dialog must stay alive during an upload and must withdraw its observers when it
 * leaves.
 */
#include "lobby/PersonalDlg.h"

#include <json/json.h>

#include "art/TextureCache.h"
#include "base/Create.h"
#include "base/Log.h"
#include "lobby_api/ProfileAPI.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "platform/PlatformAPI.h"
#include "services/Notifier.h"
#include "text/TextLabel.h"
#include "util/DataCenter.h"
#include "util/SafePath.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/SoundManager.h"

namespace {

constexpr const char* kUpdateName = "update_name";
constexpr float kTextSize = 35;

DataCenter* dataCenter() {
    return Singleton<DataCenter>::getInstance();
}

// Only ASCII letters and digits pass. Each byte of an accented or other multi-byte UTF-8 character
// fails, so such names are refused whole.
bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void addValue(eng::Node* parent, const std::string& text, float y) {
    eng::TextLabel* label = eng::TextLabel::create(text, NoticeDialog::kFont, kTextSize);
    label->setColor(eng::Color3B(255, 255, 255));
    // Anchored at the left edge, so values of different lengths all begin at x 560.
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(eng::Vec2(560, y));
    parent->addChild(label);
}

}  // namespace

PersonalDlg* PersonalDlg::create() {
    return eng::createWith<PersonalDlg>(&PersonalDlg::initDialog);
}

// Repeats the clean-up of onExit for a dialog destroyed without having been on stage; neither the
// picker nor the notifier may keep a pointer to it.
PersonalDlg::~PersonalDlg() {
    PlatformAPI::forgetPickImageObserver(this);
    stopObserving();
}

bool PersonalDlg::initDialog() {
    if (!Dialog::init()) return false;
    eng::Node* content = getContentLayer();
    addBackground("ui/dialog/user_info/user_info.png");
    m_uploadButton = addButton(content, "ui/dialog/user_info/upload_btn.png", eng::Vec2(240, 225),
                               &PersonalDlg::onUploadAvatar);
    addButton(content, "ui/dialog/exit_btn.png", eng::Vec2(838, 485), &PersonalDlg::closeAction);
    m_avatar = AvatarView::create(eng::Size(156, 156));
    if (!m_avatar) return false;
    m_avatar->setPosition(eng::Vec2(240, 350));
    content->addChild(m_avatar.get());
    return true;
}

// An empty text passes, since no character fails. Length is the callers' concern.
bool PersonalDlg::isPlainName(const std::string& text) {
    for (char c : text) {
        if (!isLetterOrDigit(c)) return false;
    }
    return true;
}

bool PersonalDlg::isMe() const {
    return m_player.playerId == dataCenter()->playerId;
}

// The record is copied, so later edits here leave the caller's `info` as it was. m_hasRecord opens
// the way for onProfile, which does nothing before it is set.
void PersonalDlg::setPlayerData(PlayerInfo& info) {
    m_player = info;
    m_avatar->setAvatarUrl(m_player.playerId, m_player.avatar);
    m_hasRecord = true;
    onProfile();
}

void PersonalDlg::onProfile() {
    if (!m_hasRecord) return;
    // All record-dependent nodes hang under m_profile, so removing that one node clears the old
    // values before new ones are built; the avatar and the fixed buttons stay.
    if (m_profile) m_profile->removeFromParent();
    m_profile = eng::Node::create();
    getContentLayer()->addChild(m_profile.get());

    m_editButton = ZQButton::create("ui/dialog/user_info/name_edit.png", false);
    if (!m_editButton) return;
    m_editButton->setAnchorPoint(eng::Vec2(0, 0.5f));
    m_editButton->setPosition(eng::Vec2(560, 405));
    m_editButton->addTargetWithActionForControlEvents(this, &PersonalDlg::onEditName,
                                                      eng::ControlEvent::TouchUpInside);
    m_profile->addChild(m_editButton.get());

    m_nameField = eng::TextInput::create("<input name>", kFont, kTextSize);
    if (!m_nameField) return;
    m_nameField->setColor(eng::Color3B(255, 255, 255));
    m_nameField->setString(m_player.name);
    m_nameField->setDelegate(this);
    if (!isMe() || dataCenter()->isFacebookUser()) {
        // Another player's name, or one that comes from Facebook: shown, not edited.
        m_nameField->setAnchorPoint(eng::Vec2(0, 0.5f));
        m_nameField->setPosition(eng::Vec2(560, 405));
        // The field goes on the profile node here because the edit button is hidden, and a child
        // of a hidden node would not be drawn.
        m_profile->addChild(m_nameField.get());
        m_editButton->setVisible(false);
    } else {
        const eng::Size button = m_editButton->getContentSize();
        m_nameField->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // For an editable name the field sits inside the button, 15 points left of its middle: a
        // button 200 wide puts it at 85.
        m_nameField->setPosition(eng::Vec2(button.width / 2 - 15, button.height / 2));
        m_editButton->addChild(m_nameField.get());
    }

    addValue(m_profile.get(), std::to_string(m_player.level), 340);
    addValue(m_profile.get(), Util::formatCoins(m_player.credit), 278);
    addValue(m_profile.get(), Util::formatCoins(m_player.tickets), 215);
}

void PersonalDlg::onEditName(eng::Ref*) {
    if (!m_nameField) return;
    m_nameField->attachWithIME();
    // The field is emptied for typing while m_player.name keeps the old name, which comes back on
    // closing if the entry does not fit.
    m_nameField->setString("");
}

// The result true refuses the piece and false lets it in. A length of zero or less is taken as an
// empty piece.
bool PersonalDlg::onTextFieldInsertText(eng::TextInput* field, const char* text, int length) {
    const std::string piece(text ? text : "", length > 0 ? static_cast<size_t>(length) : 0);
    eng::log("input : %s", piece.c_str());
    if (piece == "\n") return false;  // the field closes the keyboard
    if (!isPlainName(piece)) {
        // A single stray character is refused here; a longer piece fails the check on closing.
        return piece.size() == 1;
    }
    // Counts what the field would hold afterwards: 5 characters and a piece of 3 are refused if 8
    // is more than kMaxName.
    return field->getString().size() + piece.size() > kMaxName;
}

// Has three outcomes. A fitting, changed name is sent and kept; a fitting but unchanged one causes
// no request; one that does not fit is replaced by the old name.
bool PersonalDlg::onTextFieldDetachWithIME(eng::TextInput* field) {
    const std::string typed = field->getString();
    const bool fits = typed.size() >= kMinName && typed.size() <= kMaxName && isPlainName(typed);
    if (!typed.empty() && typed != m_player.name && fits) {
        eng::log("tmp : %s", typed.c_str());
        Singleton<ProfileAPI>::getInstance()->updateName(typed);
        // Kept at once, without waiting for the server, so closing the keyboard again with the
        // same text sends nothing.
        m_player.name = typed;
    }
    if (!fits) {
        eng::log("tmp is : %s", typed.c_str());
        field->setString(m_player.name);
    }
    return false;
}

void PersonalDlg::onNameUpdate(eng::Ref*) {
    // The text comes from DataCenter, not from the object posted with the notification.
    if (m_nameField) m_nameField->setString(dataCenter()->name);
}

void PersonalDlg::onUploadAvatar(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    // The platform side reports back to this dialog through the onPickImage methods, which is why
    // onExit and the destructor withdraw it.
    PlatformAPI::openGallary(this);
}

void PersonalDlg::onPickImageFail(int code) {
    eng::log("onPickImageFail! code is : %d", code);
}

void PersonalDlg::onPickImageSuccess(std::string path) {
    eng::log("onPickImageSuccess! file name is : %s", path.c_str());
    DataCenter* dc = dataCenter();
    // Checked before retain(): this way out has no request and so no callback that would release
    // the dialog.
    if (dc->avatarUploadServer.empty()) {
        eng::log("there is no avatarUploadServer!");
        return;
    }
    const std::string url = ServerAddress(dc->avatarUploadServer).text("/token/").segment(dc->token).str();
    eng::log("file %s", path.c_str());
    // The token is part of the real address but is masked here, so it does not end up in the log.
    eng::log("upload avatar to %s/token/***", dc->avatarUploadServer.c_str());
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(HttpRequest::kTypeUpload);
    request->setUrl(url);
    // The upload's field name carries the player id: "42" gives "file_42".
    request->setUploadFile("file_" + m_player.playerId, path);
    request->setResponseCallback(this, &PersonalDlg::onHttpRequestCompleted);
    // Released when the answer (or the client's failure) has come.
    retain();
    HttpClient::getInstance()->send(request);
}

// Every way out releases exactly once, matching the retain() in onPickImageSuccess. The release
// comes last because it may destroy the dialog.
void PersonalDlg::onHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    // Called before the status is looked at, so the platform side learns that the upload has ended
    // whether or not it worked.
    PlatformAPI::uploadAvatrFinish();
    // A missing response becomes -1 and leaves through the branch below, so past it `response` is
    // not null.
    const int status = response ? response->getResponseCode() : -1;
    if (status != 200) {
        eng::log("responseCode err : %d", status);
        eng::log("err message : %s", response ? response->getErrorBuffer().c_str() : "");
        release();
        return;
    }
    const std::string body = response->getResponseString();
    eng::log("%s", body.c_str());
    Json::Value answer;
    // The order matters: "status" is read only after the body has parsed and proved to be an
    // object.
    if (!ServerJson::parse(body, answer) || !answer.isObject() ||
        ServerJson::getString(answer, "status") != "ok") {
        eng::log("status not ok!");
        release();
        return;
    }
    // The player's cached picture goes, so the view fetches the new one. The id names a file only
    // when it is one plain segment.
    if (SafePath::isPlainSegment(m_player.playerId)) {
        const std::string cached = Util::getAvatarImage(m_player.playerId);
        if (!cached.empty()) {
            // The same path is the texture's key and the file's name. Both copies must go, or the
            // old picture could be found again in memory or on disk.
            eng::TextureCache::getInstance()->removeTextureForKey(cached);
            PlatformAPI::removeFileAtPath(cached.c_str());
        }
    } else {
        eng::log("PersonalDlg: the player id is not a plain file name; no cached picture to delete");
    }
    const std::string avatar = ServerJson::getString(answer, "avatar");
    dataCenter()->avatar = avatar;
    m_player.avatar = avatar;
    // Must come after the cached copies are deleted, and uses the same id they were stored under.
    m_avatar->setAvatarUrl(m_player.playerId, avatar);
    release();
}

void PersonalDlg::closeAction(eng::Ref*) {
    SoundManager::getInstance()->playClick();
    dismiss();
}

void PersonalDlg::onEnter() {
    NoticeDialog::onEnter();
    // Registered on entering, not on creation, so only a dialog on stage hears of name changes.
    eng::Notifier::getInstance()->addObserver(this, &PersonalDlg::onNameUpdate, kUpdateName);
}

void PersonalDlg::dialogWillDisappear() {
    // Stops listening as soon as closing begins. onExit does the same again for a dialog taken off
    // the stage without being dismissed.
    stopObserving();
    NoticeDialog::dialogWillDisappear();
}

void PersonalDlg::onExit() {
    // A gallery still open may answer later; after this call it no longer has this dialog to
    // report to.
    PlatformAPI::forgetPickImageObserver(this);
    stopObserving();
    NoticeDialog::onExit();
}

void PersonalDlg::stopObserving() {
    // Removes by observer, not by notification name, so a newly added observer needs no change
    // here. It can run several times for one dialog, often with nothing left to remove.
    eng::Notifier::getInstance()->removeAllObservers(this);
}
