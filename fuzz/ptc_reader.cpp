// Effect library reader and simulation: any text must parse without crashing,
// and every effect it yields must run and build its batches within bounds.
#include "Core/Render/ParticleSimulation.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const render::ParticleLibrary library =
        render::ParticleLibrary::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    static const float kSteps[] = {0.0f, 0.016f, 0.5f, 3.0f, 0.033f};
    std::vector<render::ParticleBatch> batches;
    for (const render::ParticleEffectDef& effect : library.effects) {
        render::ParticleSimulation simulation(std::make_shared<render::ParticleEffectDef>(effect), library.atlases);
        simulation.SetPosition(10, 20, false);
        simulation.Restart();
        for (float step : kSteps) {
            simulation.Advance(step);
            simulation.BuildBatches(batches);
            for (const render::ParticleBatch& batch : batches)
                if (batch.Count() > 16 * 4096) __builtin_trap();
        }
        simulation.SetInterrupt(true);
        simulation.Advance(1.0f);
    }
    return 0;
}
