// GateQuestion: the grown-up question as plain values, without nodes. A sum of two two-digit numbers
// whose answer always has two digits, written in words, and the digits typed on the number pad so far.
// Two digits typed decide: right or wrong, once. Random tapping thus passes one try in a hundred.
#pragma once

#include <string>
#include <vector>

// How a language writes 0 to 99 in words: "seven", "seventeen", "seventy-seven" / 柒, 拾柒, 柒拾柒.
struct GateNumberWords {
    std::vector<std::string> ones;  // 0 to 9
    std::vector<std::string> teens; // 10 to 19
    std::vector<std::string> tens;  // 20, 30, ... 90
    std::string tensJoin;           // "%s-%s": a ten and a one, in that order

    // Words of n (0 to 99); the digits themselves when the lists are short.
    std::string say(int n) const;
};

class GateQuestion {
public:
    enum class Entry { Typing, Right, Wrong };
    static constexpr int kDigits = 2;
    static constexpr int kFirstLow = 11, kFirstHigh = 59;
    static constexpr int kSecondLow = 11, kSecondHigh = 39;

    // Two numbers from the engine's random generator.
    static GateQuestion pick();
    GateQuestion(int first, int second);

    int getFirst() const { return m_first; }
    int getSecond() const { return m_second; }
    int getAnswer() const { return m_first + m_second; }
    // The question: `pattern` with the two numbers in words in place of its two "%s".
    std::string say(const std::string& pattern, const GateNumberWords& words) const;

    // A digit key (0 to 9). Ignored once decided.
    Entry type(int digit);
    // Takes back the last digit while still typing.
    void erase();
    const std::string& getTyped() const { return m_typed; }
    Entry getEntry() const { return m_entry; }

private:
    int m_first;
    int m_second;
    std::string m_typed;
    Entry m_entry = Entry::Typing;
};
