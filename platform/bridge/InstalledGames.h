// The installed-games rule of the facade, apart from the Java call so it can be read on its own.
#pragma once

#include <string>

namespace bridge {

// installedApps as the Java side gives it: items each followed by "," (text after the last "," is not
// an item), each holding a ";". Keeps the items containing filter (all when filter is empty), each
// cut just before the character ahead of its first ";" (an item starting with ";" is kept whole) and
// joins them with ","; "null" when nothing is kept.
std::string filterInstalledGames(const std::string& installedApps, const std::string& filter);

} // namespace bridge
