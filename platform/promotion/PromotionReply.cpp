/*
 * Turns a reply body into a list of games, and prepares texts for display and logs. parseReply
 * checks size, JSON, "Data" and "Code" in that order and stops at the first failure; then
 * readEntry judges each element on its own, so one bad entry does not spoil the others. Cutting
 * and cleaning work on decodeUtf8's byte offsets, which keeps multi-byte characters whole.
 */
#include "platform/promotion/PromotionReply.h"

#include "platform/bridge/LinkSchemes.h"
#include "platform/promotion/PromotionIcons.h"
#include "platform/promotion/PromotionUrls.h"

#include "engine/json/Json.h"
#include "engine/text/Utf8.h"

namespace promotion {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The string value of a member, or nothing when it is missing or not a string.
const std::string* stringMember(const eng::Json& entry, std::string_view key) {
    // The result points at the string inside the JSON value, so it must not be used after that
    // value is gone.
    const eng::Json* value = eng::findMemberIgnoringCase(entry, key);
    return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

std::string cutToCodePoints(const std::string& text, std::size_t count) {
    const eng::DecodedText decoded = eng::decodeUtf8(text);
    if (decoded.codePoints.size() <= count) {
        return text;
    }
    // byteOffsets[count] is where the first dropped character starts: with count 2, "aéb" has
    // offsets 0, 1, 3 and is cut to the three bytes of "aé".
    return text.substr(0, decoded.byteOffsets[count]);
}

// One entry of "Data", or false when it cannot be shown.
bool readEntry(const eng::Json& entry, const ReplyRules& rules, sGamesInfo& game) {
    const PromotionConfig& limits = rules.limits;
    const std::string* name = stringMember(entry, "Name");
    const std::string* storeUrl = stringMember(entry, "StoreUrl");
    const std::string* iconPath = stringMember(entry, "ImgUrlSmall");
    if (name == nullptr || storeUrl == nullptr || iconPath == nullptr) {
        return false;
    }
    // An empty store link is accepted and skips the scheme check; the entry is still listed.
    if (storeUrl->size() > limits.maxUrlLength ||
        (!storeUrl->empty() && !bridge::isLinkAllowed(*storeUrl, rules.linkSchemes))) {
        return false;
    }
    const std::string iconUrl = joinServerPath(rules.baseUrl, *iconPath);
    // joinServerPath answers "" for a path it refuses, which drops the entry.
    if (iconUrl.empty() || iconUrl.size() > limits.maxUrlLength) {
        return false;
    }
    const std::string* sn = stringMember(entry, "SN");
    // An overlong "SN" becomes empty instead of being cut, and does not cost the entry its place.
    game.sn = sn != nullptr && sn->size() <= limits.maxSnLength ? *sn : std::string();
    // The language half is picked before the cut, so the limit counts only characters of the half
    // that is kept.
    game.name = cutToCodePoints(nameForLanguage(*name, rules.chinese), limits.maxNameLength);
    game.storeUrl = *storeUrl;
    game.iconUrl = iconUrl;
    game.iconPath = rules.writableFolder + iconFileName(iconUrl);
    return true;
}

} // namespace

std::string nameForLanguage(const std::string& name, bool chinese) {
    // Only the first ";" splits: "A;B;C" gives "A" for Chinese and "B;C" otherwise.
    const std::size_t split = name.find(';');
    if (split == std::string::npos) {
        return name;
    }
    return chinese ? name.substr(0, split) : name.substr(split + 1);
}

std::string sanitiseUtf8(std::string_view text) {
    const eng::DecodedText decoded = eng::decodeUtf8(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < decoded.codePoints.size(); ++i) {
        const std::size_t start = decoded.byteOffsets[i];
        // The last character has no following offset, so it ends where the text ends.
        const std::size_t end = i + 1 < decoded.byteOffsets.size() ? decoded.byteOffsets[i + 1] : text.size();
        const std::string_view bytes = text.substr(start, end - start);
        out += decoded.codePoints[i] == 0xFFFD ? kReplacement : bytes;
    }
    return out;
}

std::string logExcerpt(std::string_view text, std::size_t maxBytes) {
    const std::string clean = sanitiseUtf8(text);
    // Decoded again because the offsets must fit the cleaned text, which can be longer: one bad
    // byte becomes three.
    const eng::DecodedText decoded = eng::decodeUtf8(clean);
    std::size_t end = clean.size();
    if (end > maxBytes) {
        end = 0;
        // Finds the last character start not beyond maxBytes. For "abcé" (5 bytes) and a limit of
        // 4, that is 3, giving "abc...".
        for (const uint32_t offset : decoded.byteOffsets) {
            if (offset > maxBytes) {
                break;
            }
            end = offset;
        }
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(clean[i]);
        // Escaping comes after the cut, so the result can exceed maxBytes. A line feed becomes
        // \x0a, which keeps the excerpt on one log line.
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        } else {
            out += clean[i];
        }
    }
    if (end < clean.size()) {
        out += "...";
    }
    return out;
}

ParsedReply parseReply(std::string_view body, const ReplyRules& rules) {
    ParsedReply reply;
    // Checked before the body is copied and decoded, so an oversized reply costs no parsing.
    if (body.size() > rules.limits.maxReplyBytes) {
        reply.status = ReplyStatus::TooLarge;
        return reply;
    }
    const eng::JsonParseResult parsed = eng::parseJson(sanitiseUtf8(body));
    if (!parsed.ok() || parsed.value.empty()) {
        reply.status = ReplyStatus::NotJson;
        return reply;
    }
    const eng::Json* data = eng::findMemberIgnoringCase(parsed.value, "Data");
    if (data == nullptr || !data->is_array()) {
        reply.status = ReplyStatus::NoData;
        return reply;
    }
    const eng::Json* code = eng::findMemberIgnoringCase(parsed.value, "Code");
    // A missing or non-numeric "Code" is let through. As "Data" is checked earlier, a reply
    // failing both reports NoData.
    if (code != nullptr && code->is_number() && eng::intOr(code, 0) != 200) {
        reply.status = ReplyStatus::BadCode;
        return reply;
    }
    reply.status = ReplyStatus::Accepted;
    std::size_t read = 0;
    for (const eng::Json& entry : *data) {
        if (read == rules.limits.maxEntries) {
            break;
        }
        // Skipped elements count too: if the first 32 are unusable and the limit is 32, the list
        // stays empty although later ones might be good.
        ++read;
        sGamesInfo game;
        if (entry.is_object() && readEntry(entry, rules, game)) {
            reply.games.push_back(std::move(game));
        }
    }
    return reply;
}

} // namespace promotion
