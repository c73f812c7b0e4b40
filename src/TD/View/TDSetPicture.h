#pragma once
#include "Core/Render/Image.h"

#include <string>

class TDSpritePictures;

// The picture of a record named in a sprite set's terms, e.g. ("td/ui",
// "ui/bar"): from the set of that path when the sprite-set cache holds one
// (a preloaded set keeps its records in a larger folder), otherwise from the
// layout folder of that name. Invalid when neither has it.
const render::Image& TDSetPicture(TDSpritePictures& pictures, const std::u16string& setPath, const std::string& name);
