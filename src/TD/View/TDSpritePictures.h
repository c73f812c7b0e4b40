#pragma once
#include "Core/Render/Image.h"

#include <map>
#include <memory>
#include <string>

namespace file {
class ImageContainer;
}
namespace render {
class Render;
}
class TDSpriteSet;
struct TDSpriteFrame;

// The pictures behind sprite sets. The battlefield's sets carry only frame
// names and rectangles so that the simulation runs without a renderer; the
// drawing side asks here for a frame's picture, which is loaded from the
// set's layout folder on first use and kept until Clear. A picture that
// cannot be loaded is logged once and stays invalid (the caller skips it).
class TDSpritePictures {
public:
    explicit TDSpritePictures(render::Render& render);
    ~TDSpritePictures();
    TDSpritePictures(const TDSpritePictures&) = delete;
    TDSpritePictures& operator=(const TDSpritePictures&) = delete;

    const render::Image& Frame(const TDSpriteSet& set, const TDSpriteFrame& frame);
    // The set's single picture (its "img"); invalid when the set has none.
    const render::Image& Single(const TDSpriteSet& set);
    // A record of a layout folder by its full name, e.g. ("td/ui", "ui/bar").
    const render::Image& Named(const std::u16string& folder, const std::string& name);
    // A loose picture file below the data root.
    const render::Image& File(const std::u16string& path);
    void Clear();

    render::Render& GetRender() const { return mRender; }

private:
    file::ImageContainer* Container(const std::u16string& folder);

    render::Render& mRender;
    std::map<std::u16string, std::unique_ptr<file::ImageContainer>> mContainers;   // null: not a layout
    std::map<std::u16string, render::Image> mImages;   // by folder + "|" + record name, or by file path
};
