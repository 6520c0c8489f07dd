// The profile dialog: who may edit the name, the typing rules and what reaches the lobby server, the
// accepted name coming back, and the avatar upload from a picked picture to the new picture fetched
// (with and without an upload server, and a picture picked after the dialog closed).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArtFixtures.h"
#include "Files.h"
#include "LobbyDialogsFixture.h"
#include "lobby/PersonalDlg.h"
#include "platform/PlatformAPI.h"
#include "util/PlayerInfo.h"

using namespace lobby_dialogs_test;

namespace {

constexpr const char* kNamePath = "/user/updateName/token/T0k3n/name/";

class PersonalDlgTest : public LobbyDialogTest {
protected:
    void SetUp() override {
        LobbyDialogTest::SetUp();
        dc()->token = "T0k3n";
        dc()->name = "Alice";
        // The trailing slash matters: the tests build the cached file's path by plain joining, as
        // in m_folder + "123456.avatar".
        m_folder = h.writableDir() + "avatars/";
        std::filesystem::create_directories(m_folder);
        // The dialog learns the folder from this platform answer, so it has to be in place before
        // a test opens the dialog.
        DesktopU::setAnswer("getAvatarPath", m_folder);
    }

    // The local player as the dialog receives it. A test that needs someone else changes the id on
    // its own copy.
    PlayerInfo me() const {
        PlayerInfo p;
        p.playerId = "123456";
        p.name = "Alice";
        p.level = 12;
        p.credit = 1234567;
        p.tickets = 8901;
        return p;
    }
    PersonalDlg* open(PlayerInfo info) {
        PersonalDlg* d = PersonalDlg::create();
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        // The data goes in before show(), and the 30 frames after it give the dialog half a second
        // to open before anything is tapped.
        d->setPlayerData(info);
        d->show();
        h.frames(30);
        return d;
    }
    std::vector<std::string> namesSent() {
        std::vector<std::string> out;
        for (const Request& r : server.requests()) {
            // rfind with position 0 can match only at the very start, so this is a starts-with
            // test. A path ending in "/name/Bob2" yields "Bob2", and requests for anything else
            // are skipped.
            if (r.path.rfind(kNamePath, 0) == 0) out.push_back(r.path.substr(std::string(kNamePath).size()));
        }
        return out;
    }
    // Opens the keyboard on the name and types the pieces one by one, then closes it.
    void typeName(PersonalDlg* d, const std::vector<std::string>& pieces) {
        h.tap(d->getEditButton());
        ASSERT_TRUE(h.keyboardOpen());
        // Each piece is typed as one input, and the dialog judges it as a whole: a lone " " is
        // dropped while "Bo b" gets in. The keyboard stays open afterwards unless a piece is "\n",
        // so the tests close it themselves.
        for (const std::string& p : pieces) h.type(p);
    }

    std::string m_folder;
};

TEST_F(PersonalDlgTest, OnlyTheLocalGuestGetsTheEditButton) {
    struct Case {
        const char* what;
        const char* playerId;
        bool facebook;
        bool editable;
    };
    // Editing needs both conditions: the local player's id and no Facebook login. The second and
    // third rows each break just one of them.
    const Case cases[] = {{"the local guest", "123456", false, true},
                          {"another player", "777", false, false},
                          {"the local Facebook player", "123456", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dc()->setFacebookUser(c.facebook);
        PlayerInfo info = me();
        info.playerId = c.playerId;
        PersonalDlg* d = open(info);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->isMe(), std::string(c.playerId) == "123456");
        EXPECT_EQ(d->getEditButton()->isVisible(), c.editable);
        // An editable name field sits inside the edit button; otherwise it hangs elsewhere in the
        // dialog, so hiding the button does not hide the name.
        EXPECT_EQ(d->getNameField()->getParent() == d->getEditButton(), c.editable);
        EXPECT_EQ(d->getNameField()->getString(), "Alice");
        EXPECT_TRUE(shows("12"));
        EXPECT_TRUE(shows("1,234,567"));
        EXPECT_TRUE(shows("8,901"));
        // Each round closes its dialog, so the text lookups of the next round cannot be met by the
        // previous one.
        d->dismiss();
        h.frames(30);
    }
}

TEST_F(PersonalDlgTest, TypingKeepsToLettersAndDigitsAndOnlyANewFittingNameIsSent) {
    // Only "Bob2" gets an answer from this test. The twelve-letter name sent first has no handler
    // here, yet the dialog still falls back to it in the later steps.
    server.on("GET", std::string(kNamePath) + "Bob2", [](const Request&) {
        // The server may store the name in its own form; the dialog shows what it answers.
        return Response::json(R"({"status": "ok", "name": "Bobby2"})");
    });
    PersonalDlg* d = open(me());
    ASSERT_NE(d, nullptr);

    // Twelve letters fit, a thirteenth and a lone space do not.
    typeName(d, {"abcdefghijkl", "m", " ", "x"});
    // Typing starts from an empty field, not from "Alice". The first piece fills all 12 places, so
    // "m" and "x" find no room and the field ends as it was after that piece.
    EXPECT_EQ(d->getNameField()->getString(), "abcdefghijkl");
    h.closeKeyboard();
    h.settle();
    EXPECT_EQ(namesSent(), std::vector<std::string>{"abcdefghijkl"});
    // Clearing here lets the empty check further down, and the wait for one request after it,
    // count only what is typed from now on.
    server.clearRequests();

    // Too short: back to the last accepted name, nothing sent; the same name again: nothing sent.
    typeName(d, {"ab"});
    h.closeKeyboard();
    EXPECT_EQ(d->getNameField()->getString(), "abcdefghijkl");
    typeName(d, {"abcdefghijkl", "\n"});
    // The "\n" piece closed the keyboard by itself, which runs the same check on the name as
    // closeKeyboard().
    EXPECT_FALSE(h.keyboardOpen());
    // A longer piece with other characters is let in, and fails the check on closing.
    typeName(d, {"Bo b"});
    EXPECT_EQ(d->getNameField()->getString(), "Bo b");
    h.closeKeyboard();
    EXPECT_EQ(d->getNameField()->getString(), "abcdefghijkl");
    h.settle();
    EXPECT_TRUE(namesSent().empty());

    typeName(d, {"Bob2", "\n"});
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(namesSent(), std::vector<std::string>{"Bob2"});
    EXPECT_EQ(dc()->name, "Bobby2");
    // The typed "Bob2" gives way to the server's "Bobby2" in both the field and the player data.
    EXPECT_EQ(d->getNameField()->getString(), "Bobby2");
}

TEST_F(PersonalDlgTest, APickedPictureIsUploadedAndTheNewAvatarFetchedInPlaceOfTheCachedOne) {
    const std::string picked = h.writableDir() + "picked.png";
    ASSERT_TRUE(testing_support::art::writePng(picked, 30, 30));
    const std::string fresh = h.writableDir() + "fresh.png";
    // The new picture differs in size from the picked one (64 against 30), so their bytes differ
    // and the final comparison shows which of them was cached.
    ASSERT_TRUE(testing_support::art::writePng(fresh, 64, 64));
    const std::string freshBytes = testing_support::readFile(fresh);
    server.serveBytes("/avatars/new.png", freshBytes);
    const std::string newAvatar = server.url("/avatars/new.png");
    // The dialog adds "/token/" and the token to the upload server's address, which is why the
    // route is longer than the value set later.
    server.on("POST", "/avatars/upload/token/T0k3n", [newAvatar](const Request&) {
        return Response::json(R"({"status": "ok", "avatar": ")" + newAvatar + "\"}");
    });
    const std::string cached = m_folder + "123456.avatar";
    // The temporary stream closes at the end of this statement, so the old file is fully written
    // before the dialog opens.
    std::ofstream(cached) << "old picture";

    PersonalDlg* d = open(me());
    ASSERT_NE(d, nullptr);
    h.tap(button("ui/dialog/user_info/upload_btn.png"));
    EXPECT_EQ(DesktopU::callsOf("showUploadAvatar").size(), 1u);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/click"});

    // Without an upload server the picture is ignored.
    DesktopU::native("uploadAvatar", picked, std::nullopt, 1);
    h.settle();
    EXPECT_TRUE(h.log().contains("there is no avatarUploadServer!"));
    EXPECT_EQ(server.requestCount(), 0u);

    // A failed pick is only logged.
    h.tap(button("ui/dialog/user_info/upload_btn.png"));
    DesktopU::native("uploadAvatar", std::string(), std::nullopt, 0);
    EXPECT_TRUE(h.log().contains("onPickImageFail! code is : 0"));

    // Set only now, because the first pick above had to meet an empty setting. The dialog reads it
    // when a picture arrives, not when it opens.
    dc()->avatarUploadServer = server.url("/avatars/upload");
    h.tap(button("ui/dialog/user_info/upload_btn.png"));
    DesktopU::native("uploadAvatar", picked, std::nullopt, 1);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    // The waits alternate for a reason: the GET's address is inside the POST's answer, so that
    // answer must be handled on this side before a second request can exist.
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::seconds(10)));
    ASSERT_TRUE(h.settle());

    const std::vector<Request> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/avatars/upload/token/T0k3n");
    // The form part is named "file_" plus the player id.
    const testnet::UploadedFile* part = seen[0].file("file_123456");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->content, testing_support::readFile(picked));
    // The cached file is deleted through the platform call, not directly, and just that one file
    // is named.
    EXPECT_EQ(DesktopU::callsOf("deleteFile"), std::vector<std::string>{"deleteFile(" + cached + ")"});
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].path, "/avatars/new.png");
    EXPECT_EQ(dc()->avatar, newAvatar);
    EXPECT_EQ(testing_support::readFile(cached), freshBytes) << "the new picture replaced the old one";
    EXPECT_FALSE(h.log().contains("T0k3n")) << "the token stays out of the log";
}

TEST_F(PersonalDlgTest, ARefusedUploadChangesNothingAndAPictureAfterTheDialogClosedReachesNothing) {
    const std::string picked = h.writableDir() + "picked.png";
    ASSERT_TRUE(testing_support::art::writePng(picked, 30, 30));
    dc()->avatarUploadServer = server.url("/avatars/upload");
    // A known old value, so that an avatar changed by the refused upload would show.
    dc()->avatar = "https://example.invalid/old.png";
    server.on("POST", "/avatars/upload/token/T0k3n",
              [](const Request&) { return Response::json(R"({"status": "error"})"); });

    PersonalDlg* d = open(me());
    ASSERT_NE(d, nullptr);
    h.tap(button("ui/dialog/user_info/upload_btn.png"));
    DesktopU::native("uploadAvatar", picked, std::nullopt, 1);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(h.log().contains("status not ok!"));
    EXPECT_EQ(dc()->avatar, "https://example.invalid/old.png");
    EXPECT_TRUE(DesktopU::callsOf("deleteFile").empty());

    // The picker is opened, then the dialog goes before the picture comes.
    h.tap(button("ui/dialog/user_info/upload_btn.png"));
    d->dismiss();
    h.frames(30);
    ASSERT_EQ(h.find<PersonalDlg>(), nullptr);
    // The first pick left its own lines in the log. Without the clearing they could fail the check
    // that the late picture is not handled.
    h.log().clear();
    DesktopU::native("uploadAvatar", picked, std::nullopt, 1);
    h.settle();
    EXPECT_FALSE(h.log().contains("onPickImageSuccess"));
    // The one request is the refused upload from before; the late picture added none.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(PersonalDlgTest, APlayerIdThatIsNotOnePlainSegmentNamesNoCachedFile) {
    const std::string picked = h.writableDir() + "picked.png";
    ASSERT_TRUE(testing_support::art::writePng(picked, 30, 30));
    // The id is set here and in the dialog's data, so the two still match. Joined to the folder it
    // would give "avatars/../outside.avatar", a path that leaves the avatar folder.
    dc()->playerId = "../outside";
    dc()->avatarUploadServer = server.url("/avatars/upload");
    server.on("POST", "/avatars/upload/token/T0k3n",
              [](const Request&) { return Response::json(R"({"status": "ok", "avatar": ""})"); });
    PlayerInfo info = me();
    info.playerId = "../outside";
    PersonalDlg* d = open(info);
    ASSERT_NE(d, nullptr);
    h.tap(button("ui/dialog/user_info/upload_btn.png"));
    DesktopU::native("uploadAvatar", picked, std::nullopt, 1);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(DesktopU::callsOf("deleteFile").empty());
    EXPECT_TRUE(h.log().contains("not a plain file name"));
    // Only the use as a file name is refused. The upload still goes out, with the id unchanged in
    // the part's name.
    EXPECT_NE(server.requests()[0].file("file_../outside"), nullptr);
}

}  // namespace
