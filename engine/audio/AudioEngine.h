// AudioEngine: one background music track and any number of short sound effects, over SDL2_mixer.
//
// Main thread only. Sound names are found like every other resource (search paths); a name that cannot
// be found or decoded is logged once and plays as silence. When no audio device can be opened every
// call is silence as well, so the game runs the same without a sound card. Headless runs use SDL's dummy
// driver, which mixes for real: what is playing, paused and how loud can be asked at any time.
//
// Mixing keeps headroom: every source enters the mixer at getMixHeadroom() of its level, and a peak limiter
// on the mixed stream gives the level back without letting any sample reach full scale (effects over the
// music duck it for a moment instead of clipping).
//
// Owns: the mixer device (opened by the first getInstance, closed by destroyInstance), the loaded music
// track, the cache of decoded effects and the resampled copies made for effects played at another pitch.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

class PeakLimiter; // keeps the mixed stream below full scale

// One played effect. 0 means nothing was played; ids are never reused within a run.
using AudioEffectId = unsigned;

class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Stops every sound, frees them and closes the device. The next getInstance opens it again.
    static void destroyInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // False when no device could be opened (everything is then silence).
    bool isDeviceOpen() const { return _deviceOpen; }
    // The fraction of each volume handed to the mixer (1 when the device's format has no limiter).
    float getMixHeadroom() const { return _headroom; }

    // ---- Background music (one track) --------------------------------------------------------------
    void preloadMusic(const std::string& name);
    // Replaces the current track and plays from the start.
    void playMusic(const std::string& name, bool loop = false);
    void stopMusic();
    // Pause and resume keep the position. Resume does nothing unless the music is paused.
    void pauseMusic();
    void resumeMusic();
    void rewindMusic();
    // Started, not paused and not finished.
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    // The name given to the last play ("" after stop). Kept even when the file was missing.
    const std::string& getMusicName() const { return _musicName; }
    bool isMusicLooping() const { return _musicLoop; }
    // Seconds into the track; 0 when none is loaded.
    double getMusicPosition() const;
    // 0..1; values outside are clamped.
    float getMusicVolume() const { return _musicVolume; }
    void setMusicVolume(float volume);

    // ---- Effects ----------------------------------------------------------------------------------
    // pitch 1 is unchanged (clamped to 0.5..2), pan -1 left .. 1 right, gain 0..1 on top of the effects
    // volume. Returns 0 when nothing plays (missing file, no device).
    AudioEffectId playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                             float gain = 1.0f);
    void pauseEffect(AudioEffectId id);
    void resumeEffect(AudioEffectId id);
    void stopEffect(AudioEffectId id);
    void pauseAllEffects();
    void resumeAllEffects();
    // Looping effects included.
    void stopAllEffects();
    // Playing and not paused.
    bool isEffectPlaying(AudioEffectId id) const;
    bool isEffectPaused(AudioEffectId id) const;
    // Effects playing or paused.
    std::size_t getActiveEffectCount() const;
    // The file name the effect was played with; "" for an unknown or finished id.
    std::string getEffectName(AudioEffectId id) const;
    // 0..1; applies to playing effects at once.
    float getEffectVolume() const { return _effectsVolume; }
    void setEffectVolume(float volume);

    void preloadEffect(const std::string& name);
    // Stops the effect wherever it plays, then frees it.
    void unloadEffect(const std::string& name);
    bool isEffectLoaded(const std::string& name) const;

private:
    // One mixer channel and the effect last started on it.
    struct Channel {
        AudioEffectId id = 0;
        std::string name;
        float gain = 1.0f;
        bool paused = false;
        // Resampled copy for pitch != 1; owned here, the chunk only points at the samples.
        Mix_Chunk* pitched = nullptr;
        std::vector<int16_t> pitchedSamples;
    };

    AudioEngine();
    ~AudioEngine();

    std::string resolve(const std::string& name) const;
    void reportUndecodable(const std::string& name) const;
    Mix_Chunk* loadEffect(const std::string& name);
    bool loadMusic(const std::string& name);
    void freeMusic();
    int channelOf(AudioEffectId id) const;
    bool isChannelActive(int channel) const;
    int startOnFreeChannel(Mix_Chunk* chunk, bool loop);
    void releasePitched(Channel& channel);
    void applyChannelVolume(int channel) const;

    bool _deviceOpen = false;
    bool _ownsAudioSubsystem = false;
    int _deviceChannels = 2;
    bool _deviceIsS16 = false;
    float _headroom = 1.0f;
    std::unique_ptr<PeakLimiter> _limiter; // read by the mixer's thread while attached

    _Mix_Music* _music = nullptr;
    std::string _musicFile; // full path of the loaded track
    std::string _musicName;
    bool _musicLoop = false;
    bool _musicPaused = false;
    float _musicVolume = 1.0f;

    std::unordered_map<std::string, Mix_Chunk*> _effects; // by full path
    std::vector<Channel> _channels;                       // by mixer channel number
    AudioEffectId _nextEffectId = 1;
    float _effectsVolume = 1.0f;

    mutable std::set<std::string> _reportedUndecodable;
};

} // namespace eng
