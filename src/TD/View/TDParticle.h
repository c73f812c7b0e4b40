#pragma once
#include "Core/Render/AffineTransform2D.h"

#include <memory>
#include <string>
#include <vector>

namespace render {
class Graphics;
class ParticleEmitter;
} // namespace render
class TDTower;
class TDUnit;
class TDVisualRandom;

// A group of particle emitters drawn with one transform. The battlefield
// keeps its groups in a list and destroys a group as soon as one of its
// emitters is no longer playing.
class TDParticle {
public:
    virtual ~TDParticle();

    virtual void Draw(render::Graphics& graphics);
    virtual void Update(float dt);

    // False for an empty group, or when one emitter has stopped or is finishing.
    bool AllPlaying() const;
    void StopAll();

    std::vector<std::unique_ptr<render::ParticleEmitter>> emitters;
    render::AffineTransform2D transform;
};

// A chain of emitters of one effect from a start point to a unit, about one
// link every kSpacing units. It grows from the start to full length at 10
// per second, and follows the unit: links are added or taken away (one per
// frame) as the distance changes.
class TDBeamParticle : public TDParticle {
public:
    static constexpr float kSpacing = 30.0f;

    // The caller keeps the end point current with SetEnd.
    TDBeamParticle(std::string name, float startX, float startY, const TDTower* tower, const TDUnit* target,
                   float endX, float endY, TDVisualRandom& random);

    void SetEnd(float x, float y);
    void Update(float dt) override;
    // Where link `index` of `count` stands for the current growth.
    void LinkPosition(size_t index, size_t count, float& x, float& y) const;

    const TDTower* tower;   // the tower that fired it
    const TDUnit* target;
    float growth = 0.0f;

private:
    size_t WantedCount() const;
    bool AddLink();
    void PlaceLinks();

    std::string mName;
    float mStartX, mStartY, mEndX, mEndY;
    TDVisualRandom& mRandom;
};
