// Art made by name is never null: missing or unreadable pictures give
// placeholders sized from the manifest (or 100x100), and every request is in
// the resource log.
#include <functional>

#include "ArtTestSupport.h"
#include "art/Animation.h"
#include "art/NineSlice.h"
#include "art/Sprite.h"
#include "art/SpriteBatch.h"
#include "text/BitmapLabel.h"

namespace art_test {
namespace {

using eng::ResourceStatus;

// Every by-name maker, reduced to what the tests compare.
struct Made {
    bool placeholder;
    eng::Size size;
};

// Pairs a resource kind with a way to make that art, so one loop can put the same demands on each
// of them. The kind selects the log records and also names the failing maker in the trace.
struct Maker {
    const char* kind;
    std::function<Made(const std::string&)> make;
};

const Maker kMakers[] = {
    {eng::resource_kind::kSprite,
     [](const std::string& name) {
         eng::Sprite* s = eng::Sprite::create(name);
         return Made{s->isPlaceholder(), s->getContentSize()};
     }},
    {eng::resource_kind::kNineSlice,
     [](const std::string& name) {
         eng::NineSlice* s = eng::NineSlice::create(name);
         return Made{s->isPlaceholder(), s->getContentSize()};
     }},
    {eng::resource_kind::kSpriteBatch,
     [](const std::string& name) {
         eng::SpriteBatch* b = eng::SpriteBatch::create(name);
         // The size is read from the texture, as the batch is a container for sprites and the
         // picture belongs to its texture.
         return Made{b->isPlaceholder(), b->getTexture()->getContentSize()};
     }},
    {eng::resource_kind::kAnimationFrame,
     [](const std::string& name) {
         // A frame is not made directly here: an empty animation is asked to add the file, and the
         // result is read back as frame 0.
         eng::Animation* a = eng::Animation::create();
         a->addSpriteFrameWithFileName(name);
         return Made{a->getFrame(0)->isPlaceholder(), a->getFrame(0)->getOriginalSize()};
     }},
};

TEST_F(ArtTest, MissingArtGivesALoggedPlaceholderOfTheDefaultOrManifestSize) {
    // Gives a size to a name for which there is no file. The art is still a placeholder, but it
    // takes up the room the real picture would need.
    eng::ArtManifest::getInstance().set("ui/lobby/known.png", eng::Size(320, 48));
    for (const auto& maker : kMakers) {
        SCOPED_TRACE(maker.kind);
        // Cleared for each maker, so that exactly two records are expected below and they stand in
        // the order of the requests.
        eng::ResourceLog::getInstance().clear();

        Made unknown = maker.make("ui/lobby/missing.png");
        EXPECT_TRUE(unknown.placeholder);
        EXPECT_EQ(unknown.size, eng::Size(100, 100));

        Made known = maker.make("ui/lobby/known.png");
        EXPECT_TRUE(known.placeholder);
        EXPECT_EQ(known.size, eng::Size(320, 48));

        // Art with a manifest size is recorded as missing too, because the manifest supplies a
        // size and not a picture.
        auto missing = eng::ResourceLog::getInstance().withStatus(ResourceStatus::Missing, maker.kind);
        ASSERT_EQ(missing.size(), 2u);
        EXPECT_EQ(missing[0].name, "ui/lobby/missing.png");
        EXPECT_EQ(missing[0].path, "ui/lobby/missing.png");  // unresolved names come back unchanged
        EXPECT_EQ(missing[1].name, "ui/lobby/known.png");
    }
    EXPECT_TRUE(h.log().contains("\"ui/lobby/missing.png\" is missing"));
}

TEST_F(ArtTest, UnreadablePicturesArePlaceholdersRecordedUndecodable) {
    // Neither this file nor the two made from it below is in the manifest, so a fallback has to be
    // 100x100 and cannot be mistaken for the real 37x21.
    std::string real = dir.file("real.png");
    ASSERT_TRUE(fx::writePng(real, 37, 21));
    std::string truncated = dir.file("truncated.png");
    ASSERT_TRUE(fx::writeTruncatedCopy(real, truncated));
    // The name ends in .png but the content is text, so only decoding can find out that it is no
    // picture.
    std::string text = dir.file("notes.png");
    ASSERT_TRUE(fx::writeTextFile(text, "{ \"not\": \"a picture\" }"));

    for (const auto& maker : kMakers) {
        SCOPED_TRACE(maker.kind);
        eng::ResourceLog::getInstance().clear();
        for (const std::string& bad : {truncated, text}) {
            Made made = maker.make(bad);
            EXPECT_TRUE(made.placeholder) << bad;
            EXPECT_EQ(made.size, eng::Size(100, 100));
            // The file exists, so the record must say undecodable and not missing.
            EXPECT_EQ(recordOf(bad), std::string(maker.kind) + " undecodable");
        }
        // The good file comes after the two bad ones in the same pass, which shows that a failure
        // does not affect the next request.
        Made good = maker.make(real);
        EXPECT_FALSE(good.placeholder);
        EXPECT_EQ(good.size, eng::Size(37, 21));
        EXPECT_EQ(recordOf(real), std::string(maker.kind) + " found");
    }
    // Only the real picture reached the cache; placeholders never do.
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), 1u);
    EXPECT_EQ(eng::TextureCache::getInstance()->textureForKey(truncated), nullptr);
}

TEST_F(ArtTest, ManifestLoadsFromAFileAndSkipsBadEntries) {
    std::string manifest = dir.file("art_sizes.json");
    // An entry counts only if it is a list of two numbers that are not negative. Of these five,
    // the first two pass, and the others are skipped without stopping the load.
    ASSERT_TRUE(fx::writeTextFile(manifest, R"({
        "ui/dialog/exit_btn.png": [64, 66],
        "win_1.png": [200.5, 180],
        "bad_shape.png": [1, 2, 3],
        "bad_type.png": "wide",
        "negative.png": [-5, 10]
    })"));
    eng::ArtManifest& sizes = eng::ArtManifest::getInstance();
    ASSERT_TRUE(sizes.loadFromFile(manifest));
    EXPECT_EQ(sizes.size(), 2u);
    // No such picture exists on disk, so the sprite's size can only come from the manifest. The
    // skipped bad_shape.png falls back to 100x100 in the same way.
    EXPECT_EQ(eng::Sprite::create("ui/dialog/exit_btn.png")->getContentSize(), eng::Size(64, 66));
    // Sizes are kept as fractions and not rounded.
    EXPECT_EQ(eng::Sprite::create("win_1.png")->getContentSize(), eng::Size(200.5f, 180));
    EXPECT_EQ(eng::Sprite::create("bad_shape.png")->getContentSize(), eng::Size(100, 100));
    EXPECT_TRUE(h.log().contains("\"negative.png\" is not [width, height]"));

    // A file that is not a JSON object adds nothing and keeps what was there.
    std::string broken = dir.file("broken.json");
    // This is valid JSON, but its top level is a list and not an object.
    ASSERT_TRUE(fx::writeTextFile(broken, "[64, 66]"));
    EXPECT_FALSE(sizes.loadFromFile(broken));
    EXPECT_FALSE(sizes.loadFromFile(dir.file("absent.json")));
    EXPECT_EQ(sizes.size(), 2u);

    // The manifest written by the fixture writer reads back.
    std::string written = dir.file("written.json");
    ASSERT_TRUE(fx::writeManifest(written, {{"a.png", {12, 34}}, {"b.png", {5.5f, 6}}}));
    // Loading keeps what was there, so the table is emptied first and the size read below comes
    // from the written file.
    sizes.clear();
    ASSERT_TRUE(sizes.loadFromFile(written));
    EXPECT_EQ(sizes.sizeFor("b.png"), eng::Size(5.5f, 6));
}

TEST_F(ArtTest, AnEmptyNineSliceHasNoSizeAndThePreferredSizeDrivesTheContentSize) {
    // Asking for no picture is not a failure: the node is empty, is not a placeholder and leaves
    // no record in the log.
    eng::NineSlice* none = eng::NineSlice::create();
    EXPECT_EQ(none->getContentSize(), eng::Size(0, 0));
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(none->isPlaceholder());
    EXPECT_EQ(eng::ResourceLog::getInstance().size(), 0u);

    std::string real = dir.file("button.png");
    ASSERT_TRUE(fx::writePng(real, 40, 30));
    // The empty first rectangle means the whole picture. The second one gives the cap insets,
    // which resizing must leave unchanged.
    eng::NineSlice* slice = eng::NineSlice::create(real, eng::Rect(), eng::Rect(10, 10, 20, 10));
    EXPECT_EQ(slice->getOriginalSize(), eng::Size(40, 30));
    EXPECT_EQ(slice->getPreferredSize(), eng::Size(40, 30));
    // Preferred and content size are one value with two setters: setting either is seen through
    // the other. The original size stays at the picture's 40x30.
    slice->setPreferredSize(eng::Size(200, 50));
    EXPECT_EQ(slice->getContentSize(), eng::Size(200, 50));
    slice->setContentSize(eng::Size(120, 60));
    EXPECT_EQ(slice->getPreferredSize(), eng::Size(120, 60));
    EXPECT_EQ(slice->getOriginalSize(), eng::Size(40, 30));
    EXPECT_EQ(slice->getCapInsets(), eng::Rect(10, 10, 20, 10));

    // A part of the picture.
    eng::NineSlice* part = eng::NineSlice::create(real, eng::Rect(0, 0, 16, 8));
    // With a part given, the size is that of the part, 16x8, and not that of the 40x30 file.
    EXPECT_EQ(part->getContentSize(), eng::Size(16, 8));

    // Tinting a copy leaves the original alone and is not passed to children.
    eng::NineSlice* grey = eng::NineSlice::create(real);
    // The child is added before the tint, so the tint would reach it if colour or opacity were
    // passed down.
    eng::Sprite* child = eng::Sprite::create();
    grey->addChild(child);
    grey->setColor(eng::Color3B(127, 127, 127));
    grey->setOpacity(100);
    EXPECT_EQ(grey->getColor(), eng::Color3B(127, 127, 127));
    // Both nodes were made from the same file, so the colour must belong to the node and not to
    // the shared picture.
    EXPECT_EQ(slice->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(child->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(ArtTest, SpriteBatchTakesOnlySprites) {
    eng::SpriteBatch* batch = eng::SpriteBatch::create("ui/reels/symbols.png");
    EXPECT_TRUE(batch->isPlaceholder());
    EXPECT_EQ(batch->getResourceName(), "ui/reels/symbols.png");
    // The 2 is the z order and the 7 is the tag by which the child is looked up below.
    batch->addChild(eng::Sprite::create("ui/reels/one.png"), 2, 7);
    // A plain node is turned down with a log line and is not added, so the count stays at 1.
    batch->addChild(eng::Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_NE(batch->getChildByTag(7), nullptr);
    EXPECT_TRUE(h.log().contains("children must be sprites"));
}

// A sprite told the space its picture must fill (a reel cell) gives that size to every placeholder
// it shows, whichever way the picture came, over the manifest's size; real pictures and real atlas
// frames keep their own sizes, and an empty sprite stays empty.
TEST_F(ArtTest, APlaceholderTakesTheSizeItMustFillAndRealArtKeepsItsOwn) {
    // Differs from the default 100x100, the manifest's 320x48 and both real pictures, so each size
    // below has just one possible source.
    const eng::Size cell(169, 154);
    eng::ArtManifest::getInstance().set("listed.png", eng::Size(320, 48));
    std::string real = dir.file("real.png");
    ASSERT_TRUE(fx::writePng(real, 37, 21));
    std::string plist = dir.file("reels.plist");
    ASSERT_TRUE(fx::writePlistAtlas(plist, {{"framed.png", 0, 0, 64, 32, false, 0, 0, 0, 0}}));
    ASSERT_TRUE(eng::FrameCache::getInstance()->addSpriteFramesWithFile(plist));

    // The sprite already shows a placeholder of the default size when it is told the cell, so the
    // next check covers the picture on show and not just later ones.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("missing.png");
    ASSERT_EQ(sprite->getContentSize(), eng::Size(100, 100));
    sprite->setPlaceholderSize(cell);
    EXPECT_EQ(sprite->getContentSize(), cell);  // the picture shown now

    struct Case {
        const char* how;
        // These return void because a failing ASSERT leaves the function with a plain return. It
        // ends only the lambda, and the checks in the loop still run.
        std::function<void()> show;
        bool placeholder;
        eng::Size size;
    };
    const Case cases[] = {
        {"a missing frame", [&] { sprite->setSpriteFrame("other_missing.png"); }, true, cell},
        {"a frame the manifest lists", [&] { sprite->setSpriteFrame("listed.png"); }, true, cell},
        {"a missing file", [&] { ASSERT_TRUE(sprite->initWithFile("gone.png")); }, true, cell},
        {"a real picture", [&] { ASSERT_TRUE(sprite->initWithFile(real)); }, false, eng::Size(37, 21)},
        {"a real frame", [&] { sprite->setSpriteFrame("framed.png"); }, false, eng::Size(64, 32)},
        {"a missing frame again", [&] { ASSERT_TRUE(sprite->initWithSpriteFrameName("x.png")); }, true, cell},
        {"nothing", [&] { ASSERT_TRUE(sprite->initWithTexture(nullptr, eng::Rect(), false)); }, false,
         eng::Size()},
    };
    // The cases share one sprite and depend on their order: placeholders and real art take turns,
    // which shows that the cell size is remembered while real art is on show and used again
    // afterwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.show();
        EXPECT_EQ(sprite->isPlaceholder(), c.placeholder);
        EXPECT_EQ(sprite->getContentSize(), c.size);
        if (c.placeholder) {
            // The texture rectangle has to grow with the placeholder, so that the picture covers
            // the whole cell.
            EXPECT_EQ(sprite->getTextureRect(), eng::Rect(0, 0, cell.width, cell.height));
        }
    }

    // 0x0 gives placeholders back the manifest's size, or the default.
    sprite->setPlaceholderSize(eng::Size());
    // The name is the same one that took the cell size in the cases above. Now it gets 320x48, so
    // the manifest counts again once the set size is gone.
    sprite->setSpriteFrame("listed.png");
    EXPECT_EQ(sprite->getContentSize(), eng::Size(320, 48));
    sprite->setSpriteFrame("missing.png");
    EXPECT_EQ(sprite->getContentSize(), eng::Size(100, 100));
}

}  // namespace
}  // namespace art_test
