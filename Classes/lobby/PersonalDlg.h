#pragma once
// A player's profile: avatar, name, level, coins and tickets. For the local guest player the name
// can be edited (letters and digits, 3 to 12 of them, sent to the server at once) and a picture
// picked on the device becomes the new avatar through an upload. Name and avatar failures are only
// logged.
//
// The picture picker keeps one listener; the dialog takes itself out of that slot when it leaves
// the stage, so a picture picked after it closed reaches nothing. An upload under way keeps the
// dialog alive until its answer has come.
#include <string>

#include "base/Create.h"
#include "base/Ref.h"
#include "dialog/NoticeDialog.h"
#include "platform/PickImageObserver.h"
#include "ui/TextInput.h"
#include "util/PlayerInfo.h"
#include "widgets/AvatarView.h"
#include "widgets/ZQButton.h"

class HttpClient;
class HttpResponse;

class PersonalDlg : public NoticeDialog, public PickImageObserver, public eng::TextInputDelegate {
public:
    static constexpr size_t kMinName = 3;
    static constexpr size_t kMaxName = 12;

    [[nodiscard]] static PersonalDlg* create();
    ~PersonalDlg() override;

    // Shows this record (copied) and builds its part of the dialog.
    void setPlayerData(PlayerInfo& info);
    bool isMe() const;

    void onUploadAvatar(eng::Ref* sender);
    void onEditName(eng::Ref* sender);
    void closeAction(eng::Ref* sender);
    void onNameUpdate(eng::Ref* object);

    bool onTextFieldInsertText(eng::TextInput* field, const char* text, int length) override;
    bool onTextFieldDetachWithIME(eng::TextInput* field) override;

    void onPickImageFail(int code) override;
    void onPickImageSuccess(std::string path) override;
    void onHttpRequestCompleted(HttpClient* client, HttpResponse* response);

    void onEnter() override;
    void onExit() override;
    void dialogWillDisappear() override;

    eng::TextInput* getNameField() const { return m_nameField.get(); }
    ZQButton* getEditButton() const { return m_editButton.get(); }
    AvatarView* getAvatarView() const { return m_avatar.get(); }

    // Letters A-Z, a-z and digits only (an empty text counts).
    static bool isPlainName(const std::string& text);

private:
    friend class eng::Creation;
    PersonalDlg() = default;
    [[nodiscard]] bool initDialog();
    void onProfile();
    void stopObserving();

    eng::RefPtr<eng::TextInput> m_nameField;  // a child of the profile part
    eng::RefPtr<ZQButton> m_editButton;       // a child of the profile part
    eng::RefPtr<AvatarView> m_avatar;         // a child
    eng::RefPtr<ZQButton> m_uploadButton;     // a child
    eng::RefPtr<eng::Node> m_profile;         // what a record builds, rebuilt for the next one
    bool m_hasRecord = false;
    PlayerInfo m_player;  // its name is the last accepted name
};
