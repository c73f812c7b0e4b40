/*
 * Records drawing into a command stream during a frame and replays it against the device in
 * Execute. State setters change mPending. FlushState writes only what differs from mApplied, or
 * everything after a forced flush. AddDraw and AddIndexedDraw merge adjacent draws of the same
 * list type into one pending draw, which is recorded once the state changes or the frame ends.
 * Calls run BeginFrame, recording, EndFrame, optionally RecordPresent, then Execute. When recorded
 * commands may not have reached the device, ForgetAppliedState makes the next flush resend
 * everything. The class also owns the built-in shaders, the vertex and index caches and a shared
 * quad index buffer.
 */
#include "Core/Render/Render.h"

#include "Core/Render/AtlasPages.h"
#include "Core/Render/Buffer.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/Image.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Resource/ResourceTexture.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

// Each opcode's payload layout is fixed by the code that writes it and must match the matching
// case in Replay word for word.
enum Opcode : uint32_t {
    OpClear = 0,
    OpBeginScene = 1,
    OpEndScene = 2,
    OpPresent = 3,
    OpSetTarget = 4,
    OpSetBackBuffer = 5,
    OpSetShader = 6,
    OpShaderVariables = 7,
    OpSetVertexFormat = 8,
    OpSetVertexBuffer = 9,
    OpSetIndexBuffer = 10,
    OpSetBlendMode = 11,
    OpSetScissorEnable = 12,
    OpSetScissorRect = 13,
    OpSetDepthState = 14,
    OpDraw = 16,
    OpDrawIndexed = 17,
    OpEnd = 18,
};

// Only list types have a fixed vertex count per primitive. The 0 for other types turns off merging
// in AddDraw and AddIndexedDraw.
uint32_t VerticesPerPrimitive(uint32_t type)
{
    switch (type) {
    case PrimitiveTriangleList: return 3;
    case PrimitiveLineList: return 2;
    case PrimitivePointList: return 1;
    default: return 0; // strips and fans never merge
    }
}

// Removes every copy of the pointer, not just the first.
template <class T>
void Erase(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

Render::Render() = default;

// The built-in shaders and caches are released first. Then every still-registered buffer, texture
// and shader implementation gets DetachRender and the lists are cleared.
Render::~Render()
{
    ReleaseCommon();
    DetachAll();
}

void Render::DetachAll()
{
    for (Buffer* b : mBuffers) b->DetachRender();
    for (Texture* t : mTextures) t->DetachRender();
    for (ShaderImpl* s : mShaderImpls) s->DetachRender();
    mBuffers.clear();
    mTextures.clear();
    mShaderImpls.clear();
}

// Pointers are nulled after deletion, so a repeated call finds nothing to delete. The casts give
// the initializer list a single element type.
void Render::ReleaseCommon()
{
    if (mAtlasPages) mAtlasPages->Release();
    mVertexCaches.clear();
    mIndexCache16.reset();
    mIndexCache32.reset();
    mQuadIndices.reset();
    for (Shader* shader : {mGeomShader, static_cast<Shader*>(mTexturedMultShader),
                           static_cast<Shader*>(mTexturedTintShader), static_cast<Shader*>(mTexturedPlainShader)}) {
        if (!shader) continue;
        shader->UnLoad();
        delete shader;
    }
    mGeomShader = nullptr;
    mTexturedMultShader = nullptr;
    mTexturedTintShader = nullptr;
    mTexturedPlainShader = nullptr;
}

void Render::UnregisterBuffer(Buffer* b) { Erase(mBuffers, b); }
void Render::UnregisterTexture(Texture* t) { Erase(mTextures, t); }
void Render::UnregisterShaderImpl(ShaderImpl* s) { Erase(mShaderImpls, s); }

// Created on first use.
AtlasPages& Render::GetAtlasPages()
{
    if (!mAtlasPages) mAtlasPages = std::make_unique<AtlasPages>(this);
    return *mAtlasPages;
}

// With row vectors (v * S * T), x from 0 to width maps to -1..1 and y from 0 to height maps to
// 1..-1, putting the origin top-left with y down.
KVResultEnum Render::MakeProjection(float width, float height, math::Matrix4& out) const
{
    out = math::Matrix4::Scaling(2.0f / width, -2.0f / height, 1.0f) * math::Matrix4::Translation(-1.0f, 1.0f, 0.0f);
    return KV_OK;
}

// Position is scaled and offset, size only scaled, and both are truncated toward zero. With scale
// 2 and offset 10, (5, 5, 100, 50) becomes (20, 20, 200, 100).
void Render::LogicalToDeviceRect(const float rect[4], int32_t out[4]) const
{
    out[0] = static_cast<int32_t>(rect[0] * mApplied.scaleX + mApplied.offsetX);
    out[1] = static_cast<int32_t>(rect[1] * mApplied.scaleY + mApplied.offsetY);
    out[2] = static_cast<int32_t>(rect[2] * mApplied.scaleX);
    out[3] = static_cast<int32_t>(rect[3] * mApplied.scaleY);
}

// Null for an index past the table and for a format created without a cache.
BufferDoubleCache* Render::GetVertexCache(uint32_t formatIndex) const
{
    return formatIndex < mVertexCaches.size() ? mVertexCaches[formatIndex].get() : nullptr;
}

// On a failed BindVariables the new shader is deleted and `out` is left untouched.
KVResultEnum Render::CreateBuiltinShader(KVResultEnum (Render::*create)(std::unique_ptr<ShaderImpl>&), bool textured,
                                         Shader*& out)
{
    std::unique_ptr<ShaderImpl> impl;
    KV_RETURN_IF_FAILED((this->*create)(impl));
    Shader* shader = textured ? new ShaderTextured(this, std::move(impl)) : new Shader(this, std::move(impl));
    const KVResultEnum result = shader->BindVariables();
    if (result != KV_OK) {
        delete shader;
        return result;
    }
    out = shader;
    return KV_OK;
}

void Render::ApplyParams(const RenderInitParams& params)
{
    mWidth = params.width;
    mHeight = params.height;
    mWindowed = params.windowed != 0;
    if (params.useDefaultProjection)
        MakeProjection(static_cast<float>(params.width), static_cast<float>(params.height), mProjection);
    else
        mProjection = params.projection;
    mViewScaleX = params.viewScaleX;
    mViewScaleY = params.viewScaleY;
    mViewOffsetX = params.viewOffsetX;
    mViewOffsetY = params.viewOffsetY;
}

// Each shader is stored as soon as it exists, so a later failure leaves it for ReleaseCommon to
// free.
KVResultEnum Render::InitCommon(const RenderInitParams& params)
{
    Shader* geom = nullptr;
    Shader* mult = nullptr;
    Shader* tint = nullptr;
    Shader* plain = nullptr;
    KV_RETURN_IF_FAILED(CreateBuiltinShader(&Render::CreateGeomShader, false, geom));
    mGeomShader = geom;
    KV_RETURN_IF_FAILED(CreateBuiltinShader(&Render::CreateTexturedMultShader, true, mult));
    mTexturedMultShader = static_cast<ShaderTextured*>(mult);
    KV_RETURN_IF_FAILED(CreateBuiltinShader(&Render::CreateTexturedTintShader, true, tint));
    mTexturedTintShader = static_cast<ShaderTextured*>(tint);
    KV_RETURN_IF_FAILED(CreateBuiltinShader(&Render::CreateTexturedPlainShader, true, plain));
    mTexturedPlainShader = static_cast<ShaderTextured*>(plain);

    for (const VertexFormatRecord* format : VertexFormats()) {
        // The table is indexed by format index. Formats with both capacities zero keep a null
        // slot, which GetVertexCache reports.
        if (mVertexCaches.size() <= format->index) mVertexCaches.resize(format->index + 1);
        if (format->mainCapacity == 0 && format->chunkCapacity == 0) continue;
        auto cache = std::make_unique<BufferDoubleCache>(this, format, 0);
        KV_RETURN_IF_FAILED(cache->Create(format->mainCapacity, format->chunkCapacity));
        mVertexCaches[format->index] = std::move(cache);
    }
    mIndexCache16 = std::make_unique<BufferDoubleCache>(this, nullptr, 2);
    KV_RETURN_IF_FAILED(mIndexCache16->Create(10240, 1024));
    mIndexCache32 = std::make_unique<BufferDoubleCache>(this, nullptr, 4);
    KV_RETURN_IF_FAILED(mIndexCache32->Create(61440, 10240));

    KV_RETURN_IF_FAILED(CreateIndexBuffer(2, kQuadIndexQuads * 6, false, mQuadIndices));
    KV_RETURN_IF_FAILED(mQuadIndices->Lock());
    void* out = nullptr;
    uint32_t first = 0;
    mQuadIndices->Take(kQuadIndexQuads * 6, &out, &first);
    uint16_t* index = static_cast<uint16_t*>(out);
    // Quad q uses vertices 4q to 4q+3 as triangles (0, 1, 2) and (0, 2, 3); quad 1 gives 4, 5, 6,
    // 4, 6, 7. The 16-bit casts keep this right only while kQuadIndexQuads * 4 is at most 65536.
    for (uint32_t q = 0; q < kQuadIndexQuads; ++q, index += 6) {
        const uint16_t v = static_cast<uint16_t>(q * 4);
        index[0] = v;
        index[1] = static_cast<uint16_t>(v + 1);
        index[2] = static_cast<uint16_t>(v + 2);
        index[3] = v;
        index[4] = static_cast<uint16_t>(v + 2);
        index[5] = static_cast<uint16_t>(v + 3);
    }
    KV_RETURN_IF_FAILED(mQuadIndices->Unlock());

    ApplyParams(params);
    ResetStateBlocks();
    return KV_OK;
}

// Pending and applied both take the view defaults. Because the target is marked unknown and a
// forced flush is set, the first FlushState records the complete state.
void Render::ResetStateBlocks()
{
    RenderStateBlock initial;
    initial.scaleX = mViewScaleX;
    initial.scaleY = mViewScaleY;
    initial.offsetX = mViewOffsetX;
    initial.offsetY = mViewOffsetY;
    mApplied = initial;
    mPending = initial;
    ++mPendingSerial;
    mRecordedTarget = nullptr;
    mTargetUnknown = true;
    mDirty = true;
    mForceFlush = true;
    OnStateReset();
}

// Rewinds the command stream before resources learn of the lost device, so nothing recorded
// earlier can be replayed.
void Render::NotifyLostDevice()
{
    mCommands.Seek(0, base::Stream::SeekBegin);
    for (Buffer* b : mBuffers) b->OnLostDevice();
    for (Texture* t : mTextures) t->OnLostDevice();
    for (ShaderImpl* s : mShaderImpls) s->OnLostDevice();
}

void Render::NotifyResetDevice()
{
    for (Buffer* b : mBuffers) b->OnResetDevice();
    for (Texture* t : mTextures) t->OnResetDevice();
    for (ShaderImpl* s : mShaderImpls) s->OnResetDevice();
}

bool Render::Record(uint32_t opcode) { return mCommands.Put(opcode); }

template <class T>
bool Render::Record(uint32_t opcode, const T& payload)
{
    return mCommands.Put(opcode) && mCommands.Put(payload);
}

void Render::ForgetAppliedState()
{
    // Part of what was recorded never reached the device: the next frame
    // hands every state over again, shader variables included.
    mForceFlush = true;
    mDirty = true;
    mTargetUnknown = true;
    for (ShaderImpl* s : mShaderImpls) s->MarkAllChanged();
}

// Ends the caches only if a frame was open. If anything had been recorded, the device may differ
// from mApplied, so the state is forgotten and fully resent later. Any pending draw is dropped.
void Render::DiscardFrame()
{
    if (mInFrame) {
        mInFrame = false;
        for (auto& cache : mVertexCaches)
            if (cache) cache->EndFrame();
        for (BufferDoubleCache* cache : {mIndexCache16.get(), mIndexCache32.get()})
            if (cache) cache->EndFrame();
    }
    if (mCommands.Position() != 0) ForgetAppliedState();
    mCommands.Seek(0, base::Stream::SeekBegin);
    mDraw = PendingDraw();
}

// Fails when a frame is already open. A failing cache makes the result KV_FAIL but does not stop
// the others from beginning, and the frame stays open.
KVResultEnum Render::BeginFrame()
{
    if (mInFrame) return KV_FAIL;
    // A frame always records from the start: nothing of an earlier frame
    // (one whose replay failed, for instance) may be replayed again.
    DiscardFrame();
    mInFrame = true;
    mStats = FrameStats();
    if (!Record(OpBeginScene)) return KV_FAIL;
    KVResultEnum result = KV_OK;
    for (auto& cache : mVertexCaches)
        if (cache && cache->BeginFrame() != KV_OK) result = KV_FAIL;
    for (BufferDoubleCache* cache : {mIndexCache16.get(), mIndexCache32.get()})
        if (cache && cache->BeginFrame() != KV_OK) result = KV_FAIL;
    return result;
}

KVResultEnum Render::EndFrame()
{
    if (!mInFrame) return KV_FAIL;
    mInFrame = false;
    KVResultEnum result = KV_OK;
    for (auto& cache : mVertexCaches)
        if (cache && cache->EndFrame() != KV_OK) result = KV_FAIL;
    for (BufferDoubleCache* cache : {mIndexCache16.get(), mIndexCache32.get()})
        if (cache && cache->EndFrame() != KV_OK) result = KV_FAIL;
    // The last merged draw must reach the stream before OpEndScene, or Replay would draw it
    // outside the scene.
    if (FlushPendingDraw() != KV_OK || !Record(OpEndScene)) return KV_FAIL;
    return result;
}

KVResultEnum Render::RecordPresent() { return Record(OpPresent) ? KV_OK : KV_FAIL; }

// The pending draw is flushed first so the clear is replayed after the draws issued before it.
// Only the target is brought up to date, because a clear applies to the current target.
KVResultEnum Render::RecordClear(uint32_t flags, const float colour[4], float depth, uint32_t stencil)
{
    KV_RETURN_IF_FAILED(FlushPendingDraw());
    if (mTargetUnknown || mPending.target != mRecordedTarget) {
        const bool ok = mPending.target ? Record(OpSetTarget) && mCommands.PutPointer(mPending.target)
                                        : Record(OpSetBackBuffer);
        if (!ok) return KV_FAIL;
        mRecordedTarget = mPending.target;
        mTargetUnknown = false;
    }
    uint32_t depthBits = 0;
    // The depth travels as its bit pattern, and Replay copies it back into a float the same way.
    std::memcpy(&depthBits, &depth, 4);
    const bool ok = Record(OpClear, flags) && mCommands.Put(colour[0]) && mCommands.Put(colour[1]) &&
                    mCommands.Put(colour[2]) && mCommands.Put(colour[3]) && mCommands.Put(depthBits) &&
                    mCommands.Put(stencil);
    return ok ? KV_OK : KV_FAIL;
}

// Every real change bumps mPendingSerial. `force` marks the state dirty even when it equals the
// pending one.
void Render::SetPendingState(const RenderStateBlock& state, bool force)
{
    if (force || !(state == mPending)) {
        mPending = state;
        ++mPendingSerial;
        mDirty = true;
    }
}

// Copies only the target and the view scale and offset, leaving shader, buffers, blend, scissor
// and depth as they are.
void Render::SetViewTransform(const RenderStateBlock& state)
{
    if (state.SameView(mPending)) return;
    mPending.target = state.target;
    mPending.scaleX = state.scaleX;
    mPending.scaleY = state.scaleY;
    mPending.offsetX = state.offsetX;
    mPending.offsetY = state.offsetY;
    ++mPendingSerial;
    mDirty = true;
}

bool Render::ShaderVariablesChanged() const
{
    const Shader* shader = mPending.shader;
    return shader && shader->GetImpl() && shader->GetImpl()->IsChanged();
}

// Indexed payload: type, a zero, first index, primitive count, min vertex, vertex count, matching
// the six words Replay reads. Non-indexed: type, first, count, matching its three.
KVResultEnum Render::FlushPendingDraw()
{
    if (mDraw.type == PrimitiveNone) return KV_OK;
    bool ok;
    if (mDraw.indexed)
        ok = Record(OpDrawIndexed, mDraw.type) && mCommands.Put(uint32_t(0)) && mCommands.Put(mDraw.first) &&
             mCommands.Put(mDraw.primitiveCount) && mCommands.Put(mDraw.minVertex) && mCommands.Put(mDraw.vertexCount);
    else
        ok = Record(OpDraw, mDraw.type) && mCommands.Put(mDraw.first) && mCommands.Put(mDraw.primitiveCount);
    mDraw = PendingDraw();
    return ok ? KV_OK : KV_FAIL;
}

// A forced flush or a target change resends every state. A null vertex buffer records no format,
// and the format goes out only when it differs or is forced. Shader variables are written after
// the shader switch, so Replay applies them to the shader just set. The scissor rect is converted
// to device units with the view just copied into mApplied.
KVResultEnum Render::FlushState()
{
    bool forced = mForceFlush;
    bool ok = true;
    const bool targetChanged = mPending.target != mRecordedTarget;
    if (targetChanged || forced) {
        ok &= mPending.target ? Record(OpSetTarget) && mCommands.PutPointer(mPending.target) : Record(OpSetBackBuffer);
        mRecordedTarget = mPending.target;
        mTargetUnknown = false;
    }
    if (targetChanged) forced = true;
    mApplied.target = mPending.target;
    mApplied.scaleX = mPending.scaleX;
    mApplied.scaleY = mPending.scaleY;
    mApplied.offsetX = mPending.offsetX;
    mApplied.offsetY = mPending.offsetY;

    if (mPending.shader != mApplied.shader || forced) {
        ok &= Record(OpSetShader) && mCommands.PutPointer(mPending.shader);
        if (mPending.shader && mPending.shader->GetImpl()) mPending.shader->GetImpl()->OnBecameCurrent();
        mApplied.shader = mPending.shader;
    }
    if (mPending.vertexBuffer != mApplied.vertexBuffer || forced) {
        const VertexFormatRecord* oldFormat = mApplied.vertexBuffer ? mApplied.vertexBuffer->Format() : nullptr;
        const VertexFormatRecord* newFormat = mPending.vertexBuffer ? mPending.vertexBuffer->Format() : nullptr;
        if (newFormat && (newFormat != oldFormat || forced)) ok &= Record(OpSetVertexFormat, newFormat->index);
        ok &= Record(OpSetVertexBuffer) && mCommands.PutPointer(mPending.vertexBuffer);
        mApplied.vertexBuffer = mPending.vertexBuffer;
    }
    if (mPending.indexBuffer != mApplied.indexBuffer || forced) {
        ok &= Record(OpSetIndexBuffer) && mCommands.PutPointer(mPending.indexBuffer);
        mApplied.indexBuffer = mPending.indexBuffer;
    }
    if (mPending.blendMode != mApplied.blendMode || forced) {
        ok &= Record(OpSetBlendMode, static_cast<uint32_t>(mPending.blendMode));
        mApplied.blendMode = mPending.blendMode;
    }
    if (mPending.scissorEnabled != mApplied.scissorEnabled || forced || (targetChanged && mPending.scissorEnabled)) {
        ok &= Record(OpSetScissorEnable, mPending.scissorEnabled);
        mApplied.scissorEnabled = mPending.scissorEnabled;
    }
    if (mPending.scissorEnabled && (!mPending.SameScissorRect(mApplied) || forced || targetChanged)) {
        std::copy(mPending.scissorRect, mPending.scissorRect + 4, mApplied.scissorRect);
        int32_t device[4];
        LogicalToDeviceRect(mApplied.scissorRect, device);
        ok &= Record(OpSetScissorRect) && mCommands.Write(device, sizeof(device)) == sizeof(device);
    }
    if (mPending.depthEnabled != mApplied.depthEnabled ||
        (mPending.depthEnabled && mPending.depthWrite != mApplied.depthWrite) || forced) {
        ok &= Record(OpSetDepthState, mPending.depthEnabled);
        if (mPending.depthEnabled) ok &= mCommands.Put(mPending.depthWrite);
        mApplied.depthEnabled = mPending.depthEnabled;
        mApplied.depthWrite = mPending.depthWrite;
    }
    mDirty = false;
    mForceFlush = false;
    if (ShaderVariablesChanged())
        ok &= Record(OpShaderVariables) && mCommands.PutPointer(mApplied.shader) &&
              mApplied.shader->GetImpl()->WriteChanged(mCommands);
    return ok ? KV_OK : KV_FAIL;
}

// Example: a pending triangle list at vertex 0 with 2 primitives ends at 0 + 2*3 = 6, so a call at
// vertex 6 merges into 4 primitives. Otherwise the pending draw is recorded first, under the old
// state, and only then is the new state flushed.
KVResultEnum Render::AddDraw(uint32_t type, uint32_t firstVertex, uint32_t primitiveCount)
{
    const uint32_t per = VerticesPerPrimitive(type);
    const bool stateChanged = mDirty || ShaderVariablesChanged();
    if (!stateChanged && !mDraw.indexed && mDraw.type == type && per && mDraw.primitiveCount &&
        mDraw.first + mDraw.primitiveCount * per == firstVertex) {
        mDraw.primitiveCount += primitiveCount;
        return KV_OK;
    }
    KV_RETURN_IF_FAILED(FlushPendingDraw());
    if (stateChanged) KV_RETURN_IF_FAILED(FlushState());
    mDraw = PendingDraw{type, false, firstVertex, primitiveCount, 0, 0};
    return KV_OK;
}

KVResultEnum Render::AddIndexedDraw(uint32_t type, uint32_t firstIndex, uint32_t primitiveCount, uint32_t minVertex,
                                    uint32_t vertexCount)
{
    const uint32_t per = VerticesPerPrimitive(type);
    const bool stateChanged = mDirty || ShaderVariablesChanged();
    // Merging joins the vertex ranges. A pending range at min 0 of 4 vertices plus a new one at
    // min 4 of 4 gives min 0, count 8.
    if (!stateChanged && mDraw.indexed && mDraw.type == type && per && mDraw.primitiveCount &&
        mDraw.first + mDraw.primitiveCount * per == firstIndex) {
        const uint32_t mergedMin = std::min(mDraw.minVertex, minVertex);
        const uint32_t end = std::max(minVertex + vertexCount, mDraw.minVertex + mDraw.vertexCount);
        mDraw.primitiveCount += primitiveCount;
        mDraw.minVertex = mergedMin;
        mDraw.vertexCount = end - mergedMin;
        return KV_OK;
    }
    KV_RETURN_IF_FAILED(FlushPendingDraw());
    if (stateChanged) KV_RETURN_IF_FAILED(FlushState());
    mDraw = PendingDraw{type, true, firstIndex, primitiveCount, minVertex, vertexCount};
    return KV_OK;
}

// OpEnd marks where Replay stops. If even that cannot be recorded, the frame is discarded so
// nothing partial is replayed.
KVResultEnum Render::Execute()
{
    if (!Record(OpEnd)) {
        DiscardFrame();
        return KV_FAIL;
    }
    mStats.commandBytes = mCommands.Position();
    mCommands.Seek(0, base::Stream::SeekBegin);
    const KVResultEnum result = Replay();
    // Rewound whatever happened: a failed replay leaves nothing to replay again.
    mCommands.Seek(0, base::Stream::SeekBegin);
    if (result != KV_OK) ForgetAppliedState();
    mLastStats = mStats;
    return result;
}

// Each case reads exactly the payload its writer put. A short read fails the replay, and a failing
// device call stops it and returns that call's result. The statistics count only the draws
// actually replayed.
KVResultEnum Render::Replay()
{
    CommandBuffer& in = mCommands;
    for (;;) {
        uint32_t op = 0;
        if (!in.Get(op)) return KV_FAIL;
        KVResultEnum r = KV_OK;
        switch (op) {
        case OpEnd: return KV_OK;
        case OpClear: {
            uint32_t flags = 0, depthBits = 0, stencil = 0;
            float colour[4] = {1, 1, 1, 1};
            if (!in.Get(flags) || in.Read(colour, 16) != 16 || !in.Get(depthBits) || !in.Get(stencil))
                return KV_FAIL;
            float depth;
            std::memcpy(&depth, &depthBits, 4);
            r = Clear(flags, colour, depth, stencil);
            break;
        }
        case OpBeginScene: r = BeginScene(); break;
        case OpEndScene: r = EndScene(); break;
        case OpPresent: r = DoPresent(); break;
        case OpSetTarget: {
            Texture* t = nullptr;
            if (!in.GetPointer(t)) return KV_FAIL;
            r = SetRenderTarget(t);
            break;
        }
        case OpSetBackBuffer: r = SetRenderTarget(nullptr); break;
        case OpSetShader: {
            Shader* s = nullptr;
            if (!in.GetPointer(s)) return KV_FAIL;
            r = SetShader(s);
            break;
        }
        case OpShaderVariables: {
            Shader* s = nullptr;
            // Writes no command to the device: it only loads the recorded variable values into the
            // shader's implementation.
            if (!in.GetPointer(s) || !s || !s->GetImpl() || !s->GetImpl()->ReadVariables(in)) return KV_FAIL;
            break;
        }
        case OpSetVertexFormat: {
            uint32_t index = 0;
            if (!in.Get(index)) return KV_FAIL;
            r = SetVertexFormat(index);
            break;
        }
        case OpSetVertexBuffer:
        case OpSetIndexBuffer: {
            Buffer* b = nullptr;
            if (!in.GetPointer(b)) return KV_FAIL;
            r = op == OpSetVertexBuffer ? SetVertexBuffer(b) : SetIndexBuffer(b);
            break;
        }
        case OpSetBlendMode: {
            uint32_t mode = 0;
            if (!in.Get(mode)) return KV_FAIL;
            r = SetBlendMode(static_cast<int32_t>(mode));
            break;
        }
        case OpSetScissorEnable: {
            uint8_t flag = 0;
            if (!in.Get(flag)) return KV_FAIL;
            r = SetScissorEnable(flag != 0);
            break;
        }
        case OpSetScissorRect: {
            int32_t rect[4];
            if (in.Read(rect, sizeof(rect)) != sizeof(rect)) return KV_FAIL;
            r = SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
            break;
        }
        case OpSetDepthState: {
            uint8_t enable = 0, write = 0;
            if (!in.Get(enable) || (enable && !in.Get(write))) return KV_FAIL;
            r = SetDepthState(enable != 0, write != 0);
            break;
        }
        case OpDraw: {
            uint32_t v[3];
            if (in.Read(v, sizeof(v)) != sizeof(v)) return KV_FAIL;
            r = DrawPrimitive(v[0], v[1], v[2]);
            ++mStats.drawCalls;
            mStats.primitives += v[2];
            break;
        }
        case OpDrawIndexed: {
            uint32_t v[6];
            if (in.Read(v, sizeof(v)) != sizeof(v)) return KV_FAIL;
            r = DrawIndexedPrimitive(v[0], v[1], v[2], v[3], v[4], v[5]);
            ++mStats.drawCalls;
            mStats.primitives += v[3];
            break;
        }
        default: break; // unknown opcodes carry no payload we could skip
        }
        if (r != KV_OK) return r;
    }
}

// `out` is cleared first, so every failing return leaves an empty image. A container's root path
// prefixes the name, so equal names in different containers give different resources. The texture
// is loaded only if it is not loaded yet.
KVResultEnum Render::LoadImage(const std::u16string& name, file::ImageContainer* container, Image& out,
                               base::ImageInfo* outInfo)
{
    out = Image();
    const std::u16string resourceName = container ? resource::ResourceTexture::ContainerRootPath(container) + name : name;
    auto texture = resource::ResourceManager::Instance().Get<resource::ResourceTexture>(resourceName);
    if (!texture) return KV_FAIL;
    texture->SetRender(this);
    if (container) texture->BindContainer(container, name);
    if (!texture->IsLoaded() && texture->Load() != KV_OK) return KV_FAIL;
    Image image(texture);
    if (!image.IsValid()) return KV_FAIL;
    out = image;
    if (outInfo) *outInfo = texture->AsImageInfo();
    return KV_OK;
}

} // namespace render
