// Sound helpers of the toolkit, over the engine's audio. A name without "." gets the toolkit's sound
// extension (".wav") appended. Volumes are 0..1 and stored as "bgValume" / "effectValume" when set.
#pragma once

#include <functional>
#include <string>

// The third argument is kept for callers; it has no effect.
void kzu_PlayEffect(const std::string& name, bool loop, bool flag = false);
void kzu_PlayBgMusic(const std::string& name, bool loop);
void kzu_SetBgMusicValume(float volume);
float kzu_GetBgMusicValume();
void kzu_SetEffectValume(float volume);
float kzu_GetEffectValume();

// The sound every toolkit dialog makes as it shows (kzuUIDialog::show): the game sets one that follows
// its own sound switch. Until one is set (or after an empty one), dialogs show silently.
void kzu_SetDialogCue(std::function<void()> cue);
void kzu_PlayDialogCue();
