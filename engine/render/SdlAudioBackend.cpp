/*
 * Ties each voice that was started to one mixer channel and loads sound files on first use. Play
 * takes the clip's chunk from the cache, picks a channel that no voice holds and records the pair
 * in channels_; the other voice calls go through that record and leave voices without one alone.
 * Chunks stay loaded until the destructor.
 */
#include "engine/render/SdlAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <system_error>
#include <vector>

namespace eng {
namespace {

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64, 1.5 gives 128, and NaN or infinity gives 0.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(std::isfinite(volume) ? volume : 0.f, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::function<std::filesystem::path()> contentFolder)
    : contentFolder_(std::move(contentFolder)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw AudioDeviceError(std::string("no sound device: ") + SDL_GetError());
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // The reason is copied first, as the closing calls may replace the error text. A constructor
    // that throws gets no destructor call, so what was opened is closed here.
    const std::string why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw AudioDeviceError("the sound device cannot be opened: " + why);
  }
  Mix_AllocateChannels(16);
}

SdlAudioBackend::~SdlAudioBackend() {
  // Playback ends before the chunks it reads are freed.
  Mix_HaltChannel(-1);
  for (auto& [key, chunk] : sounds_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Shuts SDL down only when no other subsystem, such as video, is still in use.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::filesystem::path SdlAudioBackend::BuiltContentFolder() {
  std::error_code ec;
  // Linux's link to the running program. If it cannot be read, the empty result makes SoundFileOf
  // skip this folder.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return {};
  return (program.parent_path() / ".." / "content").lexically_normal();
}

std::optional<std::filesystem::path> SdlAudioBackend::SoundFileOf(const AudioClipAsset& clip) const {
  std::vector<std::filesystem::path> candidates;
  if (!clip.path.empty()) candidates.push_back(clip.path);
  std::vector<std::filesystem::path> folders;
  if (contentFolder_) folders.push_back(contentFolder_());
  if (std::filesystem::path built = BuiltContentFolder(); !built.empty()) folders.push_back(std::move(built));
  for (const auto& folder : folders)
    for (const char* ext : {".ogg", ".wav", ".mp3", ".flac"}) candidates.push_back(folder / "Audio" / (clip.key + ext));
  for (auto& file : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return std::move(file);
  }
  return std::nullopt;
}

Mix_Chunk* SdlAudioBackend::SoundOf(const AudioClipAsset& clip) {
  // A stored null counts as found, so a clip without a readable file is neither searched for nor
  // warned about again.
  if (auto it = sounds_.find(clip.key); it != sounds_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (const std::optional<std::filesystem::path> file = SoundFileOf(clip)) {
    chunk = Mix_LoadWAV(file->c_str());
    if (!chunk)
      Log::Warning("[SdlAudioBackend] Sound \"{}\" cannot be read ({}); it stays silent", file->string(),
                   Mix_GetError());
  }
  sounds_[clip.key] = chunk;
  return chunk;
}

// Picks by the record, not by what is playing: a voice whose sound has ended holds its channel
// until it is stopped or played again. When 16 of 16 are held, the mixer grows to 32 and channel
// 16 is returned.
int SdlAudioBackend::FreeChannel() {
  std::set<int> used;
  for (const auto& [voice, channel] : channels_) used.insert(channel);
  const int count = Mix_AllocateChannels(-1);
  for (int c = 0; c < count; ++c)
    if (!used.count(c)) return c;
  Mix_AllocateChannels(count * 2);
  return count;
}

void SdlAudioBackend::Play(VoiceId voice, const AudioClipAsset& clip, bool loop, float volume) {
  // Gives up the voice's old channel first, so a voice holds at most one.
  Stop(voice);
  Mix_Chunk* chunk = SoundOf(clip);
  if (!chunk) return;  // silence: the mixer keeps the clip's time
  const int channel = FreeChannel();
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("[SdlAudioBackend] Sound \"{}\" cannot start: {}", clip.key, Mix_GetError());
    return;
  }
  channels_[voice] = channel;
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = channels_.find(voice); it != channels_.end()) Mix_Volume(it->second, MixVolume(volume));
}

void SdlAudioBackend::Pause(VoiceId voice) {
  if (auto it = channels_.find(voice); it != channels_.end()) Mix_Pause(it->second);
}

void SdlAudioBackend::Stop(VoiceId voice) {
  if (auto it = channels_.find(voice); it != channels_.end()) {
    Mix_HaltChannel(it->second);
    channels_.erase(it);
  }
}

bool SdlAudioBackend::IsSounding(VoiceId voice) const {
  auto it = channels_.find(voice);
  // SDL_mixer counts a paused channel as playing, hence the second test.
  return it != channels_.end() && Mix_Playing(it->second) && !Mix_Paused(it->second);
}

int SdlAudioBackend::ChannelVolume(VoiceId voice) const {
  auto it = channels_.find(voice);
  // A volume of -1 only asks for the current value.
  return it == channels_.end() ? -1 : Mix_Volume(it->second, -1);
}

}  // namespace eng
