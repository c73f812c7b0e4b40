// The sound table on arbitrary bytes, read from the data root as the game
// reads it, then every tag played. Sound files it names do not exist: their
// samples fail to load, and playing them must stay silent and safe. Runs with
// the dummy audio driver.
#include "Core/Sound/SoundTags.h"
#include "FuzzDataRoot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = ::setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;
    (void)quiet;
    fuzz::PutFile("td/sounds_sheet.csv", data, size);
    qv::SoundTags tags;
    tags.Load(u"td/sounds_sheet.csv");
    for (const auto& entry : tags.Entries()) tags.Play(entry->tag);
    tags.Play(u"simple");
    return 0;
}
