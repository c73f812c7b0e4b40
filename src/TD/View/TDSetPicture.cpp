/*
 * Looks the record up first in the cached sprite set of that path and its frame's picture, and
 * falls back to the layout folder named by the path itself.
 */
#include "TD/View/TDSetPicture.h"

#include "TD/Battle/TDResources.h"
#include "TD/View/TDSpritePictures.h"

const render::Image& TDSetPicture(TDSpritePictures& pictures, const std::u16string& setPath, const std::string& name)
{
    if (const TDSpriteSet* set = TDResources::Instance().FindSet(setPath))
        if (const TDSpriteFrame* frame = set->FindFrame(name, "")) return pictures.Frame(*set, *frame);
    return pictures.Named(setPath, name);
}
