// The guide: what each kind shows and where, a darker dimmer, and its button running the callback once.
#include "DialogFixture.h"
#include "dialog/GuideDialog.h"

using namespace dialog_test;

namespace {

using GuideDialogTest = DialogTest;

// Takes each guide kind through its whole life: create, entrance, layout checks, tap and exit. The
// onContent flag picks the layout check, since the slots picture sits directly on the content
// layer while the collection picture sits on a strip added to the dialog itself. Each pass waits
// for the exit, so the next search cannot find the old dialog.
TEST_F(GuideDialogTest, EachGuideShowsItsPictureAndItsButtonClosesIt) {
    struct Case {
        GuideType type;
        const char* buttonArt;
        eng::Vec2 buttonAt;
        const char* picture;
        eng::Vec2 pictureAt;
        bool onContent;
    };
    const Case cases[] = {
        {GuideTypeSlots, "icon_slots_aladdin.png", eng::Vec2(195, 430), "ui/slots_guide.png",
         eng::Vec2(580, 320), true},
        {GuideTypeCollection, "ui/collection_btn.png", eng::Vec2(1008, 40), "ui/collect_guide.png",
         eng::Vec2(750, 170), false},
    };
    for (const Case& c : cases) {
        m_calls.clear();
        GuideDialog* d = GuideDialog::create(c.type, note<GuideDialog>("guided"));
        d->show();
        m_h.frames(18);
        EXPECT_EQ(d->getDimmer()->getOpacity(), 200);
        ZQButton* b = button(c.buttonArt);
        ASSERT_NE(b, nullptr) << c.buttonArt;
        EXPECT_EQ(b->getPosition(), c.buttonAt);
        eng::Node* picture = m_h.findByResource(c.picture);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPosition(), c.pictureAt);
        EXPECT_EQ(picture->getParent() == d->getContentLayer(), c.onContent);
        if (!c.onContent) {
            eng::Node* strip = picture->getParent();
            EXPECT_EQ(strip->getParent(), d);
            EXPECT_EQ(strip->getContentSize(), eng::Size(1136, 117));
            // The strip's middle, 568 of 1136, must land at world x 480, so the strip is centred
            // there and not aligned to its left edge.
            EXPECT_EQ(strip->convertToWorldSpace(eng::Vec2(568, 0)), eng::Vec2(480, 0));
        } else {
            EXPECT_FLOAT_EQ(b->getScale(), 0.8f);
        }
        m_h.tap(b);
        // The dialog is already leaving at this second tap; the single entry in m_calls shows that
        // it is ignored.
        m_h.tap(b);
        m_h.frames(18);
        EXPECT_EQ(m_calls, std::vector<std::string>{"guided after exit began"});
        EXPECT_EQ(m_h.find<GuideDialog>(), nullptr);
    }
}

}  // namespace
