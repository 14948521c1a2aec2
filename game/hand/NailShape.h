// The five nail shapes of level three, counted from 1 as the shape buttons and the close-up count them:
// 1 "yuan" (round), 2 "fangyuan" (rounded square), 3 "fang" (square), 4 "tuoyuan" (oval), 5 "jian"
// (pointed). The word names the shape's pictures ("meijia_%s_1.png" ...). Any other number is round.
#pragma once

constexpr int kNailShapeCount = 5;

const char* nailShapeWord(int shape);
