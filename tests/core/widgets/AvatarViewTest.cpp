// The avatar view against the loopback server and the desktop Java side's avatar folder: the first
// download fills the cache and tells the other views, a cached address sends nothing, failures keep
// the default picture and try again, ids that are not plain file names write nothing, and a failed
// write keeps the old file.
#include <filesystem>
#include <string>
#include <vector>

#include "ArtFixtures.h"
#include "Files.h"
#include "Jvm.h"
#include "LoopbackServer.h"
#include "WidgetsFixture.h"
#include "base/Value.h"
#include "platform/PlatformAPI.h"
#include "services/Notifier.h"
#include "services/SettingsStore.h"
#include "widgets/AvatarView.h"

using namespace widgets_test;
using testing_support::JvmEnvironment;
using testing_support::jvm::DesktopU;
using testnet::LoopbackServer;
using testnet::Request;
using testnet::Response;

namespace {

// Notes the ids posted with "AVATAR_UPDATE".
struct UpdateTarget : eng::Ref {};

// Each test gets its own server with one 40x20 picture, an empty avatar folder that the Java side
// reports as its own, and a list of the ids posted with "AVATAR_UPDATE". Downloads run on their
// own time, so a test calls settle before it checks their results.
class AvatarViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "the Java VM did not start";
        ASSERT_TRUE(m_server.running());
        m_folder = m_h.writableDir() + "avatars/";
        std::filesystem::create_directories(m_folder);
        PlatformAPI::resetForTest();
        DesktopU::reset();
        // Set after both resets, so that neither can undo it.
        DesktopU::setAnswer("getAvatarPath", m_folder);
        const std::string png = m_h.writableDir() + "face.png";
        ASSERT_TRUE(testing_support::art::writePng(png, 40, 20));
        m_png = testing_support::readFile(png);
        m_server.serveBytes("/avatars/p1.png", m_png);
        eng::Notifier::getInstance()->addObserver(
            &m_updates, "avatar-test",
            [this](eng::Ref* object) {
                // A missing object and one that is not a text both give null here, and are noted
                // as "<no id>" rather than lost.
                auto* id = dynamic_cast<eng::String*>(object);
                m_posted.push_back(id ? id->value() : "<no id>");
            },
            "AVATAR_UPDATE");
    }
    void TearDown() override {
        // The observer captures this fixture, so it goes first. The server is then stopped and the
        // open downloads are left to end before the platform state is reset under them.
        eng::Notifier::getInstance()->removeAllObservers(&m_updates);
        m_server.stop();
        EXPECT_TRUE(m_h.settle(10.0));
        PlatformAPI::resetForTest();
    }

    AvatarView* view() {
        AvatarView* v = AvatarView::create(eng::Size(80, 80));
        // The scene keeps the view alive, so the returned pointer is good until the view is
        // removed from it.
        scene()->addChild(v);
        return v;
    }
    // A failed ASSERT here leaves only this helper, not the test that called it, so the checks
    // after it still run.
    void settle() { ASSERT_TRUE(m_h.settle(10.0)) << "the download did not end"; }

    LoopbackServer m_server;
    std::string m_folder;
    std::string m_png;
    UpdateTarget m_updates;
    std::vector<std::string> m_posted;
};

TEST_F(AvatarViewTest, TheFirstDownloadFillsTheCacheAndTellsTheOtherViews) {
    const std::string url = m_server.url("/avatars/p1.png");
    AvatarView* waiting = view();
    // With no address nothing is requested, but the view remembers its id. That is how the notice
    // sent after the other view's download reaches it.
    waiting->setAvatarUrl("p1", "");  // the same player, shown without an address
    AvatarView* first = view();
    first->setAvatarUrl("p1", url);
    EXPECT_TRUE(m_h.log().contains("avatar = " + url));
    EXPECT_EQ(first->getResourceName(), AvatarView::kDefaultPicture);
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.8f) << "the default picture (100x100 placeholder) fills 80x80";
    settle();
    ASSERT_EQ(m_server.requestCount("/avatars/p1.png"), 1u);

    const std::string file = m_folder + "p1.avatar";
    EXPECT_EQ(testing_support::readFile(file), m_png);
    // The bytes go to a ".part" file first, so a finished download must leave none behind.
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    // The settings map the address to the saved file. This entry is what lets a later view skip
    // the download, so it has to reach the disk and not just memory.
    EXPECT_EQ(m_h.flushedSettings()->getStringForKey(url, ""), file) << "flushed";
    EXPECT_EQ(m_posted, std::vector<std::string>{"p1"});
    EXPECT_EQ(first->getResourceName(), file);
    EXPECT_FALSE(first->isPlaceholder());
    // The picture is stretched to fill the view, each axis on its own: 80/40 gives 2 across and
    // 80/20 gives 4 down.
    EXPECT_FLOAT_EQ(first->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 4.0f);
    EXPECT_EQ(waiting->getResourceName(), file) << "the other view of p1 reloads";
    EXPECT_TRUE(m_h.log().contains("AvatarView::getImageFinish"));

    // The address is known now: a new view sends nothing.
    AvatarView* later = view();
    later->setAvatarUrl("p1", url);
    // Checked before settle: a known address shows its file within the call, with no download in
    // between.
    EXPECT_EQ(later->getResourceName(), file);
    EXPECT_FALSE(later->isDownloading());
    settle();
    EXPECT_EQ(m_server.requestCount("/avatars/p1.png"), 1u);

    // An empty address shows the default picture only.
    later->setAvatarUrl("p2", "");
    EXPECT_EQ(later->getResourceName(), AvatarView::kDefaultPicture);

    // A picture the scripts fetched: only the view of that id reloads, and only for a text id.
    ASSERT_TRUE(testing_support::art::writePng(m_folder + "p2.avatar", 10, 10));
    eng::Notifier* notifier = eng::Notifier::getInstance();
    // Three notices that must not reload the view of p2: another player's id, a number instead of
    // a text, and no object at all. The file already exists, so only the notice keeps the default
    // picture in place.
    notifier->postNotification("AVATAR_DOWNLOADED", eng::String::create("p3"));
    notifier->postNotification("AVATAR_DOWNLOADED", eng::Integer::create(2));
    notifier->postNotification("AVATAR_DOWNLOADED");
    EXPECT_EQ(later->getResourceName(), AvatarView::kDefaultPicture);
    notifier->postNotification("AVATAR_DOWNLOADED", eng::String::create("p2"));
    EXPECT_EQ(later->getResourceName(), m_folder + "p2.avatar");
    // The new picture is 10x10, so filling 80x80 takes a scale of 8.
    EXPECT_FLOAT_EQ(later->getScaleX(), 8.0f);
    EXPECT_EQ(first->getResourceName(), file) << "the view of p1 is left alone";
}

TEST_F(AvatarViewTest, AFailedDownloadKeepsTheDefaultAndIsTriedAgain) {
    m_server.on("GET", "/avatars/gone.png", [](const Request&) { return Response::text("missing", 404); });
    // This server is started only to get an address and then stopped, so connecting to it fails.
    // The two cases thus cover an answer of 404 and no answer at all.
    LoopbackServer closed;
    const std::string refused = closed.url("/avatars/p3.png");
    closed.stop();
    struct Case {
        const char* id;
        std::string url;
    };
    const Case cases[] = {{"p2", m_server.url("/avatars/gone.png")}, {"p3", refused}};
    for (const Case& c : cases) {
        AvatarView* v = view();
        // A failure stores nothing under the address, so the second call finds no cached file and
        // asks again. The log is not cleared between attempts, which is why its count has to equal
        // the attempt number.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            v->setAvatarUrl(c.id, c.url);
            settle();
            EXPECT_EQ(v->getResourceName(), AvatarView::kDefaultPicture) << c.url;
            EXPECT_FALSE(std::filesystem::exists(m_folder + c.id + ".avatar")) << c.url;
            EXPECT_EQ(m_h.settings().getStringForKey(c.url, ""), "") << c.url;
            EXPECT_EQ(m_h.log().count("avatar = " + c.url), static_cast<size_t>(attempt)) << "tried again";
        }
    }
    EXPECT_EQ(m_server.requestCount("/avatars/gone.png"), 2u);
    EXPECT_TRUE(m_posted.empty());
}

TEST_F(AvatarViewTest, IdsThatAreNotPlainFileNamesSendAndWriteNothing) {
    const std::string url = m_server.url("/avatars/p1.png");
    // The address is a good one, so only the id can stop the download. If it were used, "../x"
    // would write x.avatar one folder above the avatars and "a/b" would need a folder named a;
    // both places are checked below.
    for (const char* id : {"../x", "a/b"}) {
        AvatarView* v = view();
        v->setAvatarUrl(id, url);
        settle();
        EXPECT_EQ(v->getResourceName(), AvatarView::kDefaultPicture) << id;
        EXPECT_FALSE(v->isDownloading()) << id;
        EXPECT_TRUE(m_h.log().contains(std::string("no picture for avatar id \"") + id + "\"")) << id;
        // Saving checks the id for itself, so a caller that skips the view is refused too, with an
        // empty path as the answer.
        EXPECT_EQ(AvatarView::saveAvatarData(id, "bytes"), "") << id;
    }
    EXPECT_EQ(m_server.requestCount("/avatars/p1.png"), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_h.writableDir() + "x.avatar"));
    EXPECT_FALSE(std::filesystem::exists(m_folder + "a"));
    EXPECT_EQ(m_h.settings().getStringForKey(url, ""), "");
}

TEST_F(AvatarViewTest, AFailedWriteKeepsTheOldFileAndStoresNoAddress) {
    const std::string file = m_folder + "p1.avatar";
    testing_support::writeFile(file, "old picture");
    // Nothing can be written where the temporary file goes.
    std::filesystem::create_directories(file + ".part/in-the-way");
    AvatarView* v = view();
    const std::string url = m_server.url("/avatars/p1.png");
    v->setAvatarUrl("p1", url);
    settle();
    EXPECT_EQ(testing_support::readFile(file), "old picture");
    // Storing the address would make later views treat the old file as this download and never ask
    // again.
    EXPECT_EQ(m_h.flushedSettings()->getStringForKey(url, ""), "");
    EXPECT_EQ(v->getResourceName(), AvatarView::kDefaultPicture);
    EXPECT_TRUE(m_posted.empty());

    // A view freed while its download is out hears nothing of it.
    std::filesystem::remove_all(file + ".part");
    testnet::Mode hold;
    // The server receives the request but keeps its answer back until release, which leaves time
    // to free the view in between.
    hold.hold = true;
    m_server.setMode("/avatars/p1.png", hold);
    AvatarView* gone = view();
    gone->setAvatarUrl("p1", url);
    // Two in all: the download that failed to write counts as the first. Waiting for the second
    // makes sure the request is really out before the view goes.
    ASSERT_TRUE(m_server.waitForRequests(2, std::chrono::seconds(10)));
    gone->removeFromParent();
    m_h.frames(1);  // the view is freed with the frame's pool
    m_server.release();
    settle();
    EXPECT_EQ(testing_support::readFile(file), "old picture") << "nobody was there to save the answer";
}

}  // namespace
