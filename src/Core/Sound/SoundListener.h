#pragma once

class Sound;

// Receives sounds back from their users.
class SoundListener {
public:
    virtual ~SoundListener() = default;
    // Stops and deletes the sound; the pointer is invalid afterwards.
    virtual void ReleaseSound(Sound* sound) = 0;
};
