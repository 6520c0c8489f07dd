// A machine's pay table over the machine, pressed with real touches: the arrows leaf from the first
// page to the last and back, each press clicking and a press on a disabled arrow doing nothing;
// the pictures and places are the machine record's; show() rebuilds rather than stacks; the back
// button empties it and the next show() starts on the first page; and a touch on the page does not
// reach the reel area under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../slots_scene/SceneFixture.h"
#include "classic_slots/africa/AfricaSlotsScene.h"
#include "widgets/ZQButton.h"

using namespace slots_scene_test;

namespace {

// Africa's record as far as its pay table goes: the theme word, and the template's pages and places,
// which are the record's defaults.
SlotsTheme africaTheme() {
    SlotsTheme t;
    t.gameId = 7;
    t.word = "africa";
    return t;
}

// A machine of two pages with every place moved, to show that none is the layer's own.
SlotsTheme twoPageTheme() {
    SlotsTheme t;
    t.gameId = 5;
    t.word = "lagoon";
    t.paytable.pages = 2;
    t.paytable.pageBackground = eng::Vec2(470, 350);
    t.paytable.leftArrow = eng::Vec2(260, 150);
    t.paytable.rightArrow = eng::Vec2(700, 150);
    t.paytable.back = eng::Vec2(470, 140);
    t.paytable.page = eng::Vec2(470, 410);
    t.paytable.frame = eng::Vec2(480, 372);
    return t;
}

// A machine whose pay table has no frame picture over its pages.
SlotsTheme framelessTheme() {
    SlotsTheme t = twoPageTheme();
    t.word = "quarry";
    t.paytable.hasFrame = false;
    return t;
}

class ThemedPaytableLayerTest : public SceneTest {
protected:
    // The pay table over the open test machine, as a machine scene holds it: over its board layers.
    ThemedPaytableLayer* payTableOver(const SlotsTheme& theme) {
        art(theme.word);
        open();
        AfricaPaytableLayer* layer = AfricaPaytableLayer::create(theme);
        EXPECT_NE(layer, nullptr);
        if (layer) m_machine->addChild(layer);
        return layer;
    }
    // The pay table's art of that machine at sizes of its own (the page background larger than the
    // default placeholder, so the touch guard is told its size).
    static void art(const std::string& word) {
        eng::ArtManifest& manifest = eng::ArtManifest::getInstance();
        const std::string root = PlatformAPI::getExtpath() + word + "/";
        manifest.set(root + word + "_paytable_bg.png", eng::Size(860, 400));
        manifest.set(root + word + "_paytable_button_arrow.png", eng::Size(90, 80));
        manifest.set(root + word + "_paytable_button_back.png", eng::Size(120, 60));
    }

    // The resource names of the sprites and buttons the layer shows, each with its position.
    struct Shown {
        std::string name;
        eng::Vec2 at;
        int z;
    };
    static std::vector<Shown> shown(ThemedPaytableLayer* layer) {
        std::vector<Shown> out;
        if (layer->getChildren().size() != 1u) return out;
        for (eng::Node* child : layer->getChildren()[0]->getChildren()) {
            if (!child) continue;
            std::string name;
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) name = sprite->getResourceName();
            if (auto* button = dynamic_cast<ZQButton*>(child)) {
                eng::NineSlice* picture = button->getBackgroundSpriteForState(eng::ControlState::Normal);
                name = picture && !picture->getResourceName().empty() ? "button " + picture->getResourceName()
                                                                      : "button";
            }
            out.push_back({name, child->getPosition(), child->getZOrder()});
        }
        return out;
    }

    int clicks() const { return played("sound/click.mp3"); }
};

TEST_F(ThemedPaytableLayerTest, ShowsTheRecordsPicturesInTheRecordsPlacesOverTheMachine) {
    struct Case {
        SlotsTheme theme;
        std::vector<Shown> expected;  // names under the theme's folder, in drawing order
    };
    const SlotsTheme::Paytable a = africaTheme().paytable;
    const SlotsTheme::Paytable l = twoPageTheme().paytable;
    const Case cases[] = {
        {africaTheme(),
         {{"bg.png", {480, 320}, 0},
          {"africa_paytable_bg.png", a.pageBackground, 0},
          {"button", a.pageBackground, 0},
          {"button africa_paytable_button_arrow.png", a.leftArrow, 0},
          {"button africa_paytable_button_arrow.png", a.rightArrow, 0},
          {"button africa_paytable_button_back.png", a.back, 0},
          {"africa_paytable_0.png", a.page, 0},
          {"frame.png", a.frame, 3}}},
        {twoPageTheme(),
         {{"bg.png", {480, 320}, 0},
          {"lagoon_paytable_bg.png", l.pageBackground, 0},
          {"button", l.pageBackground, 0},
          {"button lagoon_paytable_button_arrow.png", l.leftArrow, 0},
          {"button lagoon_paytable_button_arrow.png", l.rightArrow, 0},
          {"button lagoon_paytable_button_back.png", l.back, 0},
          {"lagoon_paytable_0.png", l.page, 0},
          {"frame.png", l.frame, 3}}},
        {framelessTheme(),
         {{"bg.png", {480, 320}, 0},
          {"quarry_paytable_bg.png", l.pageBackground, 0},
          {"button", l.pageBackground, 0},
          {"button quarry_paytable_button_arrow.png", l.leftArrow, 0},
          {"button quarry_paytable_button_arrow.png", l.rightArrow, 0},
          {"button quarry_paytable_button_back.png", l.back, 0},
          {"quarry_paytable_0.png", l.page, 0}}},
    };
    // Africa's are the classic template's places.
    EXPECT_EQ(a.pages, 5);
    struct Place {
        eng::Vec2 record;
        eng::Vec2 expected;
    };
    for (const Place& p : {Place{a.pageBackground, {480, 358}}, Place{a.leftArrow, {280, 165}},
                           Place{a.rightArrow, {680, 165}}, Place{a.back, {480, 165}},
                           Place{a.page, {480, 404}}, Place{a.frame, {480, 362}}}) {
        EXPECT_EQ(p.record, p.expected);
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme.word);
        ThemedPaytableLayer* layer = payTableOver(c.theme);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->getChildren().empty()) << "made empty";
        layer->show();
        ASSERT_EQ(layer->getChildren().size(), 1u);
        eng::Node* holder = layer->getChildren()[0];
        EXPECT_EQ(holder->getContentSize(), eng::Size(960, 640));
        EXPECT_EQ(holder->getPosition(), eng::Vec2(480, 320));
        EXPECT_EQ(holder->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

        const std::string art = PlatformAPI::getExtpath() + c.theme.word + "/";
        const std::vector<Shown> seen = shown(layer);
        ASSERT_EQ(seen.size(), c.expected.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            const Shown& want = c.expected[i];
            std::string name = want.name;
            const size_t file = name.rfind(' ') == std::string::npos ? 0 : name.rfind(' ') + 1;
            if (name != "button") name.insert(file, art);
            EXPECT_EQ(seen[i].name, name) << i;
            EXPECT_EQ(seen[i].at, want.at) << name;
            EXPECT_EQ(seen[i].z, want.z) << name;
        }
        EXPECT_EQ(layer->getRightButton()->getScaleX(), -1.0f) << "the arrow picture, mirrored";
        // The touch guard covers the page background.
        const auto guards = h.findAll<ZQButton>(holder);
        ASSERT_FALSE(guards.empty());
        EXPECT_EQ(guards[0]->getPreferredSize(), eng::Size(860, 400));
        EXPECT_EQ(h.findByResource(art + c.theme.word + "_paytable_0.png", m_machine.get()),
                  layer->getPageSprite());
    }
}

TEST_F(ThemedPaytableLayerTest, ArrowsLeafToTheLastPageAndBackAndADisabledArrowDoesNothing) {
    for (const SlotsTheme& theme : {africaTheme(), twoPageTheme()}) {
        SCOPED_TRACE(theme.word);
        ThemedPaytableLayer* layer = payTableOver(theme);
        ASSERT_NE(layer, nullptr);
        layer->show();
        const int last = theme.paytable.pages - 1;
        const std::string art = PlatformAPI::getExtpath() + theme.word + "/" + theme.word + "_paytable_";
        auto page = [&] { return layer->getPageSprite()->getResourceName(); };
        const eng::Vec2 pageAt = layer->getPageSprite()->getPosition();
        ASSERT_EQ(page(), art + "0.png");
        EXPECT_FALSE(layer->getLeftButton()->isEnabled());
        EXPECT_TRUE(layer->getRightButton()->isEnabled());

        // The left arrow on the first page: no page change, no click.
        h.tap(layer->getLeftButton());
        EXPECT_EQ(clicks(), 0);
        EXPECT_EQ(layer->getPageIndex(), 0);

        for (int press = 1; press <= last; ++press) {
            SCOPED_TRACE("right " + std::to_string(press));
            h.tap(layer->getRightButton());
            EXPECT_EQ(clicks(), press);
            EXPECT_EQ(layer->getPageIndex(), press);
            EXPECT_EQ(page(), art + std::to_string(press) + ".png");
            EXPECT_EQ(layer->getPageSprite()->getPosition(), pageAt) << "the page keeps its place";
            EXPECT_TRUE(layer->getLeftButton()->isEnabled()) << "the first right opens the left arrow";
            EXPECT_EQ(layer->getRightButton()->isEnabled(), press < last);
        }
        // On the last page the right arrow takes no press.
        h.tap(layer->getRightButton());
        EXPECT_EQ(clicks(), last);
        EXPECT_EQ(layer->getPageIndex(), last);

        for (int press = 1; press <= last; ++press) {
            SCOPED_TRACE("left " + std::to_string(press));
            h.tap(layer->getLeftButton());
            EXPECT_EQ(clicks(), last + press);
            EXPECT_EQ(layer->getPageIndex(), last - press);
            EXPECT_EQ(page(), art + std::to_string(last - press) + ".png");
            EXPECT_TRUE(layer->getRightButton()->isEnabled()) << "every left opens the right arrow";
            EXPECT_EQ(layer->getLeftButton()->isEnabled(), press < last);
        }
        h.tap(layer->getLeftButton());
        EXPECT_EQ(clicks(), 2 * last);
        EXPECT_EQ(layer->getPageIndex(), 0);
        EXPECT_EQ(count("onSpin"), 0) << "no press reached the machine";
    }
}

TEST_F(ThemedPaytableLayerTest, ShowRebuildsOnTheFirstPageAndBackOrDismissEmptiesTheLayer) {
    ThemedPaytableLayer* layer = payTableOver(africaTheme());
    ASSERT_NE(layer, nullptr);
    const std::string first = PlatformAPI::getExtpath() + "africa/africa_paytable_0.png";
    auto pages = [&] {
        int n = 0;
        for (eng::Sprite* s : h.findAll<eng::Sprite>(layer))
            n += s->getResourceName().find("africa_paytable_") != std::string::npos &&
                 s->getResourceName().find("_paytable_b") == std::string::npos;
        return n;
    };

    layer->dismiss();  // an empty layer stays empty
    EXPECT_TRUE(layer->getChildren().empty());

    layer->show();
    h.tap(layer->getRightButton());
    h.tap(layer->getRightButton());
    ASSERT_EQ(layer->getPageIndex(), 2);
    layer->show();  // shown again while it shows
    EXPECT_EQ(layer->getChildren().size(), 1u) << "one holder";
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_EQ(layer->getPageSprite()->getResourceName(), first);
    EXPECT_FALSE(layer->getLeftButton()->isEnabled());
    EXPECT_TRUE(layer->getRightButton()->isEnabled());

    // The back button clicks and empties it; the next show() starts again on the first page.
    h.tap(layer->getRightButton());
    const int before = clicks();
    h.tap(layer->getBackButton());
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_FALSE(layer->isShown());
    EXPECT_EQ(layer->getLeftButton(), nullptr);
    EXPECT_EQ(pages(), 0);
    layer->show();
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_EQ(layer->getPageSprite()->getResourceName(), first);

    // What a machine's next spin does: nothing of the pages is left, and nothing is kept alive.
    eng::RefPtr<eng::Sprite> page(layer->getPageSprite());
    layer->dismiss();
    h.frames(1);  // the frame's release pool lets go of what show() made
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_EQ(page->referenceCount(), 1u) << "only the test holds the old page";
}

TEST_F(ThemedPaytableLayerTest, TouchesOnThePageDoNotReachTheReelAreaUnderIt) {
    ThemedPaytableLayer* layer = payTableOver(africaTheme());
    ASSERT_NE(layer, nullptr);
    layer->show();
    // The page background's middle, a corner of it and the disabled left arrow over it all lie on
    // the machine's reel area, which spins the machine when tapped.
    const std::vector<eng::Vec2> points = {eng::Vec2(480, 358), eng::Vec2(120, 500),
                                           testing_support::Harness::centreOf(layer->getLeftButton())};
    for (const eng::Vec2& at : points) {
        h.touchDown(at);
        h.frames(6);
        h.touchUp(at);
        h.frames(1);
    }
    EXPECT_EQ(count("onSpin"), 0);
    EXPECT_EQ(dc()->getCoin(), 1000000);

    // Emptied, the layer takes no touch: the same tap reaches the reel area and spins.
    h.tap(layer->getBackButton());
    h.touchDown(points[0]);
    h.frames(6);
    h.touchUp(points[0]);
    EXPECT_EQ(count("onSpin"), 1);
    EXPECT_EQ(dc()->getCoin(), 1000000 - 25 * 40);
    ASSERT_TRUE(h.settle(10.0));
    h.frames(200);
}

}  // namespace
