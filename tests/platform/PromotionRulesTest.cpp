// The promotion client's rules on their own: server addresses, query values, icon paths and names, and
// the reading of list replies (types, sizes, caps, UTF-8).
#include "platform/promotion/PromotionIcons.h"
#include "platform/promotion/PromotionReply.h"
#include "platform/promotion/PromotionUrls.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace promotion;

namespace {

// Baseline for the reply tests. Expected icon URLs start with baseUrl and expected icon paths with
// writableFolder, so changing either breaks the literals in RecordsCarryTheirFieldsAndLanguage.
// The limits keep their defaults unless a test lowers them on its own copy.
ReplyRules rules(bool chinese = false) {
    ReplyRules r;
    r.baseUrl = "http://127.0.0.1:8080";
    r.writableFolder = "/data/w/";
    r.chinese = chinese;
    r.linkSchemes = {"market", "https", "http"};
    return r;
}

// Each argument is pasted in as raw JSON, with no quoting or escaping, so text values must bring
// their own quotes. That is what lets a case pass 5, null or [1] where text is expected.
std::string entry(const std::string& name, const std::string& store, const std::string& icon,
                  const std::string& sn = "\"1\"") {
    return R"({"Name":)" + name + R"(,"StoreUrl":)" + store + R"(,"ImgUrlSmall":)" + icon + R"(,"SN":)" + sn +
           "}";
}

// Keeps the reply's order, so comparing against one vector checks which entries survived, how many
// and in what order.
std::vector<std::string> names(const ParsedReply& reply) {
    std::vector<std::string> out;
    for (const sGamesInfo& game : reply.games) {
        out.push_back(game.name);
    }
    return out;
}

} // namespace

TEST(promotionrules, BaseUrlIsSchemeHostAndPortOnly) {
    // Pairs of input and expected result, where an empty result means refused. Scheme and host
    // come back in lower case and a lone trailing slash is dropped, while an explicit port stays
    // even when it is the scheme's default, as with :443.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"HTTPS://Promotion.Example/", "https://promotion.example"},
        {"https://promotion.example:443", "https://promotion.example:443"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"ftp://promotion.example", ""},
        {"file:///etc", ""},
        {"http://user:pw@promotion.example", ""},
        {"http://promotion.example/api", ""},
        {"http://promotion.example?x=1", ""},
        {"http://promotion.example#x", ""},
        {"promotion.example", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(normaliseBaseUrl(text), expected) << text;
    }
}

TEST(promotionrules, QueryValuesArePercentEncodedButOrdinaryValuesStayAsTheyAre) {
    // Semicolons, commas, dots, tildes and underscores must pass through, because the list value
    // in the second case relies on them as they stand. Encoding works on bytes: the two-byte é
    // becomes %C3%A9, and a literal % becomes %25 so that it cannot be read as the start of an
    // escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Android_Quoraventile", "Android_Quoraventile"},
        {"cn.quilvane.a;1,cn.quilvane.b~2,null", "cn.quilvane.a;1,cn.quilvane.b~2,null"},
        {"a b&c=d/e?#", "a%20b%26c%3Dd%2Fe%3F%23"},
        {"\xC3\xA9\n%", "%C3%A9%0A%25"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(encodeQueryValue(value), expected) << value;
    }
}

TEST(promotionrules, ServerPathsStayOnTheBaseServer) {
    const std::string base = "http://127.0.0.1:8080";
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/icons/a.png", true},
        {"/icons/../../x.png", true}, // still this server; the file name is the client's own
        {"//evil.example/x.png", true},
        {"/icons/a.png?size=2#top", true},
        {"icons/a.png", false},
        {"@evil.example/x.png", false},
        {":9/x.png", false},
        {"/x@evil.example/a.png", false},
        {"/icons\\a.png", false},
        {"/icons/a b.png", false},
        {"/icons/a\tb.png", false},
        {"/icons/a\x01.png", false},
        {"", false},
    };
    for (const auto& [path, allowed] : cases) {
        const std::string joined = joinServerPath(base, path);
        // An empty string is the refusal signal, so emptiness has to be the exact opposite of
        // allowed.
        EXPECT_EQ(joined.empty(), !allowed) << path;
        if (allowed) {
            EXPECT_EQ(joined, base + path) << "joined by concatenation";
        }
    }
    EXPECT_EQ(joinServerPath("https://promotion.example", "/a.png"), "https://promotion.example/a.png");
    // Without a base the result is empty too, not a bare path.
    EXPECT_EQ(joinServerPath("", "/a.png"), "");
}

TEST(promotionrules, IconFilesGetPlainNamesOrAHash) {
    const std::string base = "http://127.0.0.1:8080";
    struct Case {
        std::string path;
        std::string name; // "" = a hash name
    };
    // The name is the last path segment once query and fragment are gone, so the slashes inside
    // "?x=../../y.png" do not count. Escapes such as %2F are not turned into slashes; they make
    // the name unfit and lead to a hash.
    const std::vector<Case> cases = {
        {"/icons/nailsalon.png", "nailsalon.png"},
        {"/icons/Cake-Shop_2.JPEG", "Cake-Shop_2.JPEG"},
        {"/icons/q.png?x=../../y.png#z", "q.png"},
        {"/icons/../../../../tmp/evil.png", "evil.png"},
        {"/icons/..%2F..%2Fsettings.png", ""},
        {"/icons/settings.json", ""},
        {"/icons/.hidden.png", ""},
        {"/icons/2024_1_2_3_4_5.png", ""}, // a saved photo's name
        {"/icons/", ""},
        {"/icons/" + std::string(101, 'a') + ".png", ""},
    };
    for (const Case& c : cases) {
        const std::string name = iconFileName(base + c.path);
        if (!c.name.empty()) {
            EXPECT_EQ(name, c.name) << c.path;
            continue;
        }
        EXPECT_EQ(name.size(), 20u) << c.path;
        // Index 16 as the first character outside the lower-case hex set proves that the 16 before
        // it are all hex digits; with ".png" that makes the 20 characters checked above.
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 16u) << name;
        EXPECT_EQ(name.substr(16), ".png");
        // A generated name has to pass the same plain-name check as one taken from the server.
        EXPECT_TRUE(isPlainIconName(name));
    }
    // Both URLs end in x.json, so a hash of the last segment alone would give two different icons
    // the same file.
    EXPECT_NE(iconFileName(base + "/a/x.json"), iconFileName(base + "/b/x.json")) << "one hash per URL";
    EXPECT_TRUE(isPhotoName("1_2_3_4_5_6.png"));
    EXPECT_FALSE(isPhotoName("1_2_3.png"));
}

TEST(promotionrules, OnlyRegularFilesTheClientNamedCount) {
    testsupport::TempFolder folder;
    const std::string writable = folder.str();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // checks run.
    std::ofstream(folder.file("a.png")) << "x";
    std::filesystem::create_directory(folder.file("dir.png"));
    // The link points at a file that passes by itself, so refusing it below shows that the link is
    // examined and not its target.
    std::filesystem::create_symlink(folder.file("a.png"), folder.file("link.png"));
    EXPECT_TRUE(isIconFile(folder.file("a.png")));
    EXPECT_FALSE(isIconFile(folder.file("dir.png")));
    EXPECT_FALSE(isIconFile(folder.file("link.png")));
    EXPECT_FALSE(isIconFile(folder.file("missing.png")));

    EXPECT_TRUE(isClientIconPath(writable + "a.png", writable));
    EXPECT_FALSE(isClientIconPath(writable + "settings.json", writable));
    EXPECT_FALSE(isClientIconPath(writable + "1_2_3_4_5_6.png", writable));
    EXPECT_FALSE(isClientIconPath(writable + "sub/a.png", writable));
    EXPECT_FALSE(isClientIconPath("/elsewhere/a.png", writable));
    // An empty folder is a prefix of every path, so it must match nothing.
    EXPECT_FALSE(isClientIconPath(writable + "a.png", ""));
}

TEST(promotionrules, RepliesAreReadByTheirRules) {
    const std::string good = entry(R"("中文;English")", R"("market://details?id=a")", R"("/icons/a.png")");
    struct Case {
        std::string label;
        std::string body;
        ReplyStatus status;
        std::vector<std::string> names;
    };
    // Status judges the whole reply and names judges its entries: one unusable entry is dropped
    // while the reply stays Accepted. Only a numeric code is compared, and without truncation, so
    // 200.0 passes and 200.5 does not. The javascript case needs the R"x( delimiter because its
    // text contains )" and would otherwise end the literal early.
    const std::vector<Case> cases = {
        {"ok", R"({"Code":200,"Data":[)" + good + "]}", ReplyStatus::Accepted, {"English"}},
        {"no code", R"({"Data":[)" + good + "]}", ReplyStatus::Accepted, {"English"}},
        {"code as text", R"({"Code":"500","Data":[)" + good + "]}", ReplyStatus::Accepted, {"English"}},
        {"code 200.0", R"({"Code":200.0,"Data":[]})", ReplyStatus::Accepted, {}},
        {"code 500", R"({"Code":500,"Data":[)" + good + "]}", ReplyStatus::BadCode, {}},
        {"code 200.5", R"({"Code":200.5,"Data":[]})", ReplyStatus::BadCode, {}},
        {"keys in any case",
         R"({"cODE":200,"data":[{"name":"n","STOREURL":"","imgUrlSmall":"/i.png"}]})",
         ReplyStatus::Accepted,
         {"n"}},
        {"no data", R"({"Code":200})", ReplyStatus::NoData, {}},
        {"data not an array", R"({"Data":{"Name":"x"}})", ReplyStatus::NoData, {}},
        {"not json", R"({"Data":[)", ReplyStatus::NotJson, {}},
        {"empty object", "{}", ReplyStatus::NotJson, {}},
        {"empty body", "", ReplyStatus::NotJson, {}},
        {"elements not objects",
         R"({"Data":[1,"x",null,[],)" + good + "]}",
         ReplyStatus::Accepted,
         {"English"}},
        {"name not text",
         R"({"Data":[)" + entry("5", R"("market://a")", R"("/a.png")") + "]}",
         ReplyStatus::Accepted,
         {}},
        {"null name",
         R"({"Data":[)" + entry("null", R"("market://a")", R"("/a.png")") + "]}",
         ReplyStatus::Accepted,
         {}},
        {"store link not text",
         R"({"Data":[)" + entry(R"("n")", "[1]", R"("/a.png")") + "]}",
         ReplyStatus::Accepted,
         {}},
        {"store link refused",
         R"({"Data":[)" + entry(R"("n")", R"x("javascript:alert(1)")x", R"("/a.png")") + "]}",
         ReplyStatus::Accepted,
         {}},
        {"icon path refused",
         R"({"Data":[)" + entry(R"("n")", R"("market://a")", R"("@evil/a.png")") + "]}",
         ReplyStatus::Accepted,
         {}},
        {"name without ;",
         R"({"Data":[)" + entry(R"("Whole")", R"("")", R"("/a.png")") + "]}",
         ReplyStatus::Accepted,
         {"Whole"}},
    };
    for (const Case& c : cases) {
        const ParsedReply reply = parseReply(c.body, rules());
        EXPECT_EQ(reply.status, c.status) << c.label;
        // Checked for refused replies as well: "code 500" carries a good entry, yet no game may
        // come out of it.
        EXPECT_EQ(names(reply), c.names) << c.label;
    }
}

TEST(promotionrules, RecordsCarryTheirFieldsAndLanguage) {
    const std::string body =
        R"({"Data":[)" +
        entry(R"("中文;English;More")", R"("market://details?id=a")", R"("/icons/a.png")", "42") + "," +
        entry(R"("中文;English")", R"("")", R"("/icons/b.png")", R"("7")") + "]}";
    const ParsedReply english = parseReply(body, rules(false));
    // Fatal on purpose, since the lines below index both entries.
    ASSERT_EQ(english.games.size(), 2u);
    EXPECT_EQ(english.games[0].name, "English;More") << "after the first ;";
    EXPECT_EQ(english.games[0].sn, "") << "an SN that is not text counts as missing";
    EXPECT_EQ(english.games[0].storeUrl, "market://details?id=a");
    EXPECT_EQ(english.games[0].iconUrl, "http://127.0.0.1:8080/icons/a.png");
    // Built from writableFolder and the icon's file name only; the server's /icons/ directory is
    // not carried over.
    EXPECT_EQ(english.games[0].iconPath, "/data/w/a.png");
    EXPECT_EQ(english.games[1].sn, "7");
    EXPECT_EQ(english.games[1].storeUrl, "");
    // The same body read again: the language setting alone picks the part before the first
    // semicolon.
    const ParsedReply chinese = parseReply(body, rules(true));
    EXPECT_EQ(chinese.games[0].name, "中文");
}

TEST(promotionrules, SizesAreCapped) {
    ReplyRules capped = rules();
    capped.limits.maxEntries = 3;
    // Counted in characters, not bytes: the six-character name below takes 18 bytes in UTF-8 and
    // is cut to four characters, 12 bytes.
    capped.limits.maxNameLength = 4;
    capped.limits.maxUrlLength = 40;
    capped.limits.maxSnLength = 3;
    capped.limits.maxReplyBytes = 1000;
    std::string data;
    for (int i = 0; i < 5; ++i) {
        // Each entry gets its own icon path, /0.png to /4.png, and the body stays well under 1000
        // bytes, so only maxEntries can reduce five to three.
        data += (i ? "," : "") + entry(R"("名字名字名字")", R"("")", "\"/" + std::to_string(i) + ".png\"");
    }
    const ParsedReply reply = parseReply(R"({"Data":[)" + data + "]}", capped);
    ASSERT_EQ(reply.games.size(), 3u);
    EXPECT_EQ(reply.games[0].name, "名字名字") << "cut on a character boundary";

    // The link is 9 + 40 = 49 characters against a limit of 40. The icon path below is 45 before
    // the base is even added, while "/c.png" with its 21-character base comes to 27 and fits.
    const std::string longLink = "\"market://" + std::string(40, 'x') + "\"";
    const std::string longIcon = "\"/" + std::string(40, 'i') + ".png\"";
    const std::string body = R"({"Data":[)" + entry(R"("a")", longLink, R"("/a.png")") + "," +
                             entry(R"("b")", R"("")", longIcon) + "," +
                             entry(R"("c")", R"("")", R"("/c.png")", R"("1234")") + "]}";
    const ParsedReply links = parseReply(body, capped);
    ASSERT_EQ(links.games.size(), 1u) << "long links and icon URLs make their entry unusable";
    EXPECT_EQ(links.games[0].name, "c");
    EXPECT_EQ(links.games[0].sn, "") << "a long SN counts as missing";

    // One byte over the limit. Blank text is not JSON either, so this also shows that the size
    // verdict comes first.
    EXPECT_EQ(parseReply(std::string(1001, ' '), capped).status, ReplyStatus::TooLarge);
}

TEST(promotionrules, InvalidUtf8BecomesReplacementCharacters) {
    const std::string body =
        "{\"Data\":[{\"Name\":\"\xE4\xB8;Nail\xFFSpa\",\"StoreUrl\":\"\",\"ImgUrlSmall\":\"/a.png\"}]}";
    EXPECT_EQ(names(parseReply(body, rules(false))), std::vector<std::string>{"Nail\xEF\xBF\xBDSpa"});
    // The name starts with two bytes of an unfinished three-byte character. Each becomes its own
    // replacement character, and the semicolon after them still separates the languages.
    EXPECT_EQ(names(parseReply(body, rules(true))), std::vector<std::string>{"\xEF\xBF\xBD\xEF\xBF\xBD"});
    // A replacement character already in the text is valid UTF-8 and passes unchanged.
    EXPECT_EQ(sanitiseUtf8("ok \xEF\xBF\xBD stays"), "ok \xEF\xBF\xBD stays");
}

TEST(promotionrules, LoggedTextIsShortAndPrintable) {
    // Control bytes turn into a visible \x and two hex digits, so a newline in the text cannot
    // start a new log line.
    EXPECT_EQ(logExcerpt("a\nb\x1b[31m\x7f"), "a\\x0ab\\x1b[31m\\x7f");
    const std::string logged = logExcerpt(std::string(1000, 'x'), 10);
    // The limit covers the kept text only; the dots come on top, giving 13 characters here.
    EXPECT_EQ(logged, std::string(10, 'x') + "...");
    // Three bytes would end after the first byte of the Chinese character, so the cut moves back
    // to two.
    EXPECT_EQ(logExcerpt("ab\xE4\xB8\xAD", 3), "ab...") << "never half a character";
    // Only the value up to the next & is replaced, so the parameters around it stay readable.
    EXPECT_EQ(hideInstalledValue("http://h/api?sn=a&installed=cn.x,cn.y&z=1"),
              "http://h/api?sn=a&installed=(hidden)&z=1");
    EXPECT_EQ(hideInstalledValue("http://h/api?sn=a"), "http://h/api?sn=a");
}
