// CParentalGateDialog: the grown-up question. A sum of two two-digit numbers written in words ("What is
// forty-seven plus twenty-six?"), which a child too young to read cannot answer, and a number pad to type
// the answer on: two digits decide. The right answer hides the dialog and runs the waiting action; a
// wrong one hides it and makes the gate wait (CParentalGate::kWaitSeconds). A touch beside the panel
// just closes it. While the gate waits, the dialog shows an hourglass and the seconds left instead of a
// question, and turns into the question when the wait is over.
//
// Ownership: the texts, slots and keys are children of the background (scene graph); the waiting action
// is held by value and dropped with the dialog. Tells CParentalGate when it opens and closes.
#pragma once

#include "platform/gate/GateQuestion.h"

#include "guilib/Classes/gui/kzuUIDialog.h"

#include <array>
#include <functional>
#include <string>

class kzuUISpriteEx;

namespace eng {
class Label;
class Node;
} // namespace eng

class CParentalGateDialog : public kzuUIDialog {
public:
    static constexpr int kEraseKey = 10; // keys 0 to 9 are the digits
    static constexpr int kKeyCount = 11;

    static CParentalGateDialog* create(std::function<void()> leave);
    bool init() override;

    void onEnter() override;
    void onExit() override;
    // Closes only for a touch that ends beside the panel: a finger between two keys keeps the question.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Showing the time left instead of a question.
    bool isWaiting() const { return m_waiting; }
    // The question in words; empty while waiting.
    const std::string& getQuestion() const { return m_text; }
    int getAnswer() const { return m_question.getAnswer(); }
    const std::string& getTyped() const { return m_question.getTyped(); }
    // The key for a digit (0 to 9) or kEraseKey; null while waiting.
    kzuUISpriteEx* getKey(int key) const;
    // A tap on a key.
    void press(int key);

private:
    CParentalGateDialog();
    void buildWait();
    void buildQuestion();
    void addSlot(int index, const eng::Vec2& place);
    void addKey(int key, const eng::Vec2& place);
    void tickWait();
    void showTyped();
    void decide(GateQuestion::Entry entry);

    std::function<void()> m_leave;
    GateQuestion m_question;
    std::string m_text;
    bool m_waiting = false;
    bool m_decided = false;                                        // one answer per question
    std::array<kzuUISpriteEx*, kKeyCount> m_keys{};                // children of the background
    std::array<eng::Label*, GateQuestion::kDigits> m_slotDigits{}; // children of the slots
    eng::Node* m_waitView = nullptr;                               // child of the background while waiting
    eng::Label* m_secondsLeft = nullptr;                           // child of the wait view
};
