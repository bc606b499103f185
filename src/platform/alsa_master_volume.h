// The master volume as the ALSA simple mixer element "Master" of the device "default": on sound
// server desktops (PulseAudio, PipeWire) the server's output volume, on bare ALSA the card's.
#pragma once

#include <memory>
#include <string>

#include "notify/master_volume.h"

namespace kitemail {

class AlsaMasterVolume final : public MasterVolume {
 public:
  explicit AlsaMasterVolume(std::string device = "default", std::string element = "Master");
  ~AlsaMasterVolume() override;
  AlsaMasterVolume(const AlsaMasterVolume&) = delete;
  AlsaMasterVolume& operator=(const AlsaMasterVolume&) = delete;

  // Reads one channel (front left, or the element's only one). Fails quietly without a mixer
  // or element.
  bool GetVolumePercent(int& percent) override;
  // Sets every channel. Fails quietly without a mixer or element.
  bool SetVolumePercent(int percent) override;

 private:
  struct Mixer;
  // Opens the mixer and finds the element when they are not open yet; a mixer that failed is
  // opened again on the next call, so a sound server that restarts is found again.
  bool FindVolumeControl();
  void CloseMixer();

  std::string device_;
  std::string element_;
  std::unique_ptr<Mixer> mixer_;
};

}  // namespace kitemail
