/*
 * Builds the question, shows it with its number buttons and acts on the one answer it accepts.
 * create runs init, which picks the numbers before the view is built from them; onEnter and onExit
 * keep CParentalGate's pointer to the open question up to date. A tap on a button leads to choose,
 * which hides the dialog and passes the waiting action to CParentalGate::runAnswered only when the
 * value matches the sum. Texts come from the string table, with English ones to fall back on.
 */
#include "platform/gate/CParentalGateDialog.h"

#include "platform/gate/CParentalGate.h"

#include "guilib/Classes/gui/CStrinCfg.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"
#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/Random.h"
#include "engine/render/TextureStore.h"
#include "engine/text/Label.h"
#include "engine/ui/NineSliceSprite.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kPanel = "img/jiazhang_1.png";
constexpr const char* kNumberButton = "img/jiazhang_2.png";
constexpr eng::Rgba kDim{0, 0, 0, 190};
constexpr eng::Rgba kPlum{94, 42, 110, 255};
constexpr eng::Rgba kWhite{255, 255, 255, 255};

// The string table's text, or the English one when the table lacks the key.
std::string text(const std::string& key, const std::string& fallback) {
    const std::string* found = CStrinCfg::getInstance()->find(key);
    return found ? *found : fallback;
}

// The position in the list is the number itself, so "zero" has to stay first: words[7] is "seven".
std::vector<std::string> numberWords() {
    std::vector<std::string> words;
    std::istringstream list(text("gateNumbers", "zero,one,two,three,four,five,six,seven,eight,nine"));
    for (std::string word; std::getline(list, word, ',');) {
        words.push_back(word);
    }
    return words;
}

// The question with the two words in place of its two "%s".
std::string fillIn(std::string pattern, const std::string& first, const std::string& second) {
    for (const std::string* word : {&first, &second}) {
        // Each search starts over: the first word has replaced the first "%s", so the second word
        // lands on the next one. A pattern with fewer marks just leaves words out.
        const auto at = pattern.find("%s");
        if (at == std::string::npos) {
            break;
        }
        pattern.replace(at, 2, *word);
    }
    return pattern;
}

eng::Label* makeLabel(const std::string& words, float size, const eng::Rgba& color, float width) {
    eng::Label* label =
        eng::Label::createWithFontFile(words, kzuUiGlobalData::getInstance()->m_fontName, size,
                                       eng::Size(width, 0), eng::HorizontalAlign::CENTER);
    if (label) {
        label->setTextColor(color);
    }
    return label;
}

} // namespace

CParentalGateDialog* CParentalGateDialog::create(std::function<void()> leave) {
    auto* dialog = new CParentalGateDialog();
    dialog->m_leave = std::move(leave);
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->releaseAtFrameEnd();
    return dialog;
}

bool CParentalGateDialog::init() {
    setCloseOnTouch(true);
    if (!initWithBackground(kPanel, kDim)) {
        return false;
    }
    // Must come before buildView, which reads m_question and m_choices.
    pickQuestion();
    buildView();
    return true;
}

void CParentalGateDialog::pickQuestion() {
    // Two different numbers from two to nine: the sum has two digits often enough that guessing a
    // picture of it is no help.
    m_first = eng::randomInt(2, 9);
    do {
        m_second = eng::randomInt(2, 9);
    } while (m_second == m_first);
    const int answer = getAnswer();
    std::vector<int> offers{answer};
    // For 7 + 5 the offers come from 8 to 16. Nine candidates for four places mean the loop can
    // always finish, and even the smallest sum, 2 + 3 = 5, gives nothing below 1.
    while (offers.size() < kChoiceCount) {
        const int near = answer + eng::randomInt(-4, 4);
        if (near > 0 && std::find(offers.begin(), offers.end(), near) == offers.end()) {
            offers.push_back(near);
        }
    }
    // The answer went in first, so without the shuffle it would always be on the leftmost button.
    std::shuffle(offers.begin(), offers.end(), eng::randomTwister());
    std::copy(offers.begin(), offers.end(), m_choices.begin());

    const std::vector<std::string> words = numberWords();
    auto word = [&](int n) {
        // A table list that is too short falls back to digits for the numbers it lacks.
        return n < static_cast<int>(words.size()) ? words[static_cast<std::size_t>(n)] : std::to_string(n);
    };
    m_question = fillIn(text("gateQuestion", "What is %s plus %s?"), word(m_first), word(m_second));
}

void CParentalGateDialog::buildView() {
    if (m_background == nullptr) {
        return;
    }
    const eng::Size size = m_background->getContentSize();
    if (eng::Label* title = makeLabel(text("gateTitle", "For grown-ups"), 40, kPlum, size.width * 0.86f)) {
        title->setPosition({size.width * 0.5f, size.height * 0.82f});
        m_background->addChild(title);
    }
    if (eng::Label* question = makeLabel(m_question, 46, kPlum, size.width * 0.86f)) {
        question->setPosition({size.width * 0.5f, size.height * 0.6f});
        m_background->addChild(question);
    }
    for (int i = 0; i < kChoiceCount; ++i) {
        eng::Label* number = makeLabel(std::to_string(m_choices[static_cast<std::size_t>(i)]), 50, kWhite, 0);
        kzuUISpriteEx* button = kzuUISpriteEx::create(kNumberButton, number);
        if (button == nullptr) {
            // Leaves a null in m_choiceButtons at this index; the other buttons keep their own
            // index and place.
            continue;
        }
        // The centres lie at 0.17, 0.39, 0.61 and 0.83 of the width, evenly around the middle;
        // another kChoiceCount needs other numbers here.
        button->setPosition({size.width * (0.17f + 0.22f * static_cast<float>(i)), size.height * 0.27f});
        button->setEndTouchCallback(eng::Call::create([this, i] { choose(i); }));
        m_background->addChild(button);
        m_choiceButtons[static_cast<std::size_t>(i)] = button;
    }
}

void CParentalGateDialog::onEnter() {
    kzuUIDialog::onEnter();
    CParentalGate::questionOpened(this);
}

void CParentalGateDialog::onExit() {
    CParentalGate::questionClosed(this);
    kzuUIDialog::onExit();
}

void CParentalGateDialog::choose(int index) {
    if (m_answered || index < 0 || index >= kChoiceCount) {
        return;
    }
    // Set before hide, so a second tap while the dialog is closing cannot run the action again or
    // try another number.
    m_answered = true;
    // Hiding may remove the dialog at once; it stays alive until the action has run.
    eng::RefPtr<CParentalGateDialog> self(this);
    // Taken out of the member first, so nothing that happens to the dialog in hide can drop it.
    // After a wrong answer the local copy is simply discarded on return.
    std::function<void()> leave = std::move(m_leave);
    m_leave = nullptr;
    hide();
    if (m_choices[static_cast<std::size_t>(index)] == getAnswer() && leave) {
        CParentalGate::runAnswered(leave);
    }
}
