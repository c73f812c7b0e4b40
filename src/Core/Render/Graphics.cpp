/*
 * Implements the drawing context. The constructors copy the view scale and offset from the
 * renderer or from the target texture into mState. Each draw call returns a parameter object whose
 * Commit allocates vertices from the renderer's per-frame caches, applies the parameter's
 * transform and the world transform, moves positions to pixel centres, hands mState to the
 * renderer, and records a draw. Sprite quads go through AllocateQuads and SubmitQuads. SubmitQuads
 * skips hand-overs that would change nothing, and can pick the plain program or opaque blending
 * when the result stays the same.
 */
#include "Core/Render/Graphics.h"

#include "Core/Render/Buffer.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace render {

Graphics::Graphics(Render* render)
    : mRender(render), mGeomShader(render->GetGeomShader()), mTexturedShader(render->GetTexturedMultShader())
{
    mState.scaleX = render->ViewScaleX();
    mState.scaleY = render->ViewScaleY();
    mState.offsetX = render->ViewOffsetX();
    mState.offsetY = render->ViewOffsetY();
    mState.blendMode = BlendAlpha;
}

// Delegates to the screen constructor first, then overwrites its view scale and offset with the
// target's own values.
Graphics::Graphics(Render* render, Texture* target) : Graphics(render)
{
    mState.target = target;
    if (target) {
        mState.scaleX = target->ViewScaleX();
        mState.scaleY = target->ViewScaleY();
        mState.offsetX = target->ViewOffsetX();
        mState.offsetY = target->ViewOffsetY();
    }
    // A frame is begun only when none is open and BeginFrame succeeds, so Finish ends and executes
    // only frames this context began itself.
    if (!render->IsInFrame() && render->BeginFrame() == KV_OK) mExecuteOnFinish = true;
}

// Any failure from Finish is dropped here; call Finish directly to see it.
Graphics::~Graphics() { Finish(); }

KVResultEnum Graphics::Finish()
{
    if (!mExecuteOnFinish) return KV_OK;
    // Cleared before EndFrame, so a second call returns KV_OK. When EndFrame fails, Execute is
    // skipped and is not tried again.
    mExecuteOnFinish = false;
    KV_RETURN_IF_FAILED(mRender->EndFrame());
    return mRender->Execute();
}

void Graphics::SetColour(float r, float g, float b, float a)
{
    mColour[0] = r;
    mColour[1] = g;
    mColour[2] = b;
    mColour[3] = a;
}

void Graphics::SetShaderMode(int mode)
{
    // Unknown modes return without any change; ShaderCustom can be entered only through
    // SetCustomShader.
    if (mode == ShaderTexturedMult)
        mTexturedShader = mRender->GetTexturedMultShader();
    else if (mode == ShaderTexturedTint)
        mTexturedShader = mRender->GetTexturedTintShader();
    else
        return;
    mShaderMode = mode;
}

void Graphics::SetCustomShader(ShaderTextured* shader)
{
    if (!shader) {
        SetShaderMode(ShaderTexturedMult);
        return;
    }
    mShaderMode = ShaderCustom;
    mTexturedShader = shader;
}

void Graphics::SetBlendMode(int32_t mode)
{
    // Out-of-range modes are ignored, and setting the current mode again does not mark the state
    // dirty or force a hand-over.
    if (mode < BlendOpaque || mode > BlendAdditive || mode == mState.blendMode) return;
    mState.blendMode = mode;
    mStateDirty = true;
}

void Graphics::SetClipRect(float x, float y, float width, float height)
{
    const float rect[4] = {x, y, width, height};
    // Setting the same rectangle again while clipping is already on leaves the state clean.
    if (mState.scissorEnabled && std::equal(rect, rect + 4, mState.scissorRect)) return;
    mState.scissorEnabled = 1;
    std::copy(rect, rect + 4, mState.scissorRect);
    mStateDirty = true;
}

void Graphics::ClearClipRect()
{
    if (!mState.scissorEnabled) return;
    mState.scissorEnabled = 0;
    mStateDirty = true;
}

KVResultEnum Graphics::Clear(uint32_t flags, const float colour[4], float depth, uint32_t stencil)
{
    // The view transform is set first so the clear is recorded against this context's target and
    // view.
    mRender->SetViewTransform(mState);
    return mRender->RecordClear(flags, colour, depth, stencil);
}

uint32_t Graphics::PackedColour() const { return PackColour(mColour[0], mColour[1], mColour[2], mColour[3]); }

uint32_t Graphics::PackedTint() const
{
    // The tint is scaled to a byte, with t in the second byte and 255 - t in the low byte. For
    // mTint 0.5: 127.5 truncates to 127, giving 0x7F80.
    const uint32_t t = static_cast<uint32_t>(static_cast<int>(mTint * 255.0f)) & 0xFF;
    return (t << 8) | (255 - t);
}

const math::Matrix4* Graphics::Projection() const
{
    // A target's own projection takes precedence over the screen's.
    return mState.target ? &mState.target->Projection() : &mRender->GetProjection();
}

void Graphics::HandOverState(Shader* shader, Buffer* vertexBuffer, Buffer* indexBuffer)
{
    mState.shader = shader;
    mState.vertexBuffer = vertexBuffer;
    mState.indexBuffer = indexBuffer;
    // Compared as a whole every time: another context may have changed the
    // renderer's pending state since this one last drew.
    mRender->SetPendingState(mState, false);
    mStateDirty = false;
    // The serial lets IsHandedOver notice when another context has replaced the pending state
    // after this hand-over.
    mHandedSerial = mRender->PendingSerial();
    mHandedBlend = mState.blendMode;
    // The projection is set after the state is handed over, so the shader's projection matches
    // this context's target.
    if (shader) shader->SetProjection(Projection());
}

bool Graphics::IsHandedOver(const ShaderTextured* shader, const Texture* texture, bool exact, int32_t blendMode,
                            const QuadBatch& batch) const
{
    // Nothing in this context changed since its last hand-over, nobody else
    // replaced the renderer's pending state meanwhile, and the program still
    // holds this texture and projection.
    if (!shader || mStateDirty || mHandedSerial != mRender->PendingSerial() || mHandedBlend != blendMode ||
        mState.shader != shader || mState.vertexBuffer != batch.vertexBuffer || mState.indexBuffer != batch.indexBuffer)
        return false;
    const ShaderTextureSampler* sampler = shader->TextureVariable();
    const ShaderMatrixVariable* projection = shader->Projection();
    // A shader without a projection variable is treated as matching on projection.
    return sampler && sampler->Get() == texture && sampler->IsPixelExact() == exact &&
           (!projection || projection->Get() == Projection());
}

KVResultEnum Graphics::ApplyWorldTransform(void* vertices, const VertexFormatRecord& format, uint32_t count) const
{
    return mWorldTransform ? mWorldTransform->TransformVertices(vertices, format, count) : KV_OK;
}

void Graphics::PixelCentreAdjust(void* vertices, const VertexFormatRecord& format, uint32_t count)
{
    // p points at the position attribute inside the first vertex. A position of 12 bytes or more
    // holds a z float, which is then zeroed.
    uint8_t* p = static_cast<uint8_t*>(vertices) + format.position->offset;
    const bool hasZ = format.position->size >= 12;
    for (uint32_t i = 0; i < count; ++i, p += format.stride) {
        float* pos = reinterpret_cast<float*>(p);
        pos[0] -= 0.5f;
        pos[1] -= 0.5f;
        if (hasZ) pos[2] = 0.0f;
    }
}

void Graphics::PixelCentreAdjust(SVertex2D* vertices, uint32_t count)
{
    for (SVertex2D* v = vertices; v != vertices + count; ++v) {
        v->x -= 0.5f;
        v->y -= 0.5f;
        v->z = 0.0f;
    }
}

KVResultEnum Graphics::AllocateQuads(uint32_t wanted, QuadBatch& out)
{
    // Reset first, so a failure leaves an empty batch that SubmitQuads ignores.
    out = QuadBatch();
    const uint32_t count = std::min(wanted, kMaxQuadsPerBatch);
    BufferDoubleCache* vertexCache = mRender->GetVertexCache(SVertex2D::Format().index);
    Buffer* indices = mRender->GetQuadIndexBuffer();
    if (count == 0 || !vertexCache || !indices) return KV_FAIL;
    // Aligned to a quad boundary (other writers of the cache may leave the cursor anywhere).
    void* vertices = nullptr;
    uint32_t first = 0;
    // The final argument asks for a start on a multiple of 4. The static index buffer references
    // vertices in groups of four, so an unaligned start would mix corners of neighbouring quads.
    KV_RETURN_IF_FAILED(vertexCache->Allocate(count * 4, &vertices, &first, &out.vertexBuffer, 4));
    // The quad starting at vertex first is quad first / 4. For first 8 and count 3 it uses quads 2
    // to 4, so kQuadIndexQuads must be at least 5.
    if (first / 4 + count > Render::kQuadIndexQuads) return KV_FAIL;
    out.vertices = static_cast<SVertex2D*>(vertices);
    out.count = count;
    out.firstVertex = first;
    // Six indices per quad: first vertex 8 is quad 2, whose indices begin at 12.
    out.firstIndex = first / 4 * 6;
    out.indexBuffer = indices;
    return KV_OK;
}

bool Graphics::QuadsArePixelExact(const SVertex2D* v, uint32_t quads, const Texture* texture)
{
    // With no texture or a zero-sized one there is no texel grid to match.
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return false;
    const float tw = static_cast<float>(texture->Width());
    const float th = static_cast<float>(texture->Height());
    // A thousandth of a texel off a texel centre changes a filtered colour by
    // far less than one step of 255.
    constexpr float kTolerance = 1e-3f;
    // Adding and taking away 1.5 × 2^23 rounds to the nearest integer in
    // two instructions (the library call costs more than the rest of the
    // test); it holds below 2^22, far beyond any screen or texture.
    auto whole = [](float a) {
        constexpr float kRound = 12582912.0f, kLimit = 4194304.0f;
        // Example: 3.0004 + kRound rounds to 12582915, and subtracting kRound gives 3. The
        // remaining 0.0004 is under kTolerance, so the value counts as whole.
        return std::fabs(a) < kLimit && std::fabs(a - ((a + kRound) - kRound)) < kTolerance;
    };
    for (uint32_t q = 0; q < quads; ++q, v += 4) {
        // Any w other than 1 means a projective vertex, whose texels would not map linearly onto
        // pixels.
        if (v[0].w != 1.0f || v[1].w != 1.0f || v[2].w != 1.0f || v[3].w != 1.0f) return false;
        // Corners in drawing order: top left, top right, bottom right, bottom left, axis-aligned.
        if (v[0].y != v[1].y || v[3].y != v[2].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
        if (v[0].v != v[1].v || v[3].v != v[2].v || v[0].u != v[3].u || v[1].u != v[2].u) return false;
        // Texture coordinates are converted to texels. For u 0.25 on a 64-wide texture, s0 is 16.
        const float s0 = v[0].u * tw, s1 = v[1].u * tw, t0 = v[0].v * th, t1 = v[3].v * th;
        // Only the top-left corner and its texel need to be whole; the span check below places the
        // opposite corner.
        if (!whole(v[0].x) || !whole(v[0].y) || !whole(s0) || !whole(t0)) return false;
        // One texel per pixel (mirroring keeps pixel centres on texel centres).
        if (std::fabs(std::fabs(v[1].x - v[0].x) - std::fabs(s1 - s0)) > kTolerance ||
            std::fabs(std::fabs(v[3].y - v[0].y) - std::fabs(t1 - t0)) > kTolerance)
            return false;
    }
    return true;
}

ShaderTextured* Graphics::QuadShader(const Texture* texture, bool white) const
{
    ShaderTextured* plain = mRender->GetTexturedPlainShader();
    // Only multiplying mode with all-white vertices may switch programs, since multiplying a texel
    // by white leaves it unchanged.
    if (mShaderMode != ShaderTexturedMult || !white || !plain) return mTexturedShader;
    // A white quad joins a multiplying run already open on its texture
    // rather than splitting it into two draws.
    const ShaderTextureSampler* sampler = mTexturedShader->TextureVariable();
    // Keeping the multiplying program here lets the renderer's pending run, already on this
    // texture, carry on without a new hand-over.
    if (mRender->IsDrawPending() && mRender->PendingState().shader == mTexturedShader && sampler &&
        sampler->Get() == texture)
        return mTexturedShader;
    return plain;
}

KVResultEnum Graphics::SubmitQuads(const QuadBatch& batch, Texture* texture, bool opaque)
{
    // An empty batch, including one left by a failed AllocateQuads, records no draw.
    if (batch.count == 0) return KV_OK;
    // Only the built-in programs: a custom one may sample elsewhere than at
    // its texture coordinates, or compute its own colour and alpha.
    const bool builtIn = mShaderMode != ShaderCustom;
    const bool exact = builtIn && QuadsArePixelExact(batch.vertices, batch.count, texture);
    bool white = builtIn, fullAlpha = builtIn;
    if (builtIn) {
        for (const SVertex2D* v = batch.vertices; v != batch.vertices + batch.count * 4; ++v) {
            white &= v->diffuse == 0xFFFFFFFFu;
            // A diffuse of at least 0xFF000000 has 0xFF in its top byte.
            fullAlpha &= v->diffuse >= 0xFF000000u;
        }
    }
    // Both built-in programs multiply the texel's alpha by the colour's: full
    // alpha on both gives full alpha, and blending it over anything returns
    // the source. Skipping the blend saves a read of the target per pixel.
    const int32_t blendMode = mState.blendMode;
    // Example: an opaque image drawn with full alpha under BlendAlpha is drawn with BlendOpaque.
    // Additive and other modes are kept as set.
    const int32_t drawnBlend = opaque && fullAlpha && blendMode == BlendAlpha ? BlendOpaque : blendMode;
    ShaderTextured* shader = QuadShader(texture, white);
    // This runs after the exactness test, which expects positions before the half-pixel shift, and
    // before the hand-over.
    PixelCentreAdjust(batch.vertices, batch.count * 4);
    // Consecutive sprites of one run skip the hand-over: it would change nothing.
    if (!IsHandedOver(shader, texture, exact, drawnBlend, batch)) {
        // The drawn blend mode is handed over only for this batch. The context's own mode is
        // restored straight after, while mHandedBlend keeps the drawn one for the next
        // IsHandedOver check.
        mState.blendMode = drawnBlend;
        HandOverState(shader, batch.vertexBuffer, batch.indexBuffer);
        mState.blendMode = blendMode;
        // The texture and its sampling are set after the hand-over, so IsHandedOver can compare
        // them on the next batch.
        if (shader) shader->SetTexture(texture, exact);
    }
    // Two triangles per quad give count * 2 primitives over count * 4 vertices.
    return mRender->AddIndexedDraw(PrimitiveTriangleList, batch.firstIndex, batch.count * 2, batch.firstVertex,
                                   batch.count * 4);
}

namespace {

DrawImageParam MakeImageParam(Graphics* context, const Image& image)
{
    // The source rectangle defaults to the image's full width and height.
    DrawImageParam p;
    p.context = context;
    p.image = image;
    p.src[2] = static_cast<float>(image.Width());
    p.src[3] = static_cast<float>(image.Height());
    return p;
}

} // namespace

DrawUntransformedParam<DrawImageParam> Graphics::DrawImage(const Image& image)
{
    return DrawUntransformedParam<DrawImageParam>(MakeImageParam(this, image));
}

DrawTransform2DParam<DrawImageParam> Graphics::DrawImageInRect(const Image& image, float x, float y, float width,
                                                               float height)
{
    AffineTransform2D t;
    // Maps the image size onto the rectangle: a 64x32 image in a 128x128 rectangle scales by 2 and
    // 4. A zero-sized image skips the scale and is only translated.
    if (image.Width() > 0 && image.Height() > 0) t.Scale(width / image.Width(), height / image.Height());
    t.Translate(x, y);
    return DrawTransform2DParam<DrawImageParam>(MakeImageParam(this, image), t);
}

DrawTransform2DParam<DrawImageParam> Graphics::DrawImagePart(const Image& image, const float src[4], float x, float y,
                                                             float width, float height)
{
    DrawImageParam p = MakeImageParam(this, image);
    std::copy(src, src + 4, p.src);
    AffineTransform2D t;
    // A zero-sized source region skips the scale instead of dividing by zero.
    if (src[2] != 0 && src[3] != 0) t.Scale(width / src[2], height / src[3]);
    t.Translate(x, y);
    return DrawTransform2DParam<DrawImageParam>(std::move(p), t);
}

DrawUntransformedParam<DrawCustomParam> Graphics::DrawLine(float x0, float y0, float x1, float y1)
{
    DrawCustomParam p;
    p.context = this;
    p.shader = mGeomShader;
    p.primitiveType = PrimitiveLineList;
    p.format = &SVertexGeom::Format();
    BufferDoubleCache* cache = mRender->GetVertexCache(p.format->index);
    // Only a successful allocation fills in the vertices and count; Commit rejects a parameter
    // without them.
    if (cache && cache->Allocate(2, &p.vertices, &p.firstVertex, &p.vertexBuffer) == KV_OK) {
        const uint32_t colour = PackedColour();
        SVertexGeom* v = static_cast<SVertexGeom*>(p.vertices);
        v[0] = {x0, y0, 0, colour};
        v[1] = {x1, y1, 0, colour};
        p.vertexCount = 2;
    }
    return DrawUntransformedParam<DrawCustomParam>(p);
}

DrawUntransformedParam<DrawCustomParam> Graphics::FillRect(float x, float y, float width, float height)
{
    DrawCustomParam p;
    p.context = this;
    p.shader = mGeomShader;
    p.primitiveType = PrimitiveTriangleList;
    p.format = &SVertexGeom::Format();
    BufferDoubleCache* cache = mRender->GetVertexCache(p.format->index);
    void* indices = nullptr;
    if (cache && cache->Allocate(4, &p.vertices, &p.firstVertex, &p.vertexBuffer) == KV_OK &&
        mRender->GetIndexCache16()->Allocate(6, &indices, &p.firstIndex, &p.indexBuffer) == KV_OK) {
        const uint32_t colour = PackedColour();
        SVertexGeom* v = static_cast<SVertexGeom*>(p.vertices);
        v[0] = {x, y, 0, colour};
        v[1] = {x + width, y, 0, colour};
        v[2] = {x + width, y + height, 0, colour};
        v[3] = {x, y + height, 0, colour};
        // The 16-bit indices are absolute vertex numbers in the cache. For f 10 they are 10, 11,
        // 12 and 12, 13, 10: two triangles sharing the diagonal from vertex 10 to vertex 12.
        const uint16_t f = static_cast<uint16_t>(p.firstVertex);
        const uint16_t quad[6] = {f, static_cast<uint16_t>(f + 1), static_cast<uint16_t>(f + 2),
                                  static_cast<uint16_t>(f + 2), static_cast<uint16_t>(f + 3), f};
        std::copy(quad, quad + 6, static_cast<uint16_t*>(indices));
        p.vertexCount = 4;
        p.indexCount = 6;
    }
    return DrawUntransformedParam<DrawCustomParam>(p);
}

DrawUntransformedParam<DrawTextParam> Graphics::DrawText(const std::u16string& text)
{
    DrawTextParam p;
    p.context = this;
    // Only a pointer to the text is kept, so the string must outlive the returned parameter until
    // it commits.
    p.text = &text;
    p.font = mFont;
    return DrawUntransformedParam<DrawTextParam>(p);
}

DrawUntransformedParam<DrawTextParam> Graphics::DrawText(const std::u16string& text, float wrapWidth, float indent,
                                                         uint32_t align, bool justifyLetters)
{
    DrawTextParam p;
    p.context = this;
    p.text = &text;
    p.font = mFont;
    p.options.wrapWidth = wrapWidth;
    p.options.indent = indent;
    p.options.align = align;
    p.options.justifyLetters = justifyLetters ? 1 : 0;
    return DrawUntransformedParam<DrawTextParam>(p);
}

DrawUntransformedParam<DrawParticlesParam> Graphics::DrawParticles(ParticleDrawable* system)
{
    DrawParticlesParam p;
    p.context = this;
    p.system = system;
    return DrawUntransformedParam<DrawParticlesParam>(p);
}

KVResultEnum TranslateVertices(void* vertices, const VertexFormatRecord& format, uint32_t count, float dx, float dy)
{
    // Without a position attribute there is nothing to move.
    if (!format.position) return KV_FAIL;
    uint8_t* p = static_cast<uint8_t*>(vertices) + format.position->offset;
    for (uint32_t i = 0; i < count; ++i, p += format.stride) {
        float* pos = reinterpret_cast<float*>(p);
        pos[0] += dx;
        pos[1] += dy;
    }
    return KV_OK;
}

KVResultEnum DrawImageParam::Commit(const DrawParam& owner)
{
    if (!context || !image.IsValid()) return KV_FAIL;
    Texture* texture = image.GetTexture();
    QuadBatch batch;
    KV_RETURN_IF_FAILED(context->AllocateQuads(1, batch));
    const float width = src[2], height = src[3];
    // alignX 1 puts the anchor on the right edge, and 2 puts it in the centre. For width 40 and
    // alignX 2, x0 is -20.
    const float x0 = alignX == 1 ? -width : alignX == 2 ? -width / 2 : 0.0f;
    const float y0 = alignY == 1 ? -height : alignY == 2 ? -height / 2 : 0.0f;
    // Texture coordinates relative to the image, then mapped into its atlas
    // region (where it has one).
    const float iw = static_cast<float>(std::max(image.Width(), 1));
    const float ih = static_cast<float>(std::max(image.Height(), 1));
    float u0 = src[0] / iw, u1 = (src[0] + width) / iw;
    float v0 = src[1] / ih, v1 = (src[1] + height) / ih;
    // Flipping swaps the coordinates before the atlas mapping, so the mirrored corners still map
    // inside the image's region.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    image.MapTexCoord(u0, v0);
    image.MapTexCoord(u1, v1);
    const uint32_t diffuse = context->PackedColour();
    const uint32_t specular = context->PackedTint();
    SVertex2D* v = batch.vertices;
    v[0] = {x0, y0, 0, 1, diffuse, specular, u0, v0};
    v[1] = {x0 + width, y0, 0, 1, diffuse, specular, u1, v0};
    v[2] = {x0 + width, y0 + height, 0, 1, diffuse, specular, u1, v1};
    v[3] = {x0, y0 + height, 0, 1, diffuse, specular, u0, v1};
    const VertexFormatRecord& format = SVertex2D::Format();
    // The parameter's transform is applied first, then the world transform; SubmitQuads then
    // applies the pixel-centre shift.
    KV_RETURN_IF_FAILED(owner.TransformVertices(v, format, 4));
    KV_RETURN_IF_FAILED(context->ApplyWorldTransform(v, format, 4));
    return context->SubmitQuads(batch, texture, image.IsOpaque());
}

KVResultEnum DrawCustomParam::Commit(const DrawParam& owner)
{
    if (!context || !format || !vertices || vertexCount == 0) return KV_FAIL;
    KV_RETURN_IF_FAILED(owner.TransformVertices(vertices, *format, vertexCount));
    KV_RETURN_IF_FAILED(context->ApplyWorldTransform(vertices, *format, vertexCount));
    Graphics::PixelCentreAdjust(vertices, *format, vertexCount);
    // Indexed draws count primitives from indices, and others from vertices.
    const uint32_t n = indexBuffer ? indexCount : vertexCount;
    // An unset count is derived from n. A list of 6 triangle vertices gives 2 triangles; a strip
    // of 5 gives 3.
    if (primitiveCount == 0) {
        switch (primitiveType) {
        case PrimitiveLineList: primitiveCount = n / 2; break;
        case PrimitiveLineStrip: primitiveCount = n > 0 ? n - 1 : 0; break;
        case PrimitiveTriangleList: primitiveCount = n / 3; break;
        case PrimitiveTriangleStrip:
        case PrimitiveTriangleFan: primitiveCount = n > 1 ? n - 2 : 0; break;
        default: primitiveCount = n; break;
        }
    }
    // A derived count of zero, such as one line-list vertex, fails without handing anything over.
    if (primitiveCount == 0) return KV_FAIL;
    context->HandOverState(shader, vertexBuffer, indexBuffer);
    Render* render = context->GetRender();
    if (indexBuffer)
        return render->AddIndexedDraw(primitiveType, firstIndex, primitiveCount, firstVertex, vertexCount);
    return render->AddDraw(primitiveType, firstVertex, primitiveCount);
}

KVResultEnum DrawParticlesParam::Commit(const DrawParam& owner)
{
    if (!context || !system) return KV_FAIL;
    // The particle system performs its own allocation and submission through the context, using
    // the owner's transform.
    return system->DrawParticles(*context, owner);
}

} // namespace render
