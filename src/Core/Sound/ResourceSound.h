#pragma once
#include "Core/Resource/Resource.h"

struct Mix_Chunk;

namespace resource {

// A sound sample decoded whole into memory, shared by every Sound that plays it.
// Looked up as the path itself, then with ".ogg", then with ".wav".
class ResourceSound : public Resource {
public:
    ~ResourceSound() override;

    // The decoded sample, or null while not loaded.
    Mix_Chunk* GetSample() const { return mSample; }

protected:
    KVResultEnum DoLoad() override;
    KVResultEnum DoUnload() override;

private:
    Mix_Chunk* mSample = nullptr;
};

} // namespace resource
