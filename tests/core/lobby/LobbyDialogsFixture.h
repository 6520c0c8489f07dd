#pragma once
// What the tests of the lobby's own dialogs share: the lobby-request fixture (a loopback lobby
// server, a logged-in player, the harness on the manual clock), a plain scene running, the desktop
// Java side with its calls forgotten, and finders for buttons and the sounds played.
#include <functional>
#include <string>
#include <vector>

#include "../lobby_api/LobbyTestSupport.h"
#include "Jvm.h"
#include "scene/Scene.h"
#include "services/Audio.h"
#include "services/Notifier.h"
#include "widgets/ZQButton.h"

namespace lobby_dialogs_test {

using lobby_api_test::LobbyFixture;
using testing_support::JvmEnvironment;
using testing_support::jvm::DesktopU;
using testnet::Request;
using testnet::Response;

class LobbyDialogTest : public LobbyFixture {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        DesktopU::reset();
        loggedIn();
        h.run(eng::Scene::create());
        eng::Audio::getInstance()->clearCalls();
    }
    void TearDown() override {
        server.release();
        EXPECT_TRUE(h.settle());
        eng::Notifier::getInstance()->reset();
    }

    // The button made from this picture or atlas frame, or null.
    ZQButton* button(const std::string& image) {
        eng::Node* art = h.findByResource(image);
        return art ? dynamic_cast<ZQButton*>(art->getParent()) : nullptr;
    }
    ZQButton* tagged(int tag) {
        return static_cast<ZQButton*>(h.findNode(
            [tag](eng::Node* n) { return n->getTag() == tag && dynamic_cast<ZQButton*>(n) != nullptr; }));
    }
    // Whether a label shows exactly this text.
    bool shows(const std::string& text) {
        eng::Node* label = h.findByText(text);
        return label != nullptr;
    }

    // The effects played, without ".mp3", oldest first.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const eng::AudioCall& c : h.audioCalls()) {
            if (c.op != "playEffect") continue;
            std::string name = c.file;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0)
                name.resize(name.size() - 4);
            out.push_back(name);
        }
        return out;
    }

    // A wheel purchase whose verification fails twice: each time the notice opens 0.3 s later and is
    // left once through OK and once through feedback; `check` runs after each.
    void failVerificationTwice(const std::function<void()>& check) {
        for (const char* leave : {"ui/dialog/error/ok_btn.png", "ui/dialog/error/feedback_btn.png"}) {
            SCOPED_TRACE(leave);
            DesktopU::native("androidPurchaseVerifyFailed");
            h.frames(17);
            EXPECT_EQ(h.findByResource("ui/dialog/error/dialog_bg.png"), nullptr);
            h.frames(1);
            ASSERT_NE(button(leave), nullptr);
            h.frames(18);
            h.tap(button(leave));
            h.frames(30);
            check();
        }
        EXPECT_EQ(DesktopU::callsOf("feedback").size(), 1u);
    }

    // Counts the posts of one notification from now on.
    struct PostCounter : eng::Ref {
        int count = 0;
    };
    void count(PostCounter& counter, const std::string& name) {
        eng::Notifier::getInstance()->addObserver(
            &counter, "count-" + name, [&counter](eng::Ref*) { ++counter.count; }, name);
    }
};

}  // namespace lobby_dialogs_test
