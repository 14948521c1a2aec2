// Actions on how a node looks: opacity (fade), colour (tint) and visibility (blink).
//
// Fades and tints start from the node's own opacity or colour at the moment they start (a sweat drop at
// 210 fades in from 210), and end on the target value exactly.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

#include <cstdint>

namespace eng {

class FadeTo : public TimedAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startOn(Node* target) override;
    void update(float t) override;

protected:
    uint8_t endOpacity() const { return _endOpacity; }

private:
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity = 255;
};

// To 255; the reverse is a FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// To 0; the reverse is a FadeIn.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class ColorTo : public TimedAction {
public:
    static ColorTo* create(float duration, const Rgb& color);
    bool init(float duration, const Rgb& color);

    ColorTo* clone() const override;
    void startOn(Node* target) override;
    void update(float t) override;

private:
    Rgb _startColor;
    Rgb _endColor;
};

// Adds signed amounts to each channel of the colour at start; the sums are clamped to 0..255.
class ColorBy : public TimedAction {
public:
    static ColorBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    ColorBy* clone() const override;
    ColorBy* reverse() const override;
    void startOn(Node* target) override;
    void update(float t) override;

private:
    int16_t _deltaR = 0, _deltaG = 0, _deltaB = 0;
    Rgb _startColor;
    Rgb _endColor;
};

// Turns the node off and on `times` times over the duration; the visibility it had at start comes back
// when the action ends or is stopped.
class Blink : public TimedAction {
public:
    static Blink* create(float duration, unsigned times);
    bool init(float duration, unsigned times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startOn(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    unsigned _times = 1;
    bool _originalVisible = true;
};

} // namespace eng
