/*
 * Reduces locale names to a lower-case language code and maps that code to a Language. An unlisted
 * code such as "fr" passes through languageCodeFromLocale unchanged and becomes English only in
 * languageFromCode.
 */
#include "engine/platform/Language.h"

#include <cstdlib>

namespace eng {

namespace {
// Touches A to Z only, so the result does not depend on the process's locale.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty look the same to the caller. The view points into the environment itself, so
    // it must be used before that variable changes.
    return value == nullptr ? std::string_view() : std::string_view(value);
}
} // namespace

Language languageFromCode(std::string_view code) {
    const std::string language = lowerAscii(code.substr(0, code.find_first_of("_-.@")));
    struct Entry {
        const char* code;
        Language language;
    };
    static constexpr Entry known[] = {
        {"en", Language::English},    {"zh", Language::Chinese},  {"es", Language::Spanish},
        {"ru", Language::Russian},    {"ja", Language::Japanese}, {"pt", Language::Portuguese},
        {"vi", Language::Vietnamese},
    };
    for (const Entry& entry : known) {
        if (language == entry.code) {
            return entry.language;
        }
    }
    return Language::English;
}

std::string languageCodeFromLocale(std::string_view lcAll, std::string_view lcMessages,
                                   std::string_view lang) {
    std::string_view locale;
    for (const std::string_view candidate : {lcAll, lcMessages, lang}) {
        if (!candidate.empty()) {
            locale = candidate;
            break;
        }
    }
    // "pt_BR.UTF-8" is cut at the underscore to "pt"; with no separator the whole text is kept.
    // "C.UTF-8" becomes "c" and so counts as "en" below.
    const std::string code = lowerAscii(locale.substr(0, locale.find_first_of("_-.@")));
    if (code.empty() || code == "c" || code == "posix") {
        return "en";
    }
    return code;
}

std::string languageCodeFromEnvironment() {
    return languageCodeFromLocale(environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG"));
}

} // namespace eng
