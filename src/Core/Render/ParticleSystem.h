#pragma once
#include "Core/Base/Singletone.h"
#include "Core/Render/ParticleEmitter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace render {

class Render;

// The effect library: one template per named effect, instances for game code.
// The library is a ".ptc" text file (see docs/particles.md) read through the
// file system, so it loads from packs like every other asset.
class ParticleSystem : public base::Singletone<ParticleSystem> {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Reads folder + name (also tried with ".ptc") and adds its effects as
    // templates; an effect of a name already known replaces the old template.
    // With a renderer, the library's atlas pictures (folder + file) are loaded
    // too. Problems are logged; a missing library leaves the system without effects.
    void LoadEffectLibrary(const std::string& name, Render* renderer = nullptr);
    // Adds the effects of library text already in memory (`source` names it in the log).
    void LoadEffectLibraryText(std::string_view text, const std::string& source, Render* renderer = nullptr);
    // Drops the atlas pictures (at shutdown, before the renderer goes); effects then draw nothing.
    void ReleaseAtlases();

    // A new stopped instance of the named effect, owned by the caller; null for an unknown name.
    std::unique_ptr<ParticleEmitter> CreateEmitter(const std::string& name) const;

    void SetFolder(const std::string& folder) { mFolder = folder; }
    const std::string& GetFolder() const { return mFolder; }
    // 0 keeps each effect's own setting, 1 steps by the frame time, other values by a fixed step.
    void SetInterpolationMode(int mode) { mInterpolationMode = mode; }
    // Applied to effects loaded afterwards: -1 keeps their own setting, else as ParticleEmitter::SetLoopMode.
    void SetLoopMode(int mode) { mLoopMode = mode; }

    const std::map<std::string, std::unique_ptr<ParticleEmitter>>& Templates() const { return mTemplates; }
    const std::vector<ParticleAtlasDef>& AtlasDefs() const { return mAtlasDefs; }
    const ParticleAtlases& Atlases() const { return *mAtlases; }

private:
    std::string mFolder;
    std::map<std::string, std::unique_ptr<ParticleEmitter>> mTemplates;
    std::vector<ParticleAtlasDef> mAtlasDefs;
    std::shared_ptr<ParticleAtlases> mAtlases = std::make_shared<ParticleAtlases>();
    int mInterpolationMode = 1;
    int mLoopMode = -1;
};

} // namespace render
