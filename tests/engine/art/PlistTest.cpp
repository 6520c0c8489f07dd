// Atlases are their .plist: frame geometry is parsed from every texture-packer
// format; the atlas picture is only checked for existence; frames asked for
// without their atlas are logged placeholders.
#include <fstream>
#include <iterator>

#include "ArtTestSupport.h"
#include "art/NineSlice.h"
#include "art/Plist.h"
#include "art/Sprite.h"

namespace art_test {
namespace {

using eng::ResourceStatus;

// The last four numbers are the offset and the untrimmed size. A source size of 0, 0 stands for an
// untrimmed frame, which is expected back with its own width and height: symbol_1.png gives 120 x
// 110. Only symbol_3.png is trimmed, from 110 x 90 down to 100 x 80. Several tests below share
// this table and repeat its numbers, so a change here must be carried into them.
const std::vector<fx::AtlasFrame> kReelFrames = {
    // name, x, y, w, h, rotated, offset, source size
    {"symbol_1.png", 2, 2, 120, 110, false, 0, 0, 0, 0},
    {"symbol_2.png", 124, 2, 90, 130, true, 0, 0, 0, 0},
    {"symbol_3.png", 2, 134, 100, 80, false, 3, -2, 110, 90},
};

TEST_F(ArtTest, AFormat2AtlasYieldsItsFramesWithTheirGeometry) {
    std::string plist = dir.file("ui/reels/symbols.plist");
    ASSERT_TRUE(fx::writePlistAtlas(plist, kReelFrames));
    // The contents are plain text that could not be decoded as a picture, so the test would fail
    // if loading an atlas tried to read its pixels. The file still has to exist for the
    // atlas_texture record at the end to say found.
    ASSERT_TRUE(fx::writeTextFile(dir.file("ui/reels/symbols.pvr.ccz"), "CCZ!not decoded here"));

    eng::FrameCache* frames = eng::FrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(plist));
    EXPECT_EQ(frames->getFrameCount(), 3u);

    struct Expected {
        const char* name;
        eng::Rect rect;
        bool rotated;
        eng::Vec2 offset;
        eng::Size original;
    };
    // Written out by hand instead of being computed from kReelFrames, so the filled-in source
    // sizes are checked too. The rotated symbol_2.png keeps 90 x 130 in both its rectangle and its
    // original size: rotation is reported as a flag and does not swap width and height.
    const Expected expected[] = {
        {"symbol_1.png", {2, 2, 120, 110}, false, {0, 0}, {120, 110}},
        {"symbol_2.png", {124, 2, 90, 130}, true, {0, 0}, {90, 130}},
        {"symbol_3.png", {2, 134, 100, 80}, false, {3, -2}, {110, 90}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        eng::SpriteFrame* frame = frames->findSpriteFrame(e.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), e.rect);
        EXPECT_EQ(frame->isRotated(), e.rotated);
        EXPECT_EQ(frame->getOffset(), e.offset);
        EXPECT_EQ(frame->getOriginalSize(), e.original);
        EXPECT_FALSE(frame->isPlaceholder());
        EXPECT_EQ(frame->getTextureName(), dir.file("ui/reels/symbols.pvr.ccz"));

        // A sprite of the frame is sized by the untrimmed size.
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(e.name);
        // For symbol_3.png the two sizes differ: the sprite measures 110 x 90 while its texture
        // rectangle covers only the trimmed 100 x 80. Layout therefore does not shift when an
        // exporter trims empty borders.
        EXPECT_EQ(sprite->getContentSize(), e.original);
        EXPECT_EQ(sprite->getTextureRect(), e.rect);
        EXPECT_EQ(sprite->isTextureRectRotated(), e.rotated);
        EXPECT_FALSE(sprite->isPlaceholder());
        EXPECT_EQ(recordOf(e.name), "sprite_frame found");
    }
    // The compressed atlas is a record in the texture cache, not decoded.
    eng::Texture* atlas =
        eng::TextureCache::getInstance()->textureForKey(dir.file("ui/reels/symbols.pvr.ccz"));
    // The picture is cached under its full path, the same string the frames give as their texture
    // name.
    ASSERT_NE(atlas, nullptr);
    EXPECT_FALSE(atlas->isDecoded());
    EXPECT_FALSE(atlas->isPlaceholder());
    EXPECT_EQ(recordOf(plist), "atlas found");
    EXPECT_EQ(recordOf(dir.file("ui/reels/symbols.pvr.ccz")), "atlas_texture found");
}

TEST_F(ArtTest, AnAtlasWhosePictureIsMissingStillHasRealFrames) {
    std::string plist = dir.file("ui/lobby/slots_icon.plist");
    // The third argument names the picture without a folder, and no such file is written. The load
    // must still succeed, because the frames come from the description alone.
    ASSERT_TRUE(fx::writePlistAtlas(plist, kReelFrames, "slots_icon.pvr.ccz"));
    ASSERT_TRUE(eng::FrameCache::getInstance()->addSpriteFramesWithFile(plist));
    // The texture name in the metadata is taken beside the description.
    EXPECT_EQ(recordOf("slots_icon.pvr.ccz"), "atlas_texture missing");
    // The record is kept under the bare name as the metadata gives it, while its path shows where
    // the picture was looked for: in ui/lobby, next to the .plist.
    EXPECT_EQ(eng::ResourceLog::getInstance().latest("slots_icon.pvr.ccz")->path,
              dir.file("ui/lobby/slots_icon.pvr.ccz"));
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("symbol_3.png");
    EXPECT_EQ(sprite->getContentSize(), eng::Size(110, 90));
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
}

TEST_F(ArtTest, FramesAskedForWithoutTheirAtlasAreLoggedPlaceholders) {
    // The manifest supplies the size of a picture that cannot be found. bonus_wheel.png is listed
    // and gets 400 x 400, while symbol_9.png is not listed and falls back to 100 x 100.
    eng::ArtManifest::getInstance().set("bonus_wheel.png", eng::Size(400, 400));
    eng::FrameCache* frames = eng::FrameCache::getInstance();

    // getSpriteFrame answers a missing name with a placeholder frame, not null, so callers can use
    // the result directly. Keeping that placeholder out of the cache matters for the end of this
    // test: the first frame cached under a name keeps it, and symbol_9.png must still be free when
    // its atlas arrives.
    eng::SpriteFrame* frame = frames->getSpriteFrame("symbol_9.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isPlaceholder());
    EXPECT_EQ(frame->getOriginalSize(), eng::Size(100, 100));
    EXPECT_FALSE(frames->hasSpriteFrame("symbol_9.png"));  // a placeholder is not cached
    EXPECT_EQ(recordOf("symbol_9.png"), "sprite_frame missing");

    eng::Sprite* wheel = eng::Sprite::createWithSpriteFrameName("bonus_wheel.png");
    EXPECT_TRUE(wheel->isPlaceholder());
    EXPECT_EQ(wheel->getContentSize(), eng::Size(400, 400));
    EXPECT_EQ(wheel->getResourceName(), "bonus_wheel.png");

    // A nine-slice logs the miss under its own kind, so the log tells which sort of node asked for
    // the name.
    eng::NineSlice* slice = eng::NineSlice::createWithSpriteFrameName("panel_bg.png");
    EXPECT_TRUE(slice->isPlaceholder());
    EXPECT_EQ(recordOf("panel_bg.png"), "nine_slice missing");
    EXPECT_TRUE(h.log().contains("\"symbol_9.png\" is missing"));

    // Once the atlas is there, the same names are real frames.
    std::string plist = dir.file("reels.plist");
    ASSERT_TRUE(fx::writePlistAtlas(plist, {{"symbol_9.png", 0, 0, 64, 32, false, 0, 0, 0, 0}}));
    ASSERT_TRUE(frames->addSpriteFramesWithFile(plist));
    // The atlas picture was not written, yet the frame counts as real, since the description alone
    // decides that. The record changes from missing to found because recordOf reads the latest
    // outcome for the name.
    EXPECT_FALSE(frames->getSpriteFrame("symbol_9.png")->isPlaceholder());
    EXPECT_EQ(recordOf("symbol_9.png"), "sprite_frame found");
}

TEST_F(ArtTest, MissingOrDamagedDescriptionsAddNothing) {
    // This atlas is only a source of text to cut and is never loaded itself, so the frame count of
    // 0 at the end covers the damaged files alone.
    std::string good = dir.file("good.plist");
    ASSERT_TRUE(fx::writePlistAtlas(good, kReelFrames));
    struct Case {
        const char* name;
        std::string text;
    };
    std::string whole;
    {
        std::ifstream in(good);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The rows fail at different depths: text that stops halfway, a well-formed list without a
    // frames dictionary, a format number that is not supported, and a binary property list, known
    // by its bplist00 start. The length 10 is the 8 characters of that start plus the two bytes
    // after it.
    const Case cases[] = {
        {"cut.plist", whole.substr(0, whole.size() / 2)},
        {"no_frames.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"format_9.plist",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
         "<integer>9</integer></dict></dict></plist>"},
        {"binary.plist", std::string("bplist00\x01\x02", 10)},
    };
    eng::FrameCache* frames = eng::FrameCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(c.name);
        ASSERT_TRUE(fx::writeTextFile(path, c.text));
        EXPECT_FALSE(frames->addSpriteFramesWithFile(path));
        // A file that exists but cannot be used is logged as undecodable, whereas the absent one
        // after the loop is logged as missing.
        EXPECT_EQ(recordOf(path), "atlas undecodable");
        EXPECT_TRUE(h.log().contains(path + " is not a usable atlas"));
    }
    EXPECT_FALSE(frames->addSpriteFramesWithFile(dir.file("absent.plist")));
    EXPECT_EQ(recordOf(dir.file("absent.plist")), "atlas missing");
    EXPECT_EQ(frames->getFrameCount(), 0u);
}

// One frame in each of the other formats, as the exporters write them.
TEST_F(ArtTest, FormatsZeroOneAndThreeAreRead) {
    // frameXml is only the inside of one frame's dictionary; the loop wraps it in the surrounding
    // list and adds the format number.
    struct Case {
        const char* name;
        const char* frameXml;
        int format;
        eng::Rect rect;
        bool rotated;
        eng::Vec2 offset;
        eng::Size original;
    };
    // Each row also carries a quirk to tolerate. In f0 every number has its own key, a coordinate
    // may be written as a real, and an original width of -34 is read as 34. In f3 there are spaces
    // inside the braces, the keys have other names, and an alias is listed. Only f3 has a rotation
    // key; the other two must come out unrotated.
    const Case cases[] = {
        {"f0",
         "<key>x</key><integer>4</integer><key>y</key><real>6.0</real><key>width</key><integer>30</integer>"
         "<key>height</key><integer>20</integer><key>offsetX</key><real>1.5</real><key>offsetY</key>"
         "<real>-1</real><key>originalWidth</key><integer>-34</integer><key>originalHeight</key>"
         "<integer>24</integer>",
         0,
         {4, 6, 30, 20},
         false,
         {1.5f, -1},
         {34, 24}},
        {"f1",
         "<key>frame</key><string>{{10,12},{50,40}}</string><key>offset</key><string>{2,3}</string>"
         "<key>sourceSize</key><string>{54,46}</string>",
         1,
         {10, 12, 50, 40},
         false,
         {2, 3},
         {54, 46}},
        {"f3",
         "<key>textureRect</key><string>{{ 8 , 9 },{ 70 , 60 }}</string><key>spriteOffset</key>"
         "<string>{-1,0}</string><key>spriteSourceSize</key><string>{72,60}</string>"
         "<key>textureRotated</key><true/><key>aliases</key><array><string>f3_alias</string></array>",
         3,
         {8, 9, 70, 60},
         true,
         {-1, 0},
         {72, 60}},
    };
    eng::FrameCache* frames = eng::FrameCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The XML declaration and the comment before the root are part of the test, as the reader
        // has to skip both. Each frame is named after its case, so the three files can share one
        // cache without competing for a name.
        std::string xml =
            std::string("<?xml version=\"1.0\"?><!-- exported --><plist version=\"1.0\"><dict>") +
            "<key>frames</key><dict><key>" + c.name + "</key><dict>" + c.frameXml +
            "</dict></dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(c.format) +
            "</integer></dict></dict></plist>";
        std::string path = dir.file(std::string(c.name) + ".plist");
        ASSERT_TRUE(fx::writeTextFile(path, xml));
        ASSERT_TRUE(frames->addSpriteFramesWithFile(path));
        eng::SpriteFrame* frame = frames->findSpriteFrame(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), c.rect);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffset(), c.offset);
        EXPECT_EQ(frame->getOriginalSize(), c.original);
    }
    // This compares pointers: an alias leads to the very same frame object, not to a copy with
    // equal geometry.
    EXPECT_EQ(frames->findSpriteFrame("f3_alias"), frames->findSpriteFrame("f3"));
}

TEST_F(ArtTest, FramesLeaveWithTheirFileOrWhenUnused) {
    std::string a = dir.file("a.plist");
    std::string b = dir.file("b.plist");
    // Both files name shared.png, but at 10 x 10 here and 99 x 99 in the other, so the size alone
    // shows whose frame was kept. The fields left out of each entry take their defaults.
    ASSERT_TRUE(fx::writePlistAtlas(a, {{"shared.png", 0, 0, 10, 10}, {"only_a.png", 10, 0, 10, 10}}));
    ASSERT_TRUE(fx::writePlistAtlas(b, {{"shared.png", 0, 0, 99, 99}, {"only_b.png", 0, 20, 5, 5}}));
    eng::FrameCache* frames = eng::FrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(a));
    ASSERT_TRUE(frames->addSpriteFramesWithFile(b));
    // The first atlas to name a frame keeps it.
    EXPECT_EQ(frames->findSpriteFrame("shared.png")->getRect().size, eng::Size(10, 10));

    // b.plist lists shared.png too, but the cached frame came from a.plist, so removing b must
    // take only only_b.png with it.
    frames->removeSpriteFramesFromFile(b);
    EXPECT_TRUE(frames->hasSpriteFrame("shared.png"));
    EXPECT_TRUE(frames->hasSpriteFrame("only_a.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("only_b.png"));
    EXPECT_FALSE(frames->isFileLoaded(b));

    // A frame a sprite shows survives the sweep; the rest go.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("only_a.png");
    // The sprite starts out owned by the pool, which h.frames(1) empties. Without this retain the
    // sprite would go there, and only_a.png would have no user left when the sweep runs.
    sprite->retain();
    h.frames(1);  // the pool lets go of the new frames
    frames->removeUnusedSpriteFrames();
    EXPECT_TRUE(frames->hasSpriteFrame("only_a.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("shared.png"));
    EXPECT_EQ(sprite->getContentSize(), eng::Size(10, 10));
    // With every frame of a file gone, the file may be loaded again.
    EXPECT_TRUE(frames->isFileLoaded(a));
    // This gives up the last hold on the sprite, and with it the sprite's hold on only_a.png. The
    // next sweep can then empty the cache, and a.plist stops counting as loaded once its last
    // frame has gone.
    sprite->release();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->getFrameCount(), 0u);
    EXPECT_FALSE(frames->isFileLoaded(a));
    ASSERT_TRUE(frames->addSpriteFramesWithFile(a));
    // Two frames, shared.png and only_a.png, show that the file was really read again and not
    // skipped as already loaded.
    EXPECT_EQ(frames->getFrameCount(), 2u);
}

TEST_F(ArtTest, TheReelsSwapFramesOnOneSprite) {
    std::string plist = dir.file("symbols.plist");
    ASSERT_TRUE(fx::writePlistAtlas(plist, kReelFrames));
    ASSERT_TRUE(eng::FrameCache::getInstance()->addSpriteFramesWithFile(plist));
    eng::FrameCache* frames = eng::FrameCache::getInstance();

    // The cell is not retained, so it lives only until the pool is emptied. Running h.frames
    // anywhere in this test would need a retain first.
    eng::Sprite* cell = eng::Sprite::createWithSpriteFrameName("symbol_1.png");
    // Flip and colour are set away from their defaults before the swap, so that keeping them and,
    // further down, resetting them can both be seen.
    cell->setFlipX(true);
    cell->setColor(eng::Color3B(200, 10, 10));
    cell->setSpriteFrame("symbol_3.png");
    EXPECT_TRUE(cell->isFrameDisplayed(frames->findSpriteFrame("symbol_3.png")));
    EXPECT_FALSE(cell->isFrameDisplayed(frames->findSpriteFrame("symbol_1.png")));
    EXPECT_EQ(cell->displayFrame(), frames->findSpriteFrame("symbol_3.png"));
    EXPECT_EQ(cell->getContentSize(), eng::Size(110, 90));
    EXPECT_EQ(cell->getResourceName(), "symbol_3.png");
    // A frame swap keeps the sprite's own look.
    EXPECT_TRUE(cell->isFlipX());
    EXPECT_EQ(cell->getColor(), eng::Color3B(200, 10, 10));

    // Re-initialising starts over from the new picture.
    ASSERT_TRUE(cell->initWithSpriteFrameName("symbol_2.png"));
    EXPECT_FALSE(cell->isFlipX());
    EXPECT_EQ(cell->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(cell->getContentSize(), eng::Size(90, 130));
    EXPECT_TRUE(cell->isTextureRectRotated());

    // Swapping to a frame that was never loaded shows a placeholder.
    cell->setSpriteFrame("symbol_77.png");
    EXPECT_TRUE(cell->isPlaceholder());
    EXPECT_EQ(cell->getContentSize(), eng::Size(100, 100));
    // Placeholders are not cached, so the frame fetched here need not be the same object the cell
    // holds. The two must still be recognised as the same picture.
    EXPECT_TRUE(cell->isFrameDisplayed(frames->getSpriteFrame("symbol_77.png")));
}

// The parser takes the forms exporters write and refuses broken text.
TEST(PlistParser, ToleratesTheUsualFormsAndRefusesBrokenText) {
    struct Case {
        const char* name;
        const char* xml;
        bool ok;
    };
    // Two accepted rows hold a closing bracket that does not end its tag: the ENTITY line inside
    // the DOCTYPE's square brackets, and a>b inside a quoted attribute. Among the refused rows,
    // 12px shows that a number must use up its whole text instead of stopping at 12, and an empty
    // text is an error, not an empty list.
    const Case cases[] = {
        {"no wrapper", "<dict><key>a</key><string>x</string></dict>", true},
        {"doctype and comments",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [ <!ENTITY x \"y\"> ]><!-- c --><plist><!-- d --><dict>"
         "<key>a</key><!-- e --><string>x</string></dict></plist>",
         true},
        {"self-closing empties", "<plist><dict><key>a</key><dict/><key>b</key><array/></dict></plist>", true},
        {"attributes with quotes", "<plist version='1.0' note=\"a>b\"><dict/></plist>", true},
        {"truncated", "<plist><dict><key>a</key><string>x</str", false},
        {"mismatched", "<plist><dict><key>a</key><string>x</integer></dict></plist>", false},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", false},
        {"bad number", "<plist><dict><key>a</key><integer>12px</integer></dict></plist>", false},
        {"unknown element", "<plist><dict><key>a</key><color>red</color></dict></plist>", false},
        {"not xml", "frames = {}", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PlistValue value;
        std::string error;
        EXPECT_EQ(eng::parsePlist(c.xml, value, &error), c.ok) << error;
    }

    eng::PlistValue value;
    // One string mixes the escapes: named entities, a hexadecimal and a decimal reference (41 hex
    // is A, 66 is B), a code point beyond 16 bits that becomes four UTF-8 bytes, and a CDATA block
    // whose angle brackets stay as text. An entity the parser does not know is kept as written.
    ASSERT_TRUE(
        eng::parsePlist("<plist><dict><key>t</key><string>a &amp; b &lt;&#x41;&#66;&gt; &#x1F600; "
                        "<![CDATA[<raw>]]> &unknown;</string><key>n</key><real>-2.5e1</real>"
                        "<key>yes</key><true/><key>list</key><array><integer>1</integer>"
                        "<integer>2</integer></array></dict></plist>",
                        value));
    EXPECT_EQ(value.get("t")->asString(), "a & b <AB> \xF0\x9F\x98\x80 <raw> &unknown;");
    // -2.5e1 is -25, which a double holds exactly, so plain equality is enough.
    EXPECT_EQ(value.get("n")->asNumber(), -25.0);
    EXPECT_TRUE(value.get("yes")->asBool());
    EXPECT_EQ(value.get("list")->size(), 2u);
    EXPECT_EQ(value.get("list")->at(1).asNumber(), 2.0);
    // Looking up an absent key gives null, so a caller must test the result before using it.
    EXPECT_EQ(value.get("absent"), nullptr);

    // Hostile nesting stops at the depth limit instead of the stack's.
    std::string deep;
    // Each piece opens one more level and none is closed, so the text asks for 10,000 nested
    // arrays.
    for (int i = 0; i < 10000; ++i) deep += "<array>";
    EXPECT_FALSE(eng::parsePlist(deep, value));
}

}  // namespace
}  // namespace art_test
