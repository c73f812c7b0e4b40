/*
 * Particle groups are sets of emitters that are updated together and drawn with one shared
 * transform. A beam is such a group whose emitters are links spread evenly from a start point
 * towards an end point. The link count follows the distance, and links are added or removed to
 * match it. The growth factor rises by 10 per second of dt up to 1, so starting from 0 a chain
 * reaches full length in 0.1 s.
 */
#include "TD/View/TDParticle.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "TD/View/TDVisualRandom.h"

#include <algorithm>
#include <cmath>

TDParticle::~TDParticle() = default;

void TDParticle::Draw(render::Graphics& graphics)
{
    for (const auto& emitter : emitters) {
        // Every emitter of the group gets the same transform.
        auto param = graphics.DrawParticles(emitter.get()).Scale(1.0f, 1.0f);
        param.Transform() = transform;
    }
}

void TDParticle::Update(float dt)
{
    if (dt <= 0.0f) return;
    for (const auto& emitter : emitters) emitter->Update(dt);
}

bool TDParticle::AllPlaying() const
{
    // An empty group never counts as playing.
    return !emitters.empty() && std::all_of(emitters.begin(), emitters.end(), [](const auto& e) {
        return e->state == render::ParticleEmitter::Playing;
    });
}

void TDParticle::StopAll()
{
    for (const auto& emitter : emitters) emitter->SetState(render::ParticleEmitter::Stopped);
}

TDBeamParticle::TDBeamParticle(std::string name, float startX, float startY, const TDTower* tower_,
                               const TDUnit* target_, float endX, float endY, TDVisualRandom& random)
    : tower(tower_), target(target_), mName(std::move(name)), mStartX(startX), mStartY(startY), mEndX(endX),
      mEndY(endY), mRandom(random)
{
    const size_t count = WantedCount();
    // The loop stops when an emitter cannot be created, so an unknown effect name leaves the beam
    // short instead of looping forever.
    while (emitters.size() < count && AddLink()) {
    }
    PlaceLinks();
}

void TDBeamParticle::SetEnd(float x, float y)
{
    mEndX = x;
    mEndY = y;
}

size_t TDBeamParticle::WantedCount() const
{
    const float distance = std::hypot(mEndX - mStartX, mEndY - mStartY);
    // For example, a distance of 2.5 spacings needs 3 links, and a zero distance still gets 1.
    return std::max<size_t>(1, static_cast<size_t>(std::ceil(distance / kSpacing)));
}

bool TDBeamParticle::AddLink()
{
    std::unique_ptr<render::ParticleEmitter> link = render::ParticleSystem::Instance().CreateEmitter(mName);
    if (!link) return false;
    link->SetLoopMode(1);
    link->SetPosition(mStartX, mStartY);
    link->SetState(render::ParticleEmitter::Playing);
    // Links start at different points of their cycle so that they do not pulse together.
    link->Update(mRandom.Next() * 3.5f);
    emitters.push_back(std::move(link));
    return true;
}

void TDBeamParticle::LinkPosition(size_t index, size_t count, float& x, float& y) const
{
    // The last link stands on the end point once the beam has grown.
    const float along = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 1.0f;
    x = mStartX + (mEndX - mStartX) * along * growth;
    y = mStartY + (mEndY - mStartY) * along * growth;
}

void TDBeamParticle::PlaceLinks()
{
    for (size_t i = 0; i < emitters.size(); ++i) {
        float x = 0.0f, y = 0.0f;
        LinkPosition(i, emitters.size(), x, y);
        emitters[i]->SetPosition(x, y, 1);
    }
}

void TDBeamParticle::Update(float dt)
{
    if (dt <= 0.0f) return;
    // Until growth reaches 1, every link is pulled towards the start by that factor.
    growth = std::min(1.0f, growth + 10.0f * dt);
    const size_t count = WantedCount();
    // At most one link is removed per update, so a shortening beam sheds extra links over several
    // frames.
    if (emitters.size() > count) {
        emitters.back()->SetState(render::ParticleEmitter::Stopped);
        emitters.pop_back();
    }
    while (emitters.size() < count && AddLink()) {
    }
    PlaceLinks();
    // Links are placed before the emitters advance, so a new end point set by SetEnd takes effect
    // in this update.
    TDParticle::Update(dt);
}
