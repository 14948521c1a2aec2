// Text and file helpers of the toolkit: splitting, the string table lookup, the device language and the
// search path in front.
#pragma once

#include <string>
#include <vector>

// The pieces of text that are each followed by the separator: "a,b,c" gives a and b; "a,b,c," gives
// a, b and c; "a,,b," gives a, "" and b. Empty text or an empty separator gives nothing.
std::vector<std::string> splitString(const std::string& text, const std::string& separator);

// Puts the path in front of the current search paths.
void kzu_SetFirstSearchPath(const std::string& path);

// True when the device language is Chinese.
bool isChinese();

// The string table's text for the key (or its fallback table's), or the key itself when neither has
// one. A key missing from the table is logged once.
std::string getLocalString(const std::string& key);
