/*
 * Loads effect libraries and hands out effect instances. A library file is read through the file
 * manager and parsed. Its atlas definitions and pictures are appended to shared lists, and each
 * effect becomes a template emitter keyed by name, which CreateEmitter clones. Atlas indexes are
 * shifted by the number of atlases already loaded, so successive libraries share the lists without
 * clashing.
 */
#include "Core/Render/ParticleSystem.h"

#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Render.h"

namespace render {

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::LoadEffectLibrary(const std::string& name, Render* renderer)
{
    // The name is tried as given first, then with ".ptc".
    static const char16_t* const kExtensions[] = {u"", u".ptc"};
    const std::u16string path = base::ConvertToWide(mFolder + name);
    std::unique_ptr<file::FileInfo> info(file::FileManager::Instance().GetFileInfo(path, kExtensions, 2));
    std::unique_ptr<base::Stream> stream(info ? info->Open() : nullptr);
    if (!stream) {
        KV_LOG(u"Effect library '%s' not found.\n") << path;
        return;
    }
    // The string is sized from the stream, then cut to the bytes actually read.
    std::string text(stream->GetSize(), '\0');
    text.resize(stream->Read(text.data(), static_cast<uint32_t>(text.size())));
    LoadEffectLibraryText(text, mFolder + name, renderer);
}

void ParticleSystem::LoadEffectLibraryText(std::string_view text, const std::string& source, Render* renderer)
{
    ParticleLibrary library = ParticleLibrary::Parse(text);
    for (const std::string& error : library.errors)
        KV_LOG(u"Effect library '%s', %s\n") << source << error;

    // Atlas indexes in a library count from its first atlas.
    const int atlasBase = static_cast<int>(mAtlasDefs.size());
    mAtlasDefs.insert(mAtlasDefs.end(), library.atlases.begin(), library.atlases.end());
    // One picture is pushed for every declared atlas, even one that failed or was never loaded
    // without a renderer. This keeps mAtlases index-aligned with mAtlasDefs.
    for (const ParticleAtlasDef& atlas : library.atlases) {
        // A picture that does not load leaves an empty entry: its effects draw nothing.
        Image picture;
        const std::u16string path = base::ConvertToWide(mFolder + atlas.file);
        if (renderer && renderer->LoadImage(path, nullptr, picture) != KV_OK)
            KV_LOG(u"Effect library '%s': atlas '%s' could not be loaded.\n") << source << path;
        mAtlases->push_back(picture);
    }
    for (ParticleEffectDef& effect : library.effects) {
        for (ParticleLayerDef& layer : effect.layers) {
            // A layer naming an atlas its library does not declare falls back to the library's
            // first atlas.
            if (layer.atlas > 0 && layer.atlas >= static_cast<int>(library.atlases.size())) {
                KV_LOG(u"Effect library '%s': effect '%s' names atlas %d, which it does not declare.\n")
                    << source << effect.name << layer.atlas;
                layer.atlas = 0;
            }
            // Example: with two atlases loaded earlier, local atlas 1 becomes 3.
            layer.atlas += atlasBase;
        }
        auto emitter = std::make_unique<ParticleEmitter>(std::make_shared<ParticleEffectDef>(std::move(effect)),
                                                         mAtlasDefs, mAtlases);
        emitter->hasStaticAtlas = !library.atlases.empty();
        if (mInterpolationMode != 0) emitter->SetInterpolation(mInterpolationMode == 1);
        emitter->SetLoopMode(mLoopMode);
        // The name is read into a copy before the emitter is moved into the map, and the
        // assignment replaces any earlier template of that name.
        const std::string effectName = emitter->GetName();
        mTemplates[effectName] = std::move(emitter);
    }
}

void ParticleSystem::ReleaseAtlases()
{
    // Entries are emptied, not removed, so atlas indexes held by emitters stay in range.
    for (Image& picture : *mAtlases) picture = Image();
}

std::unique_ptr<ParticleEmitter> ParticleSystem::CreateEmitter(const std::string& name) const
{
    auto found = mTemplates.find(name);
    // Each call clones the template, so instances never share runtime state with it or with each
    // other.
    return found == mTemplates.end() ? nullptr : found->second->Clone();
}

} // namespace render
