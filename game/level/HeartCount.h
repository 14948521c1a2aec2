// The heart bar's count: the share of a level's tasks that are done, as the bar shows it.
#pragma once

#include <cstddef>

// (total - remaining) / total x 100, at most 100; 0 for a level without tasks.
float progressPercentage(int total, std::size_t remaining);
