// Explicit picture loads answer false/null for anything that is not a whole,
// readable PNG or JPEG, and real sizes for real pictures.
#include <filesystem>
#include <functional>

#include "ArtTestSupport.h"
#include "art/Image.h"
#include "art/Texture.h"

namespace art_test {
namespace {

using eng::Image;

// One row of the table: make builds its file inside the test's own folder and returns the path to
// load. Failing rows expect size 0 x 0 and Format::Unknown, so a refused load must leave no
// half-read header values in the image.
struct PictureCase {
    const char* name;
    std::function<std::string(const fx::ArtTempFolder&)> make;  // returns the path to load
    bool loads;
    int width, height;
    Image::Format format;
};

std::string realPng(const fx::ArtTempFolder& dir) {
    std::string p = dir.file("real.png");
    fx::writePng(p, 37, 21);
    return p;
}

const PictureCase kPictureCases[] = {
    {"real PNG", realPng, true, 37, 21, Image::Format::Png},
    {"missing file", [](const fx::ArtTempFolder& d) { return d.file("nowhere.png"); }, false, 0, 0,
     Image::Format::Unknown},
    {"PNG cut in half",
     [](const fx::ArtTempFolder& d) {
         std::string p = d.file("half.png");
         fx::writeTruncatedCopy(realPng(d), p);
         return p;
     },
     false, 0, 0, Image::Format::Unknown},
    {"PNG without its end chunk",
     [](const fx::ArtTempFolder& d) {
         std::string src = realPng(d);
         std::string p = d.file("noend.png");
         // A PNG closes with an IEND chunk of 12 bytes: 4 for the length (zero), 4 for the type,
         // none of data and 4 for the checksum. Taking 12 off the size drops exactly that chunk
         // and keeps the picture data before it whole.
         fx::writeTruncatedCopy(src, p, static_cast<long>(std::filesystem::file_size(src)) - 12);
         return p;
     },
     false, 0, 0, Image::Format::Unknown},
    {"PNG signature only",
     [](const fx::ArtTempFolder& d) {
         std::string p = d.file("sig.png");
         // Eight bytes is the length of the PNG signature, so no header chunk follows and there is
         // no size to read.
         fx::writeTruncatedCopy(realPng(d), p, 8);
         return p;
     },
     false, 0, 0, Image::Format::Unknown},
    {"text renamed .png",
     [](const fx::ArtTempFolder& d) {
         std::string p = d.file("text.png");
         fx::writeTextFile(p, "this is not a picture\n");
         return p;
     },
     false, 0, 0, Image::Format::Unknown},
    {"empty file",
     [](const fx::ArtTempFolder& d) {
         std::string p = d.file("empty.png");
         fx::writeTextFile(p, "");
         return p;
     },
     false, 0, 0, Image::Format::Unknown},
    {"JPEG",
     [](const fx::ArtTempFolder& d) {
         std::string p = d.file("photo.jpg");
         fx::writeJpegSkeleton(p, 640, 480);
         return p;
     },
     true, 640, 480, Image::Format::Jpeg},
    {"JPEG without its end marker",
     [](const fx::ArtTempFolder& d) {
         std::string p = d.file("cut.jpg");
         fx::writeJpegSkeleton(p, 640, 480, false);
         return p;
     },
     false, 0, 0, Image::Format::Unknown},
    {"JPEG start marker only",
     [](const fx::ArtTempFolder& d) {
         std::string p = d.file("soi.jpg");
         // FF D8 is the JPEG start marker and the third byte only begins the next marker, so the
         // contents look like a JPEG but carry no dimensions.
         fx::writeTextFile(p, std::string("\xFF\xD8\xFF", 3));
         return p;
     },
     false, 0, 0, Image::Format::Unknown},
};

TEST_F(ArtTest, ExplicitLoadsAnswerOnlyForWholePictures) {
    for (const auto& c : kPictureCases) {
        SCOPED_TRACE(c.name);
        std::string path = c.make(dir);
        Image image;
        EXPECT_EQ(image.initWithImageFile(path), c.loads);
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
        EXPECT_EQ(image.getFormat(), c.format);

        // The same path then goes through the cache, which must agree with the direct load. Every
        // row loads a different path, although several rewrite real.png as their source, so the
        // two loadable rows, real.png and photo.jpg, give the count of 2 checked after the loop.
        eng::Texture* texture = eng::TextureCache::getInstance()->addImage(path);
        EXPECT_EQ(texture != nullptr, c.loads);
        if (texture) {
            EXPECT_EQ(texture->getPixelsWide(), c.width);
            EXPECT_EQ(texture->getPixelsHigh(), c.height);
            EXPECT_FALSE(texture->isPlaceholder());
        }
    }
    // Failed loads leave nothing in the cache.
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), 2u);
}

TEST_F(ArtTest, PngPixelsAreDecodedAsRgba) {
    std::string path = dir.file("blue.png");
    ASSERT_TRUE(fx::writePng(path, 3, 2, fx::Rgba{10, 20, 200, 128}));
    Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    // Three by two pixels at four bytes each make 24 bytes, so index 23 is the alpha of the last
    // pixel. Red is still 10 at alpha 128, where premultiplying would give about 5: the image
    // keeps straight colour, while the texture made from the same file reports premultiplied
    // alpha.
    ASSERT_EQ(image.getData().size(), 3u * 2u * 4u);
    EXPECT_EQ(image.getData()[0], 10);
    EXPECT_EQ(image.getData()[2], 200);
    EXPECT_EQ(image.getData()[23], 128);
    EXPECT_TRUE(image.hasAlpha());

    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isDecoded());
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
}

TEST_F(ArtTest, AFailedDecodeIsLoggedWithItsPath) {
    std::string path = dir.file("text.png");
    fx::writeTextFile(path, "hello");
    Image image;
    // The .png in the name does not help: the logged reason is about the contents, and the path
    // beside it tells which file was refused.
    EXPECT_FALSE(image.initWithImageFile(path));
    EXPECT_TRUE(h.log().contains(path));
    EXPECT_TRUE(h.log().contains("neither a PNG nor a JPEG"));
}

}  // namespace
}  // namespace art_test
