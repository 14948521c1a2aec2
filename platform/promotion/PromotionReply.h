// Reading one promotion reply: the JSON rules the server's list replies follow, with every field's type
// and size checked. The body is made valid UTF-8 first (bad bytes become U+FFFD), keys match without
// regard to case, and an entry that cannot be shown safely is left out rather than shown half-checked.
#pragma once

#include "platform/promotion/PromotionConfig.h"
#include "platform/promotion/sGamesInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace promotion {

struct ReplyRules {
    std::string baseUrl;                  // from normaliseBaseUrl; icon paths are joined to it
    std::string writableFolder;           // ends in "/"; icons are stored here
    bool chinese = false;                 // which half of a "first;second" name to keep
    std::vector<std::string> linkSchemes; // store links must pass the facade's allow-list
    PromotionConfig limits;
};

enum class ReplyStatus {
    Accepted, // games holds the usable entries, in the server's order (possibly none)
    TooLarge,
    NotJson, // also an empty JSON value
    NoData,  // no "Data", or "Data" is not an array
    BadCode, // a numeric "Code" other than 200
};

struct ParsedReply {
    ReplyStatus status = ReplyStatus::NotJson;
    std::vector<sGamesInfo> games;
};

// Entries: "Name", "StoreUrl" and "ImgUrlSmall" must be strings (anything else counts as missing, and
// the entry is skipped); "SN" is a string or empty. Elements of "Data" that are not objects are
// skipped, and at most limits.maxEntries entries are read.
ParsedReply parseReply(std::string_view body, const ReplyRules& rules);

// "first;second": first for Chinese, second otherwise; a name without ";" stays whole.
std::string nameForLanguage(const std::string& name, bool chinese);

// Invalid UTF-8 bytes each become U+FFFD.
std::string sanitiseUtf8(std::string_view text);

// For log lines: the text made valid UTF-8, cut to at most maxBytes (on a character boundary, "..."
// appended), control bytes written as \xNN.
std::string logExcerpt(std::string_view text, std::size_t maxBytes = 160);

} // namespace promotion
