// CParentalGateDialog: the grown-up question. A sum written in words ("What is seven plus five?") that a
// child too young to read cannot answer, with four numbers to pick from. The right number hides the
// dialog and runs the waiting action; a wrong one, or a touch anywhere beside the numbers, just closes it.
//
// Ownership: the texts and the number buttons are children of the background (scene graph); the waiting
// action is held by value and dropped with the dialog. Tells CParentalGate when it opens and closes.
#pragma once

#include "guilib/Classes/gui/kzuUIDialog.h"

#include <array>
#include <functional>
#include <string>

class kzuUISpriteEx;

class CParentalGateDialog : public kzuUIDialog {
public:
    static constexpr int kChoiceCount = 4;

    static CParentalGateDialog* create(std::function<void()> leave);
    bool init() override;

    void onEnter() override;
    void onExit() override;

    const std::string& getQuestion() const { return m_question; }
    int getAnswer() const { return m_first + m_second; }
    kzuUISpriteEx* getChoiceButton(int index) const { return m_choiceButtons.at(index); }
    int getChoiceValue(int index) const { return m_choices.at(index); }
    // A tap on the number at `index`.
    void choose(int index);

private:
    void pickQuestion();
    void buildView();

    std::function<void()> m_leave;
    int m_first = 0;
    int m_second = 0;
    std::array<int, kChoiceCount> m_choices{};
    std::array<kzuUISpriteEx*, kChoiceCount> m_choiceButtons{}; // children of the background
    std::string m_question;
    bool m_answered = false; // one answer per question
};
