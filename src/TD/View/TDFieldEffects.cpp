#include "TD/View/TDFieldEffects.h"

#include "TD/View/TDFrameEntry.h"
#include "TD/View/TDSpritePictures.h"

TDFieldEffects::TDFieldEffects(TDSpritePictures& pictures) : mPictures(pictures) {}

TDFieldEffects::~TDFieldEffects() = default;

void TDFieldEffects::StartLevel(const TDMap&) {}

void TDFieldEffects::Update(const TDMap&, float) {}

void TDFieldEffects::AppendImpactEntries(std::vector<TDFrameEntry>&) {}

void TDFieldEffects::DrawOverField(render::Graphics&, const TDMap&) {}

void TDFieldEffects::DrawEffects(render::Graphics&, const TDMap&, bool) {}

void TDFieldEffects::DrawProjectiles(render::Graphics&, const TDMap&) {}

void TDFieldEffects::StartEffect(const std::string&, float, float, bool) {}
