#pragma once
#include "Core/Base/Singletone.h"
#include "TD/Battle/TDSpriteSet.h"

#include <memory>
#include <string>
#include <vector>

namespace file {
class ImageContainer;
}
struct TDProto;

// The game-wide cache of sprite sets, read from layout folders through the
// file manager. A set is read at most once per run. Sets carry frame names
// and rectangles (what the battlefield's timing and placement need); the
// drawing side loads the frames' pictures from the same records.
class TDResources : public base::Singletone<TDResources> {
public:
    // The set of a sheet row ("psd", "img", "id"); null when both are empty.
    TDSpriteSet* GetSpriteSet(const TDProto& row);
    // The set made from the layout folder at `path`, read on first use.
    TDSpriteSet* GetSpriteSet(const std::u16string& path);
    TDSpriteSet* FindSet(const std::u16string& path) const;
    const TDSpriteFrame* FindFrame(const std::u16string& setPath, const std::string& name,
                                   const std::string& animation) const;
    // One set per top-level subfolder of the layout folder at `path`.
    void PreloadFolder(const std::u16string& path);
    void Clear() { mSets.clear(); }

    const std::vector<std::unique_ptr<TDSpriteSet>>& Sets() const { return mSets; }

private:
    static void LoadAnimations(TDSpriteSet& set, const file::ImageContainer& container, const std::u16string& prefix);
    static void LoadFolder(TDSpriteSet& set, const std::u16string& path);

    std::vector<std::unique_ptr<TDSpriteSet>> mSets;
};
