/*
 * Plays one music track and many overlapping sound effects through SDL_mixer. Names are resolved
 * to paths, and decoded effects are cached by path, while each mixer channel has a slot of the
 * same index that records what it plays. Callers hold effect ids, which are looked up in the slots
 * on each use, so an id whose sound has ended simply finds nothing. Volumes are scaled down by a
 * headroom factor on the way into the mixer, and a limiter on the finished mix raises the level
 * again. Without an open device, loading fails and nothing plays.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/PeakLimiter.h"
#include "engine/audio/PitchShift.h"
#include "engine/base/Log.h"
#include "engine/resources/ResourceFiles.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Created by the first getInstance call. After destroyInstance, the next getInstance builds a
// fresh engine, so references kept from before are dangling.
AudioEngine* g_audioEngine = nullptr;

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
// Every source enters the mix at a quarter of its level, so four full-scale sounds can add up before the
// mixer saturates; the limiter gives the level back and keeps the sum below the ceiling.
constexpr float kMixHeadroom = 0.25f;
constexpr float kMixCeiling = 0.9f;

// Maps 0..1 to the mixer's 0..128. Full volume with the headroom of 0.25 becomes 32.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Post-mix hook, called by the mixer from its audio callback with the finished mix, which is
// limited in place.
void limitMix(void* limiter, Uint8* stream, int bytes) {
    auto* peak = static_cast<PeakLimiter*>(limiter);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The hook is installed only for 32-bit float and 16-bit integer output, so any other format
    // here means 2 bytes per sample. In 16-bit stereo a frame is 4 bytes, and 4096 bytes are 1024
    // frames.
    const auto frameBytes = static_cast<std::size_t>(channels) * (format == AUDIO_F32SYS ? 4u : 2u);
    const std::size_t frames = static_cast<std::size_t>(bytes) / frameBytes;
    if (format == AUDIO_F32SYS) {
        peak->process(reinterpret_cast<float*>(stream), frames);
    } else {
        peak->process(reinterpret_cast<int16_t*>(stream), frames);
    }
}

Uint8 panLevel(float side) {
    return static_cast<Uint8>(std::lround(std::clamp(side, 0.0f, 1.0f) * 255.0f));
}
} // namespace

AudioEngine& AudioEngine::getInstance() {
    if (g_audioEngine == nullptr) {
        g_audioEngine = new AudioEngine();
    }
    return *g_audioEngine;
}

void AudioEngine::destroyInstance() {
    delete g_audioEngine;
    g_audioEngine = nullptr;
}

AudioEngine::AudioEngine() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("AudioEngine: no audio (%s); sound is off", SDL_GetError());
            return;
        }
        // Remembered so that the destructor shuts the subsystem down only if this engine started
        // it, even when opening the device fails below.
        _ownsAudioSubsystem = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        log("AudioEngine: cannot open the audio device (%s); sound is off", Mix_GetError());
        return;
    }
    _deviceOpen = true;
    int frequency = 0;
    Uint16 format = 0;
    // The device may run with other values than those requested, so the real ones are read back;
    // the limiter and the pitch code depend on them.
    Mix_QuerySpec(&frequency, &format, &_deviceChannels);
    _deviceIsS16 = format == AUDIO_S16SYS;
    // Headroom is set only together with the limiter that makes up for it: 0.25 on the way in, a
    // gain of 1 / 0.25 = 4 on the way out.
    if (_deviceIsS16 || format == AUDIO_F32SYS) {
        _headroom = kMixHeadroom;
        _limiter =
            std::make_unique<PeakLimiter>(1.0f / kMixHeadroom, kMixCeiling, frequency, _deviceChannels);
        // The mixer keeps this raw pointer, so the limiter must outlive the hook; the destructor
        // removes the hook before members are destroyed.
        Mix_SetPostMix(limitMix, _limiter.get());
    }
    // Slot i describes mixer channel i, so the vector has to match the number of channels the
    // mixer reports.
    _channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)));
    Mix_VolumeMusic(mixerVolume(_musicVolume * _headroom));
}

// The order matters: playback halts and the limiter hook goes first, then the samples and the
// music are freed, and only then is the mixer closed.
AudioEngine::~AudioEngine() {
    if (_deviceOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_SetPostMix(nullptr, nullptr);
    }
    for (Channel& channel : _channels) {
        releasePitched(channel);
    }
    for (auto& [path, chunk] : _effects) {
        Mix_FreeChunk(chunk);
    }
    freeMusic();
    if (_deviceOpen) {
        Mix_CloseAudio();
    }
    if (_ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// A missing file is logged once by the file utilities.
std::string AudioEngine::resolve(const std::string& name) const {
    return ResourceFiles::getInstance().resolvePath(name);
}

void AudioEngine::reportUndecodable(const std::string& name) const {
    // insert reports whether the name is new, so a broken sound requested over and over is logged
    // once per name.
    if (_reportedUndecodable.insert(name).second) {
        log("AudioEngine: cannot decode sound %s", name.c_str());
    }
}

// ---- Background music ---------------------------------------------------------------------------

bool AudioEngine::loadMusic(const std::string& name) {
    if (!_deviceOpen) {
        return false;
    }
    const std::string path = resolve(name);
    if (path.empty()) {
        return false;
    }
    // The loaded track is reused when the path matches, so playing a preloaded track does not read
    // the file again.
    if (_music != nullptr && path == _musicFile) {
        return true;
    }
    // An unresolved name returns before this point and leaves the old track loaded; a file that
    // cannot be decoded leaves none.
    freeMusic();
    _music = Mix_LoadMUS(path.c_str());
    if (_music == nullptr) {
        reportUndecodable(name);
        return false;
    }
    _musicFile = path;
    return true;
}

void AudioEngine::freeMusic() {
    if (_music != nullptr) {
        Mix_FreeMusic(_music); // halts it first when playing
        _music = nullptr;
    }
    _musicFile.clear();
}

void AudioEngine::preloadMusic(const std::string& name) {
    // Loading another file would free the current track and cut it off. Mix_PlayingMusic is also
    // nonzero for paused music, so a paused track is kept too.
    if (_music != nullptr && Mix_PlayingMusic() != 0 && resolve(name) != _musicFile) {
        return; // the playing track stays; preloading is only a hint
    }
    loadMusic(name);
}

void AudioEngine::playMusic(const std::string& name, bool loop) {
    // The request is recorded before loading, so name and loop flag are kept even if nothing can
    // be played.
    _musicName = name;
    _musicLoop = loop;
    _musicPaused = false;
    if (_deviceOpen) {
        Mix_HaltMusic();
    }
    if (!loadMusic(name)) {
        return;
    }
    Mix_VolumeMusic(mixerVolume(_musicVolume * _headroom));
    // For music, -1 loops without end and 1 plays once; effect channels count extra repeats
    // instead, so there 0 means once.
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
        log("AudioEngine: cannot play \"%s\" (%s)", name.c_str(), Mix_GetError());
    }
}

// Halts playback but keeps the track loaded, so the same file can start again without loading.
void AudioEngine::stopMusic() {
    if (_deviceOpen) {
        Mix_HaltMusic();
    }
    _musicName.clear();
    _musicLoop = false;
    _musicPaused = false;
}

void AudioEngine::pauseMusic() {
    if (isMusicPlaying()) {
        Mix_PauseMusic();
        _musicPaused = true;
    }
}

void AudioEngine::resumeMusic() {
    if (isMusicPaused()) {
        Mix_ResumeMusic();
        _musicPaused = false;
    }
}

void AudioEngine::rewindMusic() {
    if (_music != nullptr && Mix_PlayingMusic() != 0) {
        Mix_RewindMusic();
    }
}

// The mixer reports paused music as playing, so `_musicPaused` is what tells the two states apart.
bool AudioEngine::isMusicPlaying() const {
    return _music != nullptr && !_musicPaused && Mix_PlayingMusic() != 0;
}

bool AudioEngine::isMusicPaused() const {
    return _music != nullptr && _musicPaused && Mix_PlayingMusic() != 0;
}

double AudioEngine::getMusicPosition() const {
    if (_music == nullptr) {
        return 0.0;
    }
    // The mixer returns -1 when a format cannot report its position; callers get 0 instead.
    return std::max(0.0, Mix_GetMusicPosition(_music));
}

void AudioEngine::setMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_deviceOpen) {
        Mix_VolumeMusic(mixerVolume(_musicVolume * _headroom));
    }
}

// ---- Effects ------------------------------------------------------------------------------------

Mix_Chunk* AudioEngine::loadEffect(const std::string& name) {
    if (!_deviceOpen) {
        return nullptr;
    }
    const std::string path = resolve(name);
    if (path.empty()) {
        return nullptr;
    }
    // Keyed by resolved path, so different names for the same file share one chunk. `_effects`
    // owns it until unloadEffect or the destructor.
    if (const auto found = _effects.find(path); found != _effects.end()) {
        return found->second;
    }
    // The mixer's own file variant leaks its reader when decoding fails, so the reader is ours.
    SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = source != nullptr ? Mix_LoadWAV_RW(source, 0) : nullptr;
    if (source != nullptr) {
        SDL_RWclose(source);
    }
    if (chunk == nullptr) {
        reportUndecodable(name);
        return nullptr;
    }
    _effects.emplace(path, chunk);
    return chunk;
}

void AudioEngine::preloadEffect(const std::string& name) {
    loadEffect(name);
}

void AudioEngine::unloadEffect(const std::string& name) {
    const auto found = _effects.find(resolve(name));
    if (found == _effects.end()) {
        return;
    }
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        // The name finds pitched copies, whose chunk differs from the cached one; the chunk
        // comparison finds the same file played under another name. These channels are halted
        // before the chunk is freed.
        if (_channels[i].name == name || Mix_GetChunk(static_cast<int>(i)) == found->second) {
            Mix_HaltChannel(static_cast<int>(i));
            releasePitched(_channels[i]);
            _channels[i].id = 0;
        }
    }
    Mix_FreeChunk(found->second);
    _effects.erase(found);
}

bool AudioEngine::isEffectLoaded(const std::string& name) const {
    return _effects.count(resolve(name)) != 0;
}

// Returns the channel now playing the chunk, or -1 if none is free or the mixer refuses it. The
// caller must then set the volume, or the sound stays silent.
int AudioEngine::startOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    // Volume 0 until the caller has set it, so a loud first buffer never slips out.
    const int loops = loop ? -1 : 0;
    int channel = -1;
    for (std::size_t i = 0; i < _channels.size() && channel < 0; ++i) {
        if (!isChannelActive(static_cast<int>(i))) {
            channel = static_cast<int>(i);
        }
    }
    // When every channel is busy, their number doubles up to the limit, for example 16 to 32, and
    // the sound takes the first new one, index 16.
    if (channel < 0 && static_cast<int>(_channels.size()) < kMaxChannels) {
        channel = static_cast<int>(_channels.size());
        const int count = std::min(kMaxChannels, static_cast<int>(_channels.size()) * 2);
        _channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(count)));
    }
    if (channel < 0) {
        return -1;
    }
    Mix_Volume(channel, 0);
    return Mix_PlayChannel(channel, chunk, loops);
}

AudioEffectId AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan,
                                      float gain) {
    Mix_Chunk* chunk = loadEffect(name);
    if (chunk == nullptr) {
        return 0;
    }
    std::vector<int16_t> pitchedSamples;
    Mix_Chunk* pitched = nullptr;
    const float clampedPitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    // Pitches within 0.001 of 1 use the shared chunk. Resampling works on 16-bit samples, so on a
    // device with another format the effect plays at its normal pitch.
    if (std::fabs(clampedPitch - 1.0f) > 1e-3f && _deviceIsS16) {
        const std::size_t frameBytes = sizeof(int16_t) * static_cast<std::size_t>(_deviceChannels);
        // The mixer converts chunks to the device format when loading them, so `abuf` can be read
        // as frames of the device's channel count.
        pitchedSamples = resampleForPitch(reinterpret_cast<const int16_t*>(chunk->abuf),
                                          chunk->alen / frameBytes, _deviceChannels, clampedPitch);
        // An empty result leaves `pitched` null, and the unpitched chunk plays instead.
        if (!pitchedSamples.empty()) {
            pitched = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pitchedSamples.data()),
                                        static_cast<Uint32>(pitchedSamples.size() * sizeof(int16_t)));
        }
    }
    const int channel = startOnFreeChannel(pitched != nullptr ? pitched : chunk, loop);
    if (channel < 0) {
        if (pitched != nullptr) {
            Mix_FreeChunk(pitched);
        }
        log("AudioEngine: no free channel for \"%s\"", name.c_str());
        return 0;
    }
    Channel& slot = _channels[static_cast<std::size_t>(channel)];
    // A pitched copy left by the slot's previous sound is released only now, when the channel is
    // reused.
    releasePitched(slot);
    // The id names this one playback, not the channel, so ids from earlier sounds on the channel
    // no longer match.
    slot.id = _nextEffectId++;
    slot.name = name;
    slot.gain = std::clamp(gain, 0.0f, 1.0f);
    slot.paused = false;
    slot.pitched = pitched;
    // The playing chunk points into this buffer. Moving the vector hands over the same heap
    // memory, so the pointer stays valid; a copy would leave it dangling.
    slot.pitchedSamples = std::move(pitchedSamples);
    const float side = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: 0 gives 255 on both, 0.5 gives 128 left and 255 right, and
    // -1 gives 255 left and 0 right.
    Mix_SetPanning(channel, panLevel(1.0f - side), panLevel(1.0f + side));
    // Ends the silence set by startOnFreeChannel, so this comes after the slot's gain and the
    // panning are in place.
    applyChannelVolume(channel);
    return slot.id;
}

// Call this only once the channel no longer plays the copy, because the chunk reads straight from
// `pitchedSamples`. It does nothing harmful for a slot without a copy.
void AudioEngine::releasePitched(Channel& channel) {
    if (channel.pitched != nullptr) {
        Mix_FreeChunk(channel.pitched); // QuickLoad chunks do not own their samples
        channel.pitched = nullptr;
    }
    channel.pitchedSamples.clear();
}

// Mix_Playing also counts paused channels, so a paused effect keeps its channel and is not
// replaced by a new sound.
bool AudioEngine::isChannelActive(int channel) const {
    return _deviceOpen && Mix_Playing(channel) != 0;
}

int AudioEngine::channelOf(AudioEffectId id) const {
    // Unloaded slots carry id 0, so 0 must not be searched for.
    if (id == 0) {
        return -1;
    }
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (_channels[i].id == id) {
            // A finished sound leaves its id in the slot until the channel is reused, so a match
            // counts only while the channel is active.
            return isChannelActive(static_cast<int>(i)) ? static_cast<int>(i) : -1;
        }
    }
    return -1;
}

void AudioEngine::applyChannelVolume(int channel) const {
    const Channel& slot = _channels[static_cast<std::size_t>(channel)];
    // Effects volume 0.5, gain 0.5 and headroom 0.25 multiply to 0.0625, which is mixer volume 8.
    Mix_Volume(channel, mixerVolume(_effectsVolume * slot.gain * _headroom));
}

void AudioEngine::pauseEffect(AudioEffectId id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Pause(channel);
        _channels[static_cast<std::size_t>(channel)].paused = true;
    }
}

void AudioEngine::resumeEffect(AudioEffectId id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_Resume(channel);
        _channels[static_cast<std::size_t>(channel)].paused = false;
    }
}

void AudioEngine::stopEffect(AudioEffectId id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        _channels[static_cast<std::size_t>(channel)].paused = false;
    }
}

void AudioEngine::pauseAllEffects() {
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (isChannelActive(static_cast<int>(i))) {
            Mix_Pause(static_cast<int>(i));
            _channels[i].paused = true;
        }
    }
}

void AudioEngine::resumeAllEffects() {
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        // The flag does not record who paused the effect, so effects paused one by one through
        // pauseEffect resume here as well.
        if (isChannelActive(static_cast<int>(i)) && _channels[i].paused) {
            Mix_Resume(static_cast<int>(i));
            _channels[i].paused = false;
        }
    }
}

void AudioEngine::stopAllEffects() {
    if (_deviceOpen) {
        Mix_HaltChannel(-1);
    }
    for (Channel& channel : _channels) {
        channel.paused = false;
    }
}

bool AudioEngine::isEffectPlaying(AudioEffectId id) const {
    const int channel = channelOf(id);
    return channel >= 0 && !_channels[static_cast<std::size_t>(channel)].paused;
}

bool AudioEngine::isEffectPaused(AudioEffectId id) const {
    const int channel = channelOf(id);
    return channel >= 0 && _channels[static_cast<std::size_t>(channel)].paused;
}

std::size_t AudioEngine::getActiveEffectCount() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        // Paused effects count too, since their channels are still active.
        count += isChannelActive(static_cast<int>(i)) && _channels[i].id != 0 ? 1 : 0;
    }
    return count;
}

std::string AudioEngine::getEffectName(AudioEffectId id) const {
    const int channel = channelOf(id);
    return channel >= 0 ? _channels[static_cast<std::size_t>(channel)].name : std::string();
}

void AudioEngine::setEffectVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        // Idle channels can be skipped because playEffect applies the current volume to each new
        // sound.
        if (isChannelActive(static_cast<int>(i))) {
            applyChannelVolume(static_cast<int>(i));
        }
    }
}

} // namespace eng
