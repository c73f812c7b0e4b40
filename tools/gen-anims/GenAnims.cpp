// Writes the demo dialog animations into <data root>/data/anims/:
//   show.anim  pop-in: scale 0.8 -> 1.05 -> 1.0 while fading in, 0.25 s
//   hide.anim  pop-out: scale 1.0 -> 1.05 -> 0.8 while fading out, 0.2 s
// Dialogs are laid out in design units with their root layer at the origin,
// so the animation scales about the design area's centre (512, 384) by
// moving the layer as it scales: position = centre × (1 − scale).
#include "Core/Animation/AnimData.h"
#include "Core/Animation/AnimWriter.h"
#include "Core/Base/FileStream.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileHandlePosix.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kCentreX = 512, kCentreY = 384;

struct Step {
    float time;
    float scale;
    float dissolve;
};

animation::Key MakeKey(float time, float value, int32_t shape)
{
    animation::Key key;
    key.time = time;
    key.value = value;
    key.shape = shape;
    return key;
}

void MakeAnim(const char* name, const std::vector<Step>& steps, animation::AnimData& anim)
{
    using animation::AnimTrack;
    anim.name = name;
    anim.startTime = steps.front().time;
    anim.endTime = steps.back().time;
    auto track = std::make_unique<AnimTrack>(animation::MakeScreenTrack());
    for (int channel : {AnimTrack::PositionX, AnimTrack::PositionY, AnimTrack::ScaleX, AnimTrack::ScaleY,
                        AnimTrack::Dissolve})
        track->motion[channel].keys.clear();
    for (const Step& step : steps) {
        // Smooth (TCB) motion; the position follows the scale so the centre stays put.
        const int32_t shape = animation::Key::ShapeTcb;
        track->motion[AnimTrack::ScaleX].keys.push_back(MakeKey(step.time, step.scale, shape));
        track->motion[AnimTrack::ScaleY].keys.push_back(MakeKey(step.time, step.scale, shape));
        track->motion[AnimTrack::PositionX].keys.push_back(MakeKey(step.time, kCentreX * (1 - step.scale), shape));
        track->motion[AnimTrack::PositionY].keys.push_back(MakeKey(step.time, kCentreY * (1 - step.scale), shape));
        // The fade runs in straight lines between the steps.
        track->motion[AnimTrack::Dissolve].keys.push_back(MakeKey(step.time, step.dissolve, animation::Key::ShapeLinear));
    }
    anim.tracks.push_back(std::move(track));
}

bool Write(const std::filesystem::path& path, const animation::AnimData& anim)
{
    base::FileStream out;
    if (out.Open(base::ConvertToWide(path.string()), file::FileHandlePosix::ModeWrite,
                 file::FileHandlePosix::CreateAlways) != 0)
        return false;
    return animation::WriteAnim(out, anim) == KV_OK && out.SyncAndClose() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-anims <data root>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "data" / "anims";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    animation::AnimData show, hide;
    MakeAnim("show", {{0.0f, 0.8f, 1.0f}, {0.15f, 1.05f, 0.3f}, {0.25f, 1.0f, 0.0f}}, show);
    MakeAnim("hide", {{0.0f, 1.0f, 0.0f}, {0.07f, 1.05f, 0.3f}, {0.2f, 0.8f, 1.0f}}, hide);
    if (!Write(folder / "show.anim", show) || !Write(folder / "hide.anim", hide)) {
        std::fprintf(stderr, "gen-anims: cannot write into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
