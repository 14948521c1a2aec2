/*
 * Turns a sum into words and judges the digits typed against it. pick() draws the two numbers,
 * say() puts their words into a sentence pattern through fill(), and type() collects digits until
 * the second one fixes the verdict. From then on type() just repeats that verdict and erase() does
 * nothing, so a new try needs a new object.
 */
#include "platform/gate/GateQuestion.h"

#include "engine/base/Random.h"

namespace {

std::string fill(const std::string& pattern, const std::string& first, const std::string& second) {
    std::string out = pattern;
    for (const std::string* word : {&first, &second}) {
        const auto at = out.find("%s");
        if (at == std::string::npos) {
            break;
        }
        out.replace(at, 2, *word);
    }
    return out;
}

} // namespace

std::string GateNumberWords::say(int n) const {
    if (n < 0 || n > 99) {
        return std::to_string(n);
    }
    auto at = [](const std::vector<std::string>& list, int i) -> const std::string* {
        return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
    };
    // The lists start at 0, 10 and 20, hence the shifts: 17 takes teens[7], while 47 takes tens[2]
    // here and ones[7] below.
    const std::string* word = n < 10 ? at(ones, n) : n < 20 ? at(teens, n - 10) : at(tens, n / 10 - 2);
    if (word == nullptr) {
        return std::to_string(n);
    }
    if (n < 20 || n % 10 == 0) {
        return *word;
    }
    const std::string* one = at(ones, n % 10);
    return one ? fill(tensJoin.empty() ? "%s %s" : tensJoin, *word, *one) : std::to_string(n);
}

GateQuestion GateQuestion::pick() {
    const int first = eng::randomInt(kFirstLow, kFirstHigh);
    const int second = eng::randomInt(kSecondLow, kSecondHigh);
    return GateQuestion(first, second);
}

GateQuestion::GateQuestion(int first, int second)
    : m_first(first)
    , m_second(second) {}

std::string GateQuestion::say(const std::string& pattern, const GateNumberWords& words) const {
    return fill(pattern, words.say(m_first), words.say(m_second));
}

GateQuestion::Entry GateQuestion::type(int digit) {
    if (m_entry != Entry::Typing || digit < 0 || digit > 9) {
        return m_entry;
    }
    m_typed.push_back(static_cast<char>('0' + digit));
    // With the bounds pick() uses, the sum runs from 11 + 11 = 22 to 59 + 39 = 98, so two digits
    // are enough to match it.
    if (static_cast<int>(m_typed.size()) == kDigits) {
        m_entry = std::stoi(m_typed) == getAnswer() ? Entry::Right : Entry::Wrong;
    }
    return m_entry;
}

void GateQuestion::erase() {
    if (m_entry == Entry::Typing && !m_typed.empty()) {
        m_typed.pop_back();
    }
}
