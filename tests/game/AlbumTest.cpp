// The album's files: newest first, the limit, thumbnails, and what is left after kills and a lost or
// damaged index.
#include "game/shell/PhotoAlbum.h"

#include "engine/resources/Image.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Exercises the photo store directly on disk, without any screen. Each test has its own temporary
// folder, keeps a few one-shade pictures and compares the store's list with the file names, the
// index text and the shades read back. Damage and interrupted writes are imitated by changing
// files behind the store's back, after which reading or tidying must give the right list again.
// Numbers show the order, while shades show that a file holds the picture it should.
class AlbumFixture : public ::testing::Test {
protected:
    // A small solid picture; its shade tells photos apart.
    static eng::RefPtr<eng::Image> picture(uint8_t shade, int width = 12, int height = 20) {
        // The cast comes first so that the whole product is computed as size_t. The shade fills
        // alpha as well as the colours.
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, shade);
        auto image = eng::RefPtr<eng::Image>::adopt(new eng::Image());
        image->initFromPixels(pixels.data(), width, height, false);
        return image;
    }
    void keep(uint8_t shade) const {
        const eng::RefPtr<eng::Image> image = picture(shade);
        // A failed assertion here returns from this helper only. The test is marked as failed but
        // carries on.
        ASSERT_TRUE(store.keep(*image, *image->encodePNG()));
    }
    std::vector<int> numbers() const {
        std::vector<int> found;
        for (const AlbumPhoto& photo : store.read()) {
            found.push_back(photo.number);
        }
        return found;
    }
    // The shade of a kept photo, read back from its file.
    static int shadeOf(const std::string& path) {
        eng::Image image;
        // -1 lies outside the byte range, so an unreadable file can never match an expected shade.
        return image.initFromFile(path) ? image.getPixel(0, 0).r : -1;
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        // The iterator throws if the folder does not exist, so this may be called only after a
        // photo has been kept.
        for (const auto& entry : fs::directory_iterator(folder.path() / "album")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    std::string index() const {
        std::ifstream in(folder.path() / "album" / PhotoAlbum::kIndexName);
        // A missing index reads as an empty string, which makes the searches for a photo's name
        // come back with npos.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeIndex(const std::string& text) const {
        // The stream is a temporary: it replaces the old text and is closed at the end of the
        // statement, so the next read sees the whole new index.
        std::ofstream(folder.path() / "album" / PhotoAlbum::kIndexName) << text;
    }

    testsupport::TempFolder folder;
    // Must be declared after folder, whose path it uses, since members are initialised in order.
    // The path is joined without a separator, so str() has to end with one to match the
    // folder.path() / "album" used above.
    PhotoAlbum store{folder.str() + "album"};
};
using album = AlbumFixture;

} // namespace

TEST_F(album, KeepsNewestFirstWithThumbnailsAndAnIndex) {
    EXPECT_TRUE(store.read().empty()); // no folder yet
    keep(10);
    keep(20);
    keep(30);
    const std::vector<AlbumPhoto> photos = store.read();
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_EQ(numbers(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(shadeOf(photos[0].photoPath), 30);
    EXPECT_EQ(shadeOf(photos[2].photoPath), 10);
    EXPECT_EQ(shadeOf(photos[0].thumbPath), 30);
    // The whole set is compared, so a temporary file left behind by a write would fail the test
    // too.
    EXPECT_EQ(files(), (std::set<std::string>{"album.json", "photo_000001.png", "photo_000001_thumb.png",
                                              "photo_000002.png", "photo_000002_thumb.png",
                                              "photo_000003.png", "photo_000003_thumb.png"}));
    EXPECT_NE(index().find("\"photo_000003.png\""), std::string::npos);
}

TEST_F(album, TheOldestGoesBeyondTheLimitAndNumbersNeverComeBack) {
    for (int i = 0; i < PhotoAlbum::kLimit + 2; ++i) {
        // The shade may wrap past 255; that does no harm, as this test compares numbers and files
        // only.
        keep(static_cast<uint8_t>(i));
    }
    const std::vector<int> kept = numbers();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(PhotoAlbum::kLimit));
    EXPECT_EQ(kept.front(), PhotoAlbum::kLimit + 2);
    // Numbers run from 1 to kLimit + 2, so the two oldest, 1 and 2, are dropped and 3 becomes the
    // last.
    EXPECT_EQ(kept.back(), 3);
    EXPECT_FALSE(fs::exists(folder.path() / "album" / PhotoAlbum::photoName(2)));
    EXPECT_FALSE(fs::exists(folder.path() / "album" / PhotoAlbum::thumbName(1)));
    // Two files for each kept photo, plus the index.
    EXPECT_EQ(files().size(), 2u * PhotoAlbum::kLimit + 1);
    // A removed newest photo does not give its number to the next one.
    ASSERT_TRUE(store.remove(PhotoAlbum::kLimit + 2));
    EXPECT_FALSE(store.remove(PhotoAlbum::kLimit + 2));
    // With kLimit + 2 removed, the highest number left is kLimit + 1, so this photo is numbered
    // kLimit + 2.
    keep(200);
    EXPECT_EQ(numbers().front(), PhotoAlbum::kLimit + 2); // the files decide: the highest left + 1
}

TEST_F(album, RemoveTakesThePhotoAndItsThumbnailAndRewritesTheIndex) {
    keep(10);
    keep(20);
    ASSERT_TRUE(store.remove(1));
    EXPECT_EQ(numbers(), (std::vector<int>{2}));
    EXPECT_EQ(files(), (std::set<std::string>{"album.json", "photo_000002.png", "photo_000002_thumb.png"}));
    EXPECT_EQ(index().find("photo_000001"), std::string::npos);
    EXPECT_FALSE(store.remove(7));
}

TEST_F(album, AMissingDamagedOrStaleIndexIsRebuiltFromTheFiles) {
    struct Case {
        const char* name;
        std::string index; // "" removes it
    };
    // In the stale case, photo 9 has no file and is dropped, while 1 and 3 have files but no entry
    // and are added, giving 3, 2, 1.
    const Case cases[] = {
        {"missing", ""},
        {"not json", "{\"photos\": [\"photo_0000"},
        {"another shape", "[1, 2, 3]"},
        {"a foreign name", "{\"photos\": [\"../settings.json\"]}"},
        {"stale: names a gone photo, misses one",
         "{\"photos\": [\"photo_000009.png\", \"photo_000002.png\"]}"},
    };
    keep(10);
    keep(20);
    keep(30);
    for (const Case& c : cases) {
        if (c.index.empty()) {
            fs::remove(folder.path() / "album" / PhotoAlbum::kIndexName);
        } else {
            writeIndex(c.index);
        }
        // Checked before tidying as well: reading alone must already see past the bad index.
        // Tidying then has to put the index file itself right.
        EXPECT_EQ(numbers(), (std::vector<int>{3, 2, 1})) << c.name;
        store.tidy();
        EXPECT_EQ(numbers(), (std::vector<int>{3, 2, 1})) << c.name;
        const std::string written = index();
        // An earlier position in the text means a newer photo. If photo 3 were missing, find would
        // return npos, the largest value, and the check would fail as well.
        EXPECT_LT(written.find("photo_000003.png"), written.find("photo_000001.png")) << c.name;
        EXPECT_EQ(written.find("photo_000009"), std::string::npos) << c.name;
    }
    // An index in another order than the numbers keeps its order.
    writeIndex("{\"photos\": [\"photo_000001.png\", \"photo_000003.png\", \"photo_000002.png\"]}");
    // This index names exactly the photos that exist, so its order wins over the numbers.
    EXPECT_EQ(numbers(), (std::vector<int>{1, 3, 2}));
}

TEST_F(album, TidyClearsWhatKillsLeftAndGivesEveryPhotoAThumbnail) {
    keep(10);
    keep(20);
    const fs::path dir = folder.path() / "album";
    struct Leftover {
        std::string name;
        bool kept;
    };
    // A temporary name is a dot, the target's name, ".tmp-" and six characters. "toolong" has
    // seven, so that file is left alone, as is the unrelated text file.
    const Leftover leftovers[] = {
        {".photo_000003.png.tmp-Ab3xZ9", false},       // the photo's write killed
        {".photo_000002_thumb.png.tmp-Qw3rty", false}, // a thumbnail's write killed
        {".album.json.tmp-zzzzzz", false},             // the index's write killed
        {"photo_000005_thumb.png", false},             // a removal killed between the two files
        {".photo_000003.png.tmp-toolong", true},
        {"notes.txt", true},
    };
    for (const Leftover& leftover : leftovers) {
        std::ofstream(dir / leftover.name) << "x";
    }
    // A photo renamed in, killed before its thumbnail and the index.
    fs::remove(dir / PhotoAlbum::thumbName(2));
    const eng::RefPtr<eng::Image> third = picture(30);
    // Binary mode keeps the PNG bytes unchanged. The encoded data lives until the end of this
    // statement, long enough for the write, and the file is closed there too.
    std::ofstream(dir / PhotoAlbum::photoName(3), std::ios::binary)
        .write(reinterpret_cast<const char*>(third->encodePNG()->data()),
               static_cast<std::streamsize>(third->encodePNG()->size()));
    store.tidy();
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(fs::exists(dir / leftover.name), leftover.kept) << leftover.name;
    }
    EXPECT_EQ(numbers(), (std::vector<int>{3, 2, 1}));
    for (const AlbumPhoto& photo : store.read()) {
        // Photo 2 lost its thumbnail and photo 3 never had one, so both must have been made anew
        // from the photos, with shades 20 and 30.
        EXPECT_EQ(shadeOf(photo.thumbPath), shadeOf(photo.photoPath)) << photo.number;
    }
    EXPECT_NE(index().find("photo_000003.png"), std::string::npos);
}

TEST_F(album, ThumbnailsFitTheBoxKeepTheShapeAndAverageWhatTheyCover) {
    struct Case {
        int width, height;
        int thumbWidth, thumbHeight;
    };
    // The box is 192 by 320 and the tighter side sets the scale. For 1280x768 that is 192/1280 =
    // 0.15, and 768 x 0.15 = 115.2 gives 115. For 1x4000 it is 0.08, which would leave no width,
    // so the width is held at 1.
    const Case cases[] = {
        {768, 1280, 192, 320}, // the photo of the game's screen
        {1280, 768, 192, 115}, // a wide one fits by its width
        {100, 50, 100, 50},    // a small one is never grown
        {1, 4000, 1, 320},
    };
    for (const Case& c : cases) {
        const eng::RefPtr<eng::Image> thumb = PhotoAlbum::makeThumbnail(*picture(50, c.width, c.height));
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->getWidth(), c.thumbWidth) << c.width << "x" << c.height;
        EXPECT_EQ(thumb->getHeight(), c.thumbHeight) << c.width << "x" << c.height;
    }
    // Black and white columns, four to a thumbnail pixel: grey.
    std::vector<uint8_t> stripes(768 * 1280 * 4);
    for (std::size_t i = 0; i < stripes.size(); i += 4) {
        // i / 4 is the pixel's index. As the width of 768 is even, odd and even pixels line up as
        // columns in every row.
        const uint8_t v = (i / 4) % 2 ? 255 : 0;
        stripes[i] = stripes[i + 1] = stripes[i + 2] = v;
        stripes[i + 3] = 255;
    }
    eng::Image striped;
    striped.initFromPixels(stripes.data(), 768, 1280, false);
    const eng::RefPtr<eng::Image> thumb = PhotoAlbum::makeThumbnail(striped);
    // Each thumbnail pixel covers 4 by 4 pixels, half of them white: 8 x 255 / 16 = 127.5, which
    // must round up to 128 rather than be cut to 127.
    EXPECT_EQ(thumb->getPixel(10, 10).r, 128);
    EXPECT_EQ(thumb->getPixel(10, 10).a, 255);
}
