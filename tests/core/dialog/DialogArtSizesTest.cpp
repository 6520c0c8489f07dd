// Without their art, the notice dialogs lay out on backgrounds of the sizes the host's art-size list
// gives them: each background is a placeholder of its listed size, and every text and button placed
// on a dialog lands on its background.
#include <functional>
#include <string>

#include "DialogFixture.h"
#include "art/Sprite.h"
#include "classic_slots/double_up/ContinueDoubleDialog.h"
#include "dialog/ConfirmDialog.h"
#include "dialog/ConnectionErrorDialog.h"
#include "dialog/EarnFreeDialog.h"
#include "dialog/GameExitDialog.h"
#include "dialog/LoginFacebookErrorDialog.h"
#include "dialog/MaintenanceDialog.h"
#include "dialog/RateDialog.h"
#include "dialog/UpgradeDialog.h"
#include "lobby/SettingsDialog.h"

using namespace dialog_test;

namespace {

using DialogArtSizesTest = DialogTest;

// A node's box in window coordinates.
eng::Rect worldBox(const eng::Node* node) {
    // Two opposite corners are carried into window space, and the minimum and the absolute
    // difference turn them into a box. This keeps the width and height positive even if a parent
    // mirrors the node and swaps the corners.
    const eng::Size& size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(size.width, size.height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Where a node stands (its anchor), in window coordinates.
eng::Vec2 worldPosition(const eng::Node* node) {
    // A node's position is given in its parent's space, so the parent does the conversion. The
    // node must have a parent; those gathered by placed() do, as they are found as children.
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// The texts and buttons under a node, without the buttons' own titles.
void placed(eng::Node* node, std::vector<eng::Node*>& out) {
    // Walks the tree depth first and appends to out without clearing it. A button is taken whole
    // and its subtree skipped, while other nodes, labels included, are searched further, so texts
    // nested inside plain containers are found too.
    for (eng::Node* child : node->getChildren()) {
        if (dynamic_cast<ZQButton*>(child)) {
            out.push_back(child);
            continue;
        }
        if (dynamic_cast<eng::TextLabel*>(child)) out.push_back(child);
        placed(child, out);
    }
}

TEST_F(DialogArtSizesTest, EachBackgroundTakesItsListedSizeAndHoldsWhatIsPlacedOnIt) {
    // The fixture's SetUp has already entered sizes for two backgrounds by hand. Clearing them
    // first makes the sizes checked below come from the loaded list alone.
    eng::ArtManifest& sizes = eng::ArtManifest::getInstance();
    sizes.clear();
    ASSERT_TRUE(sizes.loadFromFile(std::string(QH_PROJECT_RES_DIR) + "/art_sizes.json"));
    dc()->frees.clear();
    EarnFreeInfo offerWall;
    offerWall.needShowOfferWall = true;
    offerWall.freeID = "TAPJOY";
    dc()->frees = {offerWall, offerWall};

    // A case holds a function rather than a finished dialog, so each dialog is built inside the
    // loop, after the sizes are loaded and after the previous dialog has been removed.
    struct Case {
        const char* dialog;
        const char* background;
        std::function<Dialog*()> make;
    };
    const Case cases[] = {
        {"confirm, one button", NoticeDialog::kPlainBackground,
         [] { return ConfirmDialog::create("TITLE", "message", "ui/dialog/error/ok_btn.png", nullptr); }},
        {"confirm, two buttons", NoticeDialog::kPlainBackground,
         [] {
             return ConfirmDialog::create("TITLE", "message", "ui/dialog/rate_game/yes_btn.png",
                                          "ui/dialog/rate_game/later_btn.png", nullptr, nullptr);
         }},
        {"connection error", NoticeDialog::kErrorBackground,
         [] { return ConnectionErrorDialog::create(nullptr); }},
        {"maintenance", NoticeDialog::kErrorBackground, [] { return MaintenanceDialog::create(90); }},
        {"game exit", NoticeDialog::kPlainBackground, [] { return GameExitDialog::create(); }},
        {"upgrade", NoticeDialog::kPlainBackground, [] { return UpgradeDialog::create(nullptr); }},
        {"forced upgrade", NoticeDialog::kPlainBackground, [] { return UpgradeDialog::createForce(); }},
        {"facebook login error", NoticeDialog::kErrorBackground,
         [] { return LoginFacebookErrorDialog::create(nullptr, nullptr); }},
        {"earn free coins", "ui/dialog/earn_free/earn_free.png", [] { return EarnFreeDialog::create(); }},
        {"rate", "ui/dialog/rate_game/rate_game.png", [] { return RateDialog::create(RateDialogNormal); }},
        {"continue double-up", "ui/double/double_continus_bg.png",
         [] { return ContinueDoubleDialog::create(10, nullptr, nullptr); }},
        {"settings", "ui/dialog/option/dlg_bg.png", [] { return SettingsDialog::create(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Checked before the dialog is made, so a background absent from the list is reported by
        // its own name rather than as a layout failure further down. An ASSERT ends the whole
        // test, so later cases do not run after it.
        ASSERT_TRUE(sizes.has(c.background)) << c.background;
        Dialog* dialog = c.make();
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        // The boxes are measured after 18 frames, when the entrance of show() is back at scale 1.
        // Measured earlier, they would be those of a shrunken or enlarged dialog.
        m_h.frames(18);
        auto* background = dynamic_cast<eng::Sprite*>(m_h.findByResource(c.background, dialog));
        ASSERT_NE(background, nullptr) << m_h.sceneTree();
        EXPECT_TRUE(background->isPlaceholder());
        EXPECT_EQ(background->getContentSize(), sizes.sizeFor(c.background));

        const eng::Rect box = worldBox(background);
        std::vector<eng::Node*> nodes;
        placed(dialog->getContentLayer(), nodes);
        // With no nodes gathered the loop below would pass without checking anything, so an empty
        // list has to fail here.
        EXPECT_FALSE(nodes.empty());
        for (eng::Node* node : nodes) {
            const eng::Vec2 at = worldPosition(node);
            // What is tested is the node's anchor point, not its whole box: a long text may reach
            // past the background's edge and still pass.
            EXPECT_TRUE(box.containsPoint(at)) << node->describe() << " at (" << at.x << ", " << at.y << ")";
        }
        // The dialog is taken away directly, without playing its exit, so that the next case
        // starts without it on the scene.
        dialog->removeFromParentAndCleanup(true);
        m_h.frames(1);
    }
}

}  // namespace
