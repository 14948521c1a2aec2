// The device language: which of the languages the game knows the player's system is set to.
#pragma once

#include <string>
#include <string_view>

namespace eng {

enum class Language {
    English,
    Chinese,
    Spanish,
    Russian,
    Japanese,
    Portuguese,
    Vietnamese,
};

// From a language code or locale name ("zh", "zh_CN.UTF-8", "pt-BR"), letter case ignored. Anything not
// listed above counts as English.
Language languageFromCode(std::string_view code);

// The language part of the locale the POSIX rules pick for messages: LC_ALL, else LC_MESSAGES, else LANG
// (the first that is set and not empty), lower case. "C", "POSIX" and nothing at all give "en".
std::string languageCodeFromLocale(std::string_view lcAll, std::string_view lcMessages,
                                   std::string_view lang);

// languageCodeFromLocale over this process's environment.
std::string languageCodeFromEnvironment();

} // namespace eng
