/*
 * Shows the gate's panel and turns key presses into one decision. init builds either the countdown
 * or the question, depending on the wait CParentalGate reports, and tickWait swaps the first for
 * the second when the time is up. Each press goes to GateQuestion, which judges the digits typed
 * so far; its verdict reaches decide, which hides the panel and then runs the action or starts the
 * wait. m_waiting blocks the keys during the countdown, and m_decided makes sure the dialog
 * settles only once, by an answer or by a touch outside.
 */
#include "platform/gate/CParentalGateDialog.h"

#include "platform/gate/CParentalGate.h"

#include "guilib/Classes/gui/CStrinCfg.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"
#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/actions/InstantActions.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/NineSliceSprite.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kPanel = "img/jiazhang_1.png";
constexpr const char* kKey = "img/jiazhang_2.png";
constexpr const char* kEraseKeyPicture = "img/jiazhang_3.png";
constexpr const char* kHourglass = "img/jiazhang_4.png";
constexpr const char* kSlot = "img/jiazhang_5.png";
constexpr const char* kWaitTimerKey = "parentalGateWait";
// Big enough for a grown-up's thumb on a small phone: keys of 132 x 112 design units with gaps between.
constexpr float kPanelWidth = 580.0f;
constexpr float kPanelHeight = 900.0f;
// Distance between key centres: with keys of 132 x 112 this leaves gaps of 18 across and 14 down.
constexpr float kKeyPitchX = 150.0f;
constexpr float kKeyPitchY = 126.0f;
constexpr float kBottomRowY = 96.0f;
constexpr eng::Rgba kDim{0, 0, 0, 190};
constexpr eng::Rgba kPlum{94, 42, 110, 255};
constexpr eng::Rgba kWhite{255, 255, 255, 255};

// The string table's text, or the English one when the table lacks the key.
std::string text(const std::string& key, const std::string& fallback) {
    const std::string* found = CStrinCfg::getInstance()->find(key);
    return found ? *found : fallback;
}

// Splits a comma-separated table entry into words. Spaces around commas are kept as part of the
// words, so a translation must be written without them.
std::vector<std::string> list(const std::string& key, const std::string& fallback) {
    std::vector<std::string> words;
    std::istringstream in(text(key, fallback));
    for (std::string word; std::getline(in, word, ',');) {
        words.push_back(word);
    }
    return words;
}

// The words count by position, so a translated list must keep the order and length of the
// fallback: ones start at zero, teens at ten, tens at twenty.
GateNumberWords numberWords() {
    GateNumberWords words;
    words.ones = list("gateNumbers", "zero,one,two,three,four,five,six,seven,eight,nine");
    words.teens = list("gateTeens", "ten,eleven,twelve,thirteen,fourteen,fifteen,sixteen,seventeen,eighteen,"
                                    "nineteen");
    words.tens = list("gateTens", "twenty,thirty,forty,fifty,sixty,seventy,eighty,ninety");
    words.tensJoin = text("gateTensJoin", "%s-%s");
    return words;
}

eng::Label* makeLabel(const std::string& words, float size, const eng::Rgba& color, float width) {
    eng::Label* label =
        eng::Label::createWithFontFile(words, kzuUiGlobalData::getInstance()->m_fontName, size,
                                       eng::Size(width, 0), eng::HorizontalAlign::CENTER);
    // The label can be null, and that is passed on: callers test it before placing it.
    if (label) {
        label->setTextColor(color);
    }
    return label;
}

// The pad as a phone lays it out: 1 2 3 / 4 5 6 / 7 8 9 / erase 0.
eng::Vec2 keyPlace(int key, float centreX) {
    if (key == 0) {
        return {centreX, kBottomRowY};
    }
    if (key == CParentalGateDialog::kEraseKey) {
        return {centreX - kKeyPitchX, kBottomRowY};
    }
    // Key 6 gives row 1 and column 2, so it sits 150 right of the centre at height 96 + 126 * 2 =
    // 348. Heights grow upwards, hence 3 - row.
    const int row = (key - 1) / 3; // 0 is the top row
    const int column = (key - 1) % 3;
    return {centreX + kKeyPitchX * static_cast<float>(column - 1),
            kBottomRowY + kKeyPitchY * static_cast<float>(3 - row)};
}

} // namespace

// The dialog owns the action from here on. If init fails the dialog is deleted and the action goes
// with it, never run. Otherwise its creation reference is dropped at the frame's end, so the
// caller has to show it straight away, as CParentalGate does.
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
    if (!initWithBackground(kPanel, kDim)) {
        return false;
    }
    setName("parentalGate");
    setBackgroundSize(kPanelWidth, kPanelHeight);
    // A request during the wait still opens the dialog, but without a question to guess at.
    if (CParentalGate::getWaitLeft() > 0.0) {
        buildWait();
    } else {
        buildQuestion();
    }
    return true;
}

// The question is picked at construction, even when the countdown comes first, and the same one is
// asked afterwards.
CParentalGateDialog::CParentalGateDialog()
    : m_question(GateQuestion::pick()) {}

void CParentalGateDialog::buildWait() {
    // Set before the background test, so press and getKey refuse keys even if nothing can be
    // drawn.
    m_waiting = true;
    if (m_background == nullptr) {
        return;
    }
    const eng::Size size = m_background->getContentSize();
    // One node for the whole wait, so the question can take its place.
    m_waitView = eng::Node::create();
    m_waitView->setContentSize(size);
    m_background->addChild(m_waitView);
    if (eng::Label* title = makeLabel(text("gateTitle", "For grown-ups"), 40, kPlum, size.width * 0.86f)) {
        title->setPosition({size.width * 0.5f, size.height - 52.0f});
        m_waitView->addChild(title);
    }
    if (eng::Sprite* hourglass = eng::Sprite::create(kHourglass)) {
        hourglass->setPosition({size.width * 0.5f, size.height * 0.64f});
        m_waitView->addChild(hourglass);
    }
    // The seconds as a big number: a child sees it count down, a grown-up reads the line below.
    m_secondsLeft = makeLabel("", 110, kPlum, 0);
    if (m_secondsLeft) {
        m_secondsLeft->setName("gateSecondsLeft");
        m_secondsLeft->setPosition({size.width * 0.5f, size.height * 0.36f});
        m_waitView->addChild(m_secondsLeft);
    }
    if (eng::Label* line =
            makeLabel(text("gateWait", "Please wait, then try again."), 38, kPlum, size.width * 0.86f)) {
        line->setName("gateWait");
        line->setPosition({size.width * 0.5f, size.height * 0.18f});
        m_waitView->addChild(line);
    }
    // Fills in the number at once; the timer's first tick comes only a quarter of a second later.
    tickWait();
    schedule([this](float) { tickWait(); }, 0.25f, kWaitTimerKey);
}

void CParentalGateDialog::tickWait() {
    const double left = CParentalGate::getWaitLeft();
    if (left > 0.0) {
        if (m_secondsLeft) {
            // Rounded up, so 14.2 shows 15 and 0.3 shows 1: the display does not reach 0 while the
            // wait still runs.
            m_secondsLeft->setString(std::to_string(static_cast<int>(std::ceil(left))));
        }
        return;
    }
    // Keeps the question from being built twice, since buildQuestion clears m_waiting.
    if (!m_waiting) {
        return;
    }
    // The wait is over: the same dialog asks now.
    unschedule(kWaitTimerKey);
    if (m_waitView) {
        m_waitView->detach();
    }
    // The number label was a child of the detached view and may be gone with it, so both pointers
    // are cleared.
    m_waitView = nullptr;
    m_secondsLeft = nullptr;
    buildQuestion();
}

// Called from init, or from tickWait after the countdown. The question's text is made even without
// a background; everything after that needs the panel.
void CParentalGateDialog::buildQuestion() {
    m_waiting = false;
    m_text = m_question.say(text("gateQuestion", "What is %s plus %s?"), numberWords());
    if (m_background == nullptr) {
        return;
    }
    const eng::Size size = m_background->getContentSize();
    const float centreX = size.width * 0.5f;
    if (eng::Label* title = makeLabel(text("gateTitle", "For grown-ups"), 40, kPlum, size.width * 0.86f)) {
        title->setPosition({centreX, size.height - 52.0f});
        m_background->addChild(title);
    }
    if (eng::Label* question = makeLabel(m_text, 42, kPlum, size.width * 0.9f)) {
        question->setName("gateQuestion");
        question->setPosition({centreX, size.height - 150.0f});
        m_background->addChild(question);
    }
    for (int i = 0; i < GateQuestion::kDigits; ++i) {
        // Slots are 120 apart and the 0.5 centres a pair: slot 0 is 60 left of the middle, slot 1
        // is 60 right.
        addSlot(i, {centreX + (static_cast<float>(i) - 0.5f) * 120.0f, size.height - 282.0f});
    }
    for (int key = 0; key < kKeyCount; ++key) {
        addKey(key, keyPlace(key, centreX));
    }
}

void CParentalGateDialog::addSlot(int index, const eng::Vec2& place) {
    eng::Sprite* slot = eng::Sprite::create(kSlot);
    if (slot == nullptr) {
        return;
    }
    slot->setName("gateSlot");
    slot->setPosition(place);
    m_background->addChild(slot);
    eng::Label* digit = makeLabel("", 64, kPlum, 0);
    if (digit) {
        const eng::Size slotSize = slot->getContentSize();
        digit->setPosition({slotSize.width * 0.5f, slotSize.height * 0.5f});
        slot->addChild(digit);
    }
    // Stored even when null, which is why showTyped tests each entry.
    m_slotDigits[static_cast<std::size_t>(index)] = digit;
}

void CParentalGateDialog::addKey(int key, const eng::Vec2& place) {
    kzuUISpriteEx* button = key == kEraseKey
                                ? kzuUISpriteEx::create(kEraseKeyPicture)
                                : kzuUISpriteEx::create(kKey, makeLabel(std::to_string(key), 60, kWhite, 0));
    if (button == nullptr) {
        return;
    }
    button->setName(key == kEraseKey ? "gateErase" : "gateKey");
    button->setPosition(place);
    button->setEndTouchCallback(eng::Call::create([this, key] { press(key); }));
    m_background->addChild(button);
    m_keys[static_cast<std::size_t>(key)] = button;
}

// Null while the countdown shows, as the keys are not built yet, and for a number outside the pad.
kzuUISpriteEx* CParentalGateDialog::getKey(int key) const {
    if (m_waiting || key < 0 || key >= kKeyCount) {
        return nullptr;
    }
    return m_keys[static_cast<std::size_t>(key)];
}

void CParentalGateDialog::press(int key) {
    // Once decided, further presses do nothing, even if the panel is still on screen while it
    // hides.
    if (m_waiting || m_decided || key < 0 || key >= kKeyCount) {
        return;
    }
    if (key == kEraseKey) {
        m_question.erase();
        showTyped();
        return;
    }
    const GateQuestion::Entry entry = m_question.type(key);
    // Drawn before the verdict is acted on, so the last digit is in its slot when the panel starts
    // to hide.
    showTyped();
    if (entry != GateQuestion::Entry::Typing) {
        decide(entry);
    }
}

void CParentalGateDialog::showTyped() {
    const std::string& typed = m_question.getTyped();
    for (std::size_t i = 0; i < m_slotDigits.size(); ++i) {
        if (m_slotDigits[i]) {
            m_slotDigits[i]->setString(i < typed.size() ? std::string(1, typed[i]) : std::string());
        }
    }
}

void CParentalGateDialog::decide(GateQuestion::Entry entry) {
    // Set first, so that no touch or key arriving during hide can settle the dialog a second time.
    m_decided = true;
    // Hiding may remove the dialog at once; it stays alive until the action has run.
    eng::RefPtr<CParentalGateDialog> self(this);
    // Moved out of the member, so the action can run at most once; after a wrong answer it is
    // simply destroyed with this local.
    std::function<void()> leave = std::move(m_leave);
    m_leave = nullptr;
    hide();
    if (entry == GateQuestion::Entry::Right) {
        if (leave) {
            // Through the gate and not directly: while it runs, a gated call made by the action
            // passes without a second question.
            CParentalGate::runAnswered(leave);
        }
        return;
    }
    CParentalGate::answeredWrong();
}

// Closes the dialog on a touch beside the panel, during the countdown too. The action is not run
// and no new wait begins; one already running goes on, since CParentalGate holds it.
void CParentalGateDialog::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_decided || touch == nullptr || m_background == nullptr) {
        return;
    }
    // In the panel's own coordinates its corners are (0, 0) and its size; the edges count as
    // inside.
    const eng::Vec2 at = m_background->toLocal(touch->getLocation());
    const eng::Size size = m_background->getContentSize();
    const bool onPanel = at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height;
    if (!onPanel) {
        m_decided = true;
        hide();
    }
}

// Registers the dialog only once it is in a scene; from then on CParentalGate drops further
// questions.
void CParentalGateDialog::onEnter() {
    kzuUIDialog::onEnter();
    CParentalGate::questionOpened(this);
}

// Unregisters on every way out, including a scene change, so the gate can ask again.
void CParentalGateDialog::onExit() {
    CParentalGate::questionClosed(this);
    kzuUIDialog::onExit();
}
