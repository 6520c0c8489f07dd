// Without their art, the tournament's pictures take the sizes of the host's art-size list, and what
// the panel, the notices and the strip place on them lands on them: each text whole, each button,
// table and picture at its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CoreHarness.h"
#include "Harness.h"
#include "art/ArtManifest.h"
#include "art/Sprite.h"
#include "match/MatchLayer.h"
#include "match/PromptBox.h"
#include "match/TourOverDialog.h"
#include "match/TourStartDialog.h"
#include "scene/Scene.h"
#include "text/TextLabel.h"
#include "ui/TableView.h"
#include "util/Util.h"
#include "widgets/AvatarView.h"
#include "widgets/ColorTTFLabel.h"

namespace {

// Four pictures are built one at a time from sample data and measured in world coordinates against
// the box of their background. The size list has to be loaded before the first one is built,
// because the backgrounds take their sizes from it. For each case the picture is found by its
// resource name, its children are sorted into texts and places, and then texts must lie wholly
// inside the box while places need just their position there. Each picture is removed before the
// next is made.
eng::Rect worldBox(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    // Two opposite corners are converted and then put in order with min and abs, so a node that is
    // mirrored or turned upside down still gives a box with a positive size.
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The margin of 0.01 absorbs rounding in the conversions, and a text that touches the edge counts
// as inside.
bool inside(const eng::Rect& outer, const eng::Rect& inner) {
    return inner.minX() >= outer.minX() - 0.01f && inner.maxX() <= outer.maxX() + 0.01f &&
           inner.minY() >= outer.minY() - 0.01f && inner.maxY() <= outer.maxY() + 0.01f;
}

// What a picture holds: texts (whole), and the places of buttons, tables, avatars and text rows.
void placed(eng::Node* node, std::vector<eng::Node*>& texts, std::vector<eng::Node*>& places) {
    if (!node) return;
    for (eng::Node* child : node->getChildren()) {
        if (dynamic_cast<ZQButton*>(child) || dynamic_cast<eng::TableView*>(child) ||
            dynamic_cast<AvatarView*>(child) || dynamic_cast<ColorTTFLabel*>(child)) {
            // The search does not go below such a node, so a button's own label is not held to the
            // whole-text rule. A plain text or any other node is searched further down.
            places.push_back(child);
            continue;
        }
        if (dynamic_cast<eng::TextLabel*>(child)) texts.push_back(child);
        placed(child, texts, places);
    }
}

TEST(TournamentArtSizes, ThePicturesTakeTheirListedSizesAndHoldWhatIsPlacedOnThem) {
    // The harnesses are declared before the scene, so they are destroyed after it.
    testing_support::CoreHarness state;
    testing_support::Harness h;
    eng::ArtManifest& sizes = eng::ArtManifest::getInstance();
    ASSERT_TRUE(sizes.loadFromFile(std::string(QH_FIXTURES_DIR) + "/../../res/art_sizes.json"));
    eng::RefPtr<eng::Scene> scene(eng::Scene::create());
    h.run(scene.get());

    // The lambdas below hold these samples by reference, which works because they run inside this
    // test. The whole-text check covers just these strings; a longer name or amount could still
    // run over the edge.
    GameInfo info;
    info.gameId = 7;
    info.hasTournament = true;
    info.tournament.jackPot = 50000000;
    info.tournament.endTime = 3 * 86400 + 3600;  // the longest text: days and hours
    info.tournament.decodedAt = Util::getCurrentTime();
    LastRank result;
    result.startTime = "DEC 27";
    result.endTime = "DEC 31";
    result.prize = 50000000;
    WinInfoNotification win;
    win.playerName = "Lucky Player";
    win.winning = 1234567890;

    struct Case {
        const char* what;
        const char* picture;
        std::function<eng::Node*()> make;  // added to the scene; the node holding the picture's children
        std::vector<std::string> outside;  // pictures of buttons that stand out by design
    };
    // Nothing is built while the list is filled; each picture comes into being when its make() is
    // called in the loop.
    const std::vector<Case> cases = {
        {"start notice",
         "tournament_begin_dlg_bg.png",
         [&] {
             TourStartDialog* notice = TourStartDialog::create(info);
             // show() brings the notice into view by itself, whereas the panel and the strip
             // further down are added to the scene by hand.
             notice->show();
             return static_cast<eng::Node*>(notice);
         },
         {}},
        {"result",
         TourOverDialog::kResultImage,
         [&] {
             TourOverDialog* dialog = TourOverDialog::create(result);
             dialog->show();
             return static_cast<eng::Node*>(dialog);
         },
         {}},
        {"leaderboard panel",
         "tournament_cover.png",
         [&] {
             MatchLayer* panel = MatchLayer::create(7);
             panel->setPosition(eng::Vec2(480, 320));
             scene->addChild(panel);
             return static_cast<eng::Node*>(panel);
         },
         {"show_btn.png", "hide_btn.png", ""}},
        {"win strip",
         PromptBox::kPicture,
         [&] {
             PromptBox* strip = PromptBox::create(7);
             strip->setPosition(eng::Vec2(480, 640));
             scene->addChild(strip);
             strip->showMessage(win);
             // Actions that showMessage() has started on the strip are stopped, so the frames run
             // before measuring do not move it away from the place set above.
             strip->stopAllActions();
             return static_cast<eng::Node*>(strip);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A picture without an entry in the list has no size to compare with, so the test ends
        // here.
        ASSERT_TRUE(sizes.has(c.picture)) << c.picture;
        eng::Node* made = c.make();
        ASSERT_NE(made, nullptr);
        // Half a second passes before measuring, so the checks see the picture after its first
        // frames and not at the moment of creation.
        h.frames(30);
        // The search covers the whole scene and not just the returned node. If nothing is found,
        // the cast of null gives null and the tree is printed.
        auto* picture = dynamic_cast<eng::Sprite*>(h.findByResource(c.picture, scene.get()));
        ASSERT_NE(picture, nullptr) << h.sceneTree();
        EXPECT_EQ(picture->getContentSize(), sizes.sizeFor(c.picture));
        const eng::Rect box = worldBox(picture);
        std::vector<eng::Node*> texts, places;
        placed(picture, texts, places);
        // Without this check a picture with no children to test would pass, because both loops
        // below would have nothing to do.
        EXPECT_FALSE(texts.empty() && places.empty());
        for (eng::Node* text : texts) {
            EXPECT_TRUE(inside(box, worldBox(text))) << text->describe();
        }
        for (eng::Node* node : places) {
            auto* button = dynamic_cast<ZQButton*>(node);
            // A button is recognised by the picture of its first child, which is then compared
            // with the names allowed to stand outside.
            const eng::Node* art =
                button && !button->getChildren().empty() ? button->getChildren().front() : nullptr;
            const auto* sprite = dynamic_cast<const eng::Sprite*>(art);
            const std::string name = sprite ? sprite->getResourceName() : std::string();
            if (button && std::find(c.outside.begin(), c.outside.end(), name) != c.outside.end()) continue;
            // A position is given in the parent's coordinates, so the parent converts it. Just
            // this one point is tested, so a button or table may reach over the edge.
            const eng::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
            EXPECT_TRUE(box.containsPoint(at)) << node->describe() << " at (" << at.x << ", " << at.y << ")";
        }
        // The old picture has to leave the scene first, or the next search by name and the next
        // measurement would run with it still in place.
        made->removeFromParentAndCleanup(true);
        h.frames(1);
    }
}

}  // namespace
