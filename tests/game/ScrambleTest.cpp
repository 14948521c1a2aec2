// Unscrambling of resource bytes: the decode functions on their own, and through the file reads.
#include "GameTestSupport.h"

#include "guilib/Classes/gui/kzuDataCrypto.h"

#include "engine/resources/ResourceFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct DecodeCase {
    const char* label;
    std::string name;
    std::string stored; // the bytes as read from the file
    int32_t key;
    std::string expected; // the data block the hook hands on
};

// Runs one decode function on a private copy of the stored bytes. The function works in place and
// reports the new length through size, so the returned string is the payload by that length. The
// vector itself is never shortened: bufferOut receives it at its stored length, which lets a test
// look at bytes beyond the reported end.
std::string decodeWith(void (*fun)(const std::string&, unsigned char*, int32_t*, int32_t),
                       const std::string& name, const std::string& stored, int32_t key,
                       std::vector<unsigned char>* bufferOut = nullptr) {
    std::vector<unsigned char> buffer(stored.begin(), stored.end());
    int32_t size = static_cast<int32_t>(buffer.size());
    fun(name, buffer.data(), &size, key);
    // The reported size must stay within 0 and the stored length, or this range would run past the
    // buffer.
    std::string result(buffer.begin(), buffer.begin() + size);
    if (bufferOut) {
        *bufferOut = buffer;
    }
    return result;
}

} // namespace

TEST(scramble, DecodeTable) {
    // Binary content on purpose: a byte above 0x7F, line ends and a control character, 27 bytes in
    // total. It must hold no zero byte, since the string is built from a literal and would end
    // there.
    const std::string plain = "\x89PNG\r\n\x1a\n some picture bytes";
    const std::string trailer = "dataencrypto";
    // The expected bytes follow from the key arithmetic. For the long key, 0x7F5A & 0xFF is 0x5A,
    // so the plain bytes return. For the wrong key, 0x5A ^ 0x5B leaves 0x01 on each byte, which is
    // what encoding with 0x01 gives once substr has cut off the 12 trailer bytes. In the rows with
    // absolute names the trailer must still be there, because those bytes are to pass through
    // untouched.
    const std::vector<DecodeCase> cases = {
        {"scrambled file", "img/a.png", kzu_DataEncode(plain, 0x5A), 0x5A, plain},
        {"only the low 8 bits of the key act", "img/a.png", kzu_DataEncode(plain, 0x5A), 0x7F5A, plain},
        {"trailer alone gives empty data", "img/a.png", trailer, 0x5A, ""},
        {"plain file without trailer is unchanged", "img/a.png", plain, 0x5A, plain},
        {"shorter than the trailer is unchanged", "img/a.png", "ncrypto", 0x5A, "ncrypto"},
        {"eleven trailer bytes are not a trailer", "img/a.png", trailer.substr(1), 0x5A, trailer.substr(1)},
        {"trailer must be exact", "img/a.png", "abcDATAENCRYPTO", 0x5A, "abcDATAENCRYPTO"},
        {"absolute name is never unscrambled", "/home/u/.local/share/nailspa/photo.png",
         kzu_DataEncode(plain, 0x5A), 0x5A, kzu_DataEncode(plain, 0x5A)},
        {"drive-letter name is absolute too", "C:\\data\\photo.png", kzu_DataEncode(plain, 0x5A), 0x5A,
         kzu_DataEncode(plain, 0x5A)},
        {"wrong key yields other bytes, same length", "img/a.png", kzu_DataEncode(plain, 0x5A), 0x5B,
         kzu_DataEncode(plain, 0x01).substr(0, plain.size())},
    };
    for (const DecodeCase& c : cases) {
        // The label is printed on failure, and a failed row does not stop the rows after it.
        EXPECT_EQ(decodeWith(kzu_DataDecodeFun, c.name, c.stored, c.key), c.expected) << c.label;
    }
}

// The plist variant hands on the same payload but also writes a zero right behind it. The room for
// that zero is the first byte of the former trailer, so the buffer needs no extra space.
TEST(scramble, TextVariantEndsPayloadWithZero) {
    std::vector<unsigned char> buffer;
    const std::string text = "<plist>frames</plist>";
    EXPECT_EQ(decodeWith(kzu_DataDecodeFun_plist, "a.plist", kzu_DataEncode(text, 0x33), 0x33, &buffer),
              text);
    // The text has 21 bytes and the stored form 33, so index 21 is still inside the buffer though
    // outside the reported size.
    EXPECT_EQ(buffer[text.size()], 0);

    // A trailer-only file: the zero goes at index 0.
    EXPECT_EQ(decodeWith(kzu_DataDecodeFun_plist, "a.plist", "dataencrypto", 0x33, &buffer), "");
    // The zero has replaced the first letter of the trailer.
    EXPECT_EQ(buffer[0], 0);

    // Without the trailer nothing is written.
    EXPECT_EQ(decodeWith(kzu_DataDecodeFun_plist, "a.plist", "plain text here", 0x33, &buffer),
              "plain text here");
    // Compares the full buffer and not just the reported size, so a stray zero anywhere in it
    // would show.
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "plain text here");
}

TEST(scramble, NullArgumentsAreIgnored) {
    // 20 is more than the 12 trailer bytes, so a test of the length alone would not keep the
    // function from using the null data pointer.
    int32_t size = 20;
    kzu_DataDecodeFun("a.png", nullptr, &size, 1);
    EXPECT_EQ(size, 20);
    unsigned char byte = 0;
    kzu_DataDecodeFun("a.png", &byte, nullptr, 1);
    EXPECT_EQ(byte, 0);
}

namespace {

// Resets the file utilities' registry around a test.
class ScrambleHookFixture : public ::testing::Test {
protected:
    // The two extensions get different keys so that a lookup under the wrong extension gives wrong
    // bytes.
    void SetUp() override {
        eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
        files.setResourceRoot(resources.str());
        files.setWritableFolder(writable.str());
        files.setDataDecodeFun(kzu_DataDecodeFun);
        files.setEnableDataCrypto("png", 0x11);
        files.setEnableDataCrypto("jpg", 0x5A);
    }
    // The registry lives in the shared ResourceFiles instance, so whatever stayed registered would
    // act on the reads of later tests. Removing "png" has to work even when a test has already
    // removed it.
    void TearDown() override {
        eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
        files.setDataDecodeFun(nullptr);
        files.setDisableDataCrypto("png");
        files.setDisableDataCrypto("jpg");
    }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the next read. Binary mode keeps line-end bytes as they are.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        auto data = eng::ResourceFiles::getInstance().readBytes(name);
        // The marker keeps a file that was not found apart from one that was read and is empty.
        return data ? std::string(data->begin(), data->end()) : "<missing>";
    }

    gametest::TempFolder resources;
    gametest::TempFolder writable;
};
using scramble_hook = ScrambleHookFixture;

} // namespace

TEST_F(scramble_hook, ReadsFollowTheNameRules) {
    const std::string plain = "picture bytes";
    struct Case {
        const char* label;
        std::string file;   // written under the resource root
        std::string stored; // its bytes
        std::string expected;
    };
    // With the png key on the jpg row, each byte would be off by 0x11 ^ 0x5A = 0x4B. The name
    // "img/png" ends in a registered word but has no dot, so no extension is found. In the last
    // row the extension matches, and it is the absent trailer that leaves the bytes alone.
    const std::vector<Case> cases = {
        {"registered extension", "img/a.png", kzu_DataEncode(plain, 0x11), plain},
        {"each extension has its key", "img/b.jpg", kzu_DataEncode(plain, 0x5A), plain},
        {"extensions compare byte for byte", "img/picture.PNG", kzu_DataEncode(plain, 0x11),
         kzu_DataEncode(plain, 0x11)},
        {"only the text after the last dot counts", "img/archive.tar.png", kzu_DataEncode(plain, 0x11),
         plain},
        {"a name without a dot is never unscrambled", "img/png", kzu_DataEncode(plain, 0x11),
         kzu_DataEncode(plain, 0x11)},
        {"unregistered extension", "img/a.plist", kzu_DataEncode(plain, 0x11), kzu_DataEncode(plain, 0x11)},
        {"registered but plain", "img/c.png", plain, plain},
    };
    for (const Case& c : cases) {
        write(resources.path() / c.file, c.stored);
        EXPECT_EQ(read(c.file), c.expected) << c.label;
    }
}

TEST_F(scramble_hook, AbsoluteReadsAreNeverUnscrambled) {
    const std::string scrambled = kzu_DataEncode("photo", 0x11);
    write(writable.path() / "2015_1_3_9_5_7.png", scrambled);
    write(resources.path() / "img/d.png", scrambled);
    // The name is appended directly, so str() has to end with a separator.
    EXPECT_EQ(read(writable.str() + "2015_1_3_9_5_7.png"), scrambled);
    EXPECT_EQ(read(resources.str() + "img/d.png"), scrambled) << "even a resource, when named by full path";
    // The same file read by its relative name does decode, which shows that the hook is active and
    // that the full path alone made the difference above.
    EXPECT_EQ(read("img/d.png"), "photo");
}

TEST_F(scramble_hook, RegistryChanges) {
    write(resources.path() / "img/e.png", kzu_DataEncode("second key", 0x22));
    eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
    // SetUp registered "png" with 0x11. The file was encoded with 0x22, so it reads correctly only
    // if the second call replaced the first key.
    files.setEnableDataCrypto("png", 0x22);
    EXPECT_EQ(read("img/e.png"), "second key") << "registering again keeps the later key";

    files.setDisableDataCrypto("png");
    EXPECT_EQ(read("img/e.png"), kzu_DataEncode("second key", 0x22));
    files.setDisableDataCrypto("png"); // absent: nothing happens

    // The extension is registered again first, so that the missing decode function is the one
    // reason left for the unchanged bytes.
    files.setEnableDataCrypto("png", 0x22);
    files.setDataDecodeFun(nullptr);
    EXPECT_EQ(read("img/e.png"), kzu_DataEncode("second key", 0x22)) << "no decode function, no unscrambling";
}
