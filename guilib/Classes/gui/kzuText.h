// Text helpers of the toolkit: splitting and the string table lookup.
#pragma once

#include <string>
#include <vector>

// The pieces of text that are each followed by the separator: "a,b,c" gives a and b; "a,b,c," gives
// a, b and c; "a,,b," gives a, "" and b. Empty text or an empty separator gives nothing.
std::vector<std::string> splitString(const std::string& text, const std::string& separator);

// True when the device language is Chinese.
bool isChinese();

// The string table's text for the key, or the key itself when the table has no entry.
std::string getLocalString(const std::string& key);
