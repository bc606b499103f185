/*
 * Reads and sets the system volume through an ALSA simple mixer element. Every get or set first
 * calls FindVolumeControl, which reuses the open mixer or opens a new one, and any ALSA error
 * drops the mixer so the next call opens it afresh.
 */
#include "platform/alsa_master_volume.h"

#include <alsa/asoundlib.h>

#include <utility>

namespace kitemail {

struct AlsaMasterVolume::Mixer {
  snd_mixer_t* handle = nullptr;
  snd_mixer_elem_t* element = nullptr;
  VolumeRange range;

  // The handle is closed only here, so dropping the Mixer closes it.
  ~Mixer() {
    if (handle) snd_mixer_close(handle);
  }
};

AlsaMasterVolume::AlsaMasterVolume(std::string device, std::string element)
    : device_(std::move(device)), element_(std::move(element)) {}

AlsaMasterVolume::~AlsaMasterVolume() = default;

void AlsaMasterVolume::CloseMixer() {
  mixer_.reset();
}

bool AlsaMasterVolume::FindVolumeControl() {
  if (mixer_) return true;
  auto mixer = std::make_unique<Mixer>();
  if (snd_mixer_open(&mixer->handle, 0) < 0) {
    // Cleared so the destructor does not close a handle that was never opened.
    mixer->handle = nullptr;
    return false;
  }
  if (snd_mixer_attach(mixer->handle, device_.c_str()) < 0 ||
      snd_mixer_selem_register(mixer->handle, nullptr, nullptr) < 0 ||
      snd_mixer_load(mixer->handle) < 0) {
    // Returning destroys the local Mixer and its handle; mixer_ stays empty for a retry on the
    // next call.
    return false;
  }
  snd_mixer_selem_id_t* id = nullptr;
  if (snd_mixer_selem_id_malloc(&id) < 0) return false;
  snd_mixer_selem_id_set_index(id, 0);
  snd_mixer_selem_id_set_name(id, element_.c_str());
  mixer->element = snd_mixer_find_selem(mixer->handle, id);
  snd_mixer_selem_id_free(id);
  if (mixer->element == nullptr || !snd_mixer_selem_has_playback_volume(mixer->element)) {
    return false;
  }
  long minimum = 0;
  long maximum = 0;
  if (snd_mixer_selem_get_playback_volume_range(mixer->element, &minimum, &maximum) < 0) {
    return false;
  }
  mixer->range = {minimum, maximum};
  // Bounds with maximum not above minimum are refused, so ToPercent never divides by zero.
  if (!mixer->range.valid()) return false;
  // mixer_ is set only after every check, so an open mixer always has its element and a valid
  // range.
  mixer_ = std::move(mixer);
  return true;
}

bool AlsaMasterVolume::GetVolumePercent(int& percent) {
  if (!FindVolumeControl()) return false;
  // Takes in changes others made (the desktop's volume control) since the last call.
  if (snd_mixer_handle_events(mixer_->handle) < 0) {
    CloseMixer();
    return false;
  }
  long raw = 0;
  // A mono element is read on its mono channel; any other only on front left.
  const auto channel = snd_mixer_selem_is_playback_mono(mixer_->element)
                           ? SND_MIXER_SCHN_MONO
                           : SND_MIXER_SCHN_FRONT_LEFT;
  if (snd_mixer_selem_get_playback_volume(mixer_->element, channel, &raw) < 0) {
    CloseMixer();
    return false;
  }
  percent = mixer_->range.ToPercent(raw);
  return true;
}

bool AlsaMasterVolume::SetVolumePercent(int percent) {
  if (!FindVolumeControl()) return false;
  // FromPercent holds percent within 0..100 first.
  const long raw = static_cast<long>(mixer_->range.FromPercent(percent));
  if (snd_mixer_selem_set_playback_volume_all(mixer_->element, raw) < 0) {
    CloseMixer();
    return false;
  }
  return true;
}

}  // namespace kitemail
