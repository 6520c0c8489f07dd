// The texture cache: async loads hand over on the main thread, sweeps keep what
// is in use, and the compressed-texture settings are recorded.
#include <thread>
#include <vector>

#include "ArtTestSupport.h"
#include "art/Sprite.h"
#include "art/Texture.h"

namespace art_test {
namespace {

// One record per callback, filled in while the callback runs. The thread and frame have to be
// noted at that moment, because the checks come later, when the test is back on the main thread.
struct Delivery {
    std::string key;
    eng::Texture* texture = nullptr;
    bool onMainThread = false;
    std::uint64_t frame = 0;
};

TEST_F(ArtTest, AsyncLoadsDeliverOnTheMainThreadAfterSettle) {
    std::string real = dir.file("avatar.png");
    ASSERT_TRUE(fx::writePng(real, 48, 40));
    std::string broken = dir.file("broken.png");
    ASSERT_TRUE(fx::writeTextFile(broken, "not a png"));
    const std::thread::id mainThread = std::this_thread::get_id();

    std::vector<Delivery> got;
    auto record = [&](const std::string& key) {
        // key is captured by value because the parameter refers to a temporary string that is gone
        // once addImageAsync returns. The list, the thread id and the harness are captured by
        // reference and outlive the callbacks.
        return [&, key](eng::Texture* t) {
            got.push_back(Delivery{key, t, std::this_thread::get_id() == mainThread, h.frameCount()});
        };
    };
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    cache->addImageAsync(real, record("real"));
    cache->addImageAsync(broken, record("broken"));
    cache->addImageAsync(dir.file("absent.png"), record("absent"));
    EXPECT_TRUE(got.empty());  // never inside the call

    ASSERT_TRUE(h.settle());
    // Failed loads are answered too: three requests give three callbacks, two of them with a null
    // texture.
    ASSERT_EQ(got.size(), 3u);
    for (const auto& d : got) {
        SCOPED_TRACE(d.key);
        EXPECT_TRUE(d.onMainThread);
        EXPECT_EQ(d.frame, 0u);  // delivered during the settle frame
        // One comparison covers both outcomes: a texture is required for "real" and null for the
        // undecodable and the absent file.
        EXPECT_EQ(d.texture != nullptr, d.key == "real");
    }
    eng::Texture* texture = cache->textureForKey(real);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 48);
    EXPECT_EQ(texture->getPixelsHigh(), 40);

    // An already-cached picture comes in the next frame, without a worker.
    got.clear();
    cache->addImageAsync(real, record("again"));
    EXPECT_TRUE(got.empty());
    h.frames(1);
    ASSERT_EQ(got.size(), 1u);
    // The same pointer as before shows that the cached object was handed out and the file was not
    // decoded into a second texture.
    EXPECT_EQ(got[0].texture, texture);
    EXPECT_EQ(cache->pendingAsyncCount(), 0u);
}

TEST_F(ArtTest, AResetForgetsPendingAsyncLoads) {
    std::string real = dir.file("late.png");
    ASSERT_TRUE(fx::writePng(real, 8, 8));
    int calls = 0;
    eng::TextureCache::getInstance()->addImageAsync(real, [&](eng::Texture*) { ++calls; });
    // No frame has run since the request, so its callback is still outstanding when the reset
    // comes.
    resetArt();
    // Settling gives a late delivery its chance to show. Checked straight after the reset, the
    // zero would also hold for a callback that was merely delayed.
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(ArtTest, RemovingUnusedTexturesKeepsTheOnesInUse) {
    std::string kept = dir.file("kept.png");
    std::string dropped = dir.file("dropped.png");
    ASSERT_TRUE(fx::writePng(kept, 4, 4));
    ASSERT_TRUE(fx::writePng(dropped, 5, 5));
    eng::TextureCache* cache = eng::TextureCache::getInstance();

    eng::Sprite* sprite = eng::Sprite::create(kept);
    sprite->retain();
    // This texture is held by the cache alone, which is what makes it unused for the sweep below.
    ASSERT_NE(cache->addImage(dropped), nullptr);
    h.frames(1);  // the pool drains; only the retained sprite holds a texture

    cache->removeUnusedTextures();
    EXPECT_NE(cache->textureForKey(kept), nullptr);
    EXPECT_EQ(cache->textureForKey(dropped), nullptr);
    EXPECT_EQ(sprite->getTexture(), cache->textureForKey(kept));

    // Removing a texture in use leaves it with its sprite; loading again makes a new one.
    cache->removeTextureForKey(kept);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    // The sprite's own reference keeps the 4-pixel picture alive after the cache has dropped its
    // entry.
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 4);
    // The old texture is still alive here, so a new one cannot land on the same address and the
    // pointer comparison is reliable.
    EXPECT_NE(cache->addImage(kept), sprite->getTexture());
    sprite->release();
}

TEST_F(ArtTest, CompressedTextureSettingsAreRecordedNotLogged) {
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    EXPECT_FALSE(cache->hasPvrEncryptionKey());
    cache->setPvrEncryptionKey(0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u);
    auto key = cache->getPvrEncryptionKey();
    EXPECT_EQ(key[0], 0x12345678u);
    EXPECT_EQ(key[1], 0x9abcdef0u);
    EXPECT_EQ(key[2], 0x0fedcba9u);
    EXPECT_EQ(key[3], 0x87654321u);
    // Parts count from zero, so this replaces the third of the four words and leaves the others
    // alone.
    cache->setPvrEncryptionKeyPart(2, 7u);
    EXPECT_EQ(cache->getPvrEncryptionKey()[2], 7u);
    cache->setPvrEncryptionKeyPart(4, 1u);  // out of range: refused
    // Part 3 is the last valid one. It must still hold its earlier value, which shows that the
    // refused write did not spill into its neighbour.
    EXPECT_EQ(cache->getPvrEncryptionKey()[3], 0x87654321u);
    // Looks for the first key word written as hex digits, so a log line that printed it in that
    // form fails the test.
    EXPECT_FALSE(h.log().contains("12345678"));

    // Atlases loaded afterwards take the premultiplied-alpha flag.
    cache->setPvrTexturesHavePremultipliedAlpha(true);
    EXPECT_TRUE(cache->getPvrTexturesHavePremultipliedAlpha());
    std::string plist = dir.file("icons.plist");
    ASSERT_TRUE(fx::writePlistAtlas(plist, {{"icon.png", 0, 0, 8, 8}}));
    // The four bytes hold no picture, yet the atlas must load: the check below reads the texture's
    // flag, not its pixels.
    ASSERT_TRUE(fx::writeTextFile(dir.file("icons.pvr.ccz"), "CCZ!"));
    ASSERT_TRUE(eng::FrameCache::getInstance()->addSpriteFramesWithFile(plist));
    EXPECT_TRUE(
        eng::FrameCache::getInstance()->findSpriteFrame("icon.png")->getTexture()->hasPremultipliedAlpha());

    // The reset has to clear both settings, or they would carry over to whatever uses this shared
    // cache next.
    cache->reset();
    EXPECT_FALSE(cache->hasPvrEncryptionKey());
    EXPECT_FALSE(cache->getPvrTexturesHavePremultipliedAlpha());
}

}  // namespace
}  // namespace art_test
