#pragma once
#include "Core/Base/Result.h"
#include "Core/Render/AffineTransform2D.h"
#include "Core/Render/Image.h"
#include "Core/Resource/ResourceTexture.h"
#include "Core/Render/TextOptions.h"

#include <string>
#include <utility>

namespace render {

class Buffer;
class Font;
class Graphics;
class ParticleDrawable;
class Render;
class Shader;
struct RenderStateBlock;
struct VertexFormatRecord;

// Base of every draw parameter: owns one prepared drawing and commits it when
// destroyed while active. Converting a parameter (Translate, Scale) moves the
// drawing into the new parameter, so each drawing commits exactly once.
class DrawParam {
public:
    DrawParam() = default;
    DrawParam(const DrawParam&) = delete;
    DrawParam& operator=(const DrawParam&) = delete;
    virtual ~DrawParam() = default;

    // Applies this parameter's own transform to vertex positions.
    virtual KVResultEnum TransformVertices(void* vertices, const VertexFormatRecord& format, uint32_t count) const = 0;

    // The result of the commit (the drawing happened when this is KV_OK).
    KVResultEnum LastResult() const { return mResult; }

protected:
    uint8_t active = 1;
    KVResultEnum mResult = KV_OK;
};

// One textured quad.
struct DrawImageParam {
    Graphics* context = nullptr;
    Image image;
    uint8_t alignX = 0; // 0 left edge at the position, 1 right edge, 2 centre
    uint8_t alignY = 0; // 0 top, 1 bottom, 2 centre
    uint8_t flipX = 0;
    uint8_t flipY = 0;
    float src[4] = {0, 0, 0, 0}; // source rectangle in texels

    KVResultEnum Commit(const DrawParam& owner);
};

// Ready-made vertices (and optional indices) already in the frame caches.
struct DrawCustomParam {
    Graphics* context = nullptr;
    Shader* shader = nullptr;
    uint32_t primitiveType = 0;
    void* vertices = nullptr;
    const VertexFormatRecord* format = nullptr;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    Buffer* vertexBuffer = nullptr;
    Buffer* indexBuffer = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t primitiveCount = 0;

    KVResultEnum Commit(const DrawParam& owner);
};

// A string laid out with a bitmap font. Without a context it only measures.
struct DrawTextParam {
    Graphics* context = nullptr;
    const std::u16string* text = nullptr; // must outlive the parameter
    Font* font = nullptr;
    TextOptions options;
    uint8_t anchorX = 0; // 0 left, 1 right, 2 centre
    uint8_t anchorY = 0; // 0 top, 1 bottom, 2 middle, 3 baseline
    float size[2] = {0, 0};
    const DrawParam* owner = nullptr;
    float* outWidth = nullptr;
    float* outHeight = nullptr;
    float* outBox = nullptr; // min x, min y, max x, max y of the transformed box

    KVResultEnum Commit(const DrawParam& owner);
    // Anchor offset, the owner's transform and the context's world transform.
    KVResultEnum TransformVertices(void* vertices, const VertexFormatRecord& format, uint32_t count) const;
};

// Something that draws a frame of particles through the context.
class ParticleDrawable {
public:
    virtual ~ParticleDrawable() = default;
    virtual KVResultEnum DrawParticles(Graphics& context, const DrawParam& owner) = 0;
};

struct DrawParticlesParam {
    Graphics* context = nullptr;
    ParticleDrawable* system = nullptr;

    KVResultEnum Commit(const DrawParam& owner);
};

struct TagUntransformed {};
struct TagTranslate2D {};
struct TagTransform2D {};

template <class Tag, class P>
class DrawParamInterface {
};

template <class P>
class DrawTranslate2DParam;
template <class P>
class DrawTransform2DParam;

// Shared payload handling of the three transform kinds.
template <class P>
class DrawPayloadParam : public DrawParam {
public:
    P* operator->() { return &payload; }
    P& Payload() { return payload; }
    const P& Payload() const { return payload; }

protected:
    DrawPayloadParam() = default;
    explicit DrawPayloadParam(P p) : payload(std::move(p)) {}
    void Commit()
    {
        if (!active) return;
        active = 0;
        mResult = payload.Commit(*this);
    }
    P TakePayload()
    {
        active = 0;
        return std::move(payload);
    }
    template <class Q>
    friend class DrawPayloadParam;
    template <class Q>
    friend class DrawUntransformedParam;

    P payload;
};

template <class P>
class DrawUntransformedParam : public DrawPayloadParam<P>, public DrawParamInterface<TagUntransformed, P> {
public:
    explicit DrawUntransformedParam(P p) : DrawPayloadParam<P>(std::move(p)) {}
    DrawUntransformedParam(DrawUntransformedParam&& other) : DrawPayloadParam<P>(other.TakePayload())
    {
        this->active = 1;
    }
    ~DrawUntransformedParam() override { this->Commit(); }

    KVResultEnum TransformVertices(void*, const VertexFormatRecord&, uint32_t) const override { return KV_OK; }

    // Commits now rather than at destruction; returns the commit's result.
    KVResultEnum Finish()
    {
        this->Commit();
        return this->mResult;
    }
    DrawTranslate2DParam<P> Translate(float dx, float dy);
    DrawTransform2DParam<P> Scale(float sx, float sy);
    // Takes over the payload with a copy of `transform`.
    DrawTransform2DParam<P> Transform(const AffineTransform2D& transform);
};

template <class P>
class DrawTranslate2DParam : public DrawPayloadParam<P>, public DrawParamInterface<TagTranslate2D, P> {
public:
    DrawTranslate2DParam(P p, float dx, float dy) : DrawPayloadParam<P>(std::move(p)), mDx(dx), mDy(dy) {}
    DrawTranslate2DParam(DrawTranslate2DParam&& other)
        : DrawPayloadParam<P>(other.TakePayload()), mDx(other.mDx), mDy(other.mDy)
    {
        this->active = 1;
    }
    ~DrawTranslate2DParam() override { this->Commit(); }

    KVResultEnum TransformVertices(void* vertices, const VertexFormatRecord& format, uint32_t count) const override;
    KVResultEnum Finish()
    {
        this->Commit();
        return this->mResult;
    }

private:
    float mDx, mDy;
};

template <class P>
class DrawTransform2DParam : public DrawPayloadParam<P>, public DrawParamInterface<TagTransform2D, P> {
public:
    DrawTransform2DParam(P p, const AffineTransform2D& transform)
        : DrawPayloadParam<P>(std::move(p)), mTransform(transform)
    {
    }
    DrawTransform2DParam(DrawTransform2DParam&& other)
        : DrawPayloadParam<P>(other.TakePayload()), mTransform(other.mTransform)
    {
        this->active = 1;
    }
    ~DrawTransform2DParam() override { this->Commit(); }

    KVResultEnum TransformVertices(void* vertices, const VertexFormatRecord& format, uint32_t count) const override
    {
        return mTransform.TransformVertices(vertices, format, count);
    }
    // Changes the transform in place (applied after what is there).
    DrawTransform2DParam& Translate(float dx, float dy)
    {
        mTransform.Translate(dx, dy);
        return *this;
    }
    DrawTransform2DParam& Scale(float sx, float sy)
    {
        mTransform.Scale(sx, sy);
        return *this;
    }
    DrawTransform2DParam& Rotate(float degrees)
    {
        mTransform.Rotate(degrees);
        return *this;
    }
    AffineTransform2D& Transform() { return mTransform; }
    KVResultEnum Finish()
    {
        this->Commit();
        return this->mResult;
    }

private:
    AffineTransform2D mTransform;
};

// Adds (dx, dy) to the x and y of every position (z and w unchanged).
KVResultEnum TranslateVertices(void* vertices, const VertexFormatRecord& format, uint32_t count, float dx, float dy);

template <class P>
KVResultEnum DrawTranslate2DParam<P>::TransformVertices(void* vertices, const VertexFormatRecord& format,
                                                        uint32_t count) const
{
    return TranslateVertices(vertices, format, count, mDx, mDy);
}

template <class P>
DrawTranslate2DParam<P> DrawUntransformedParam<P>::Translate(float dx, float dy)
{
    return DrawTranslate2DParam<P>(this->TakePayload(), dx, dy);
}

template <class P>
DrawTransform2DParam<P> DrawUntransformedParam<P>::Scale(float sx, float sy)
{
    AffineTransform2D transform;
    transform.Scale(sx, sy);
    return DrawTransform2DParam<P>(this->TakePayload(), transform);
}

template <class P>
DrawTransform2DParam<P> DrawUntransformedParam<P>::Transform(const AffineTransform2D& transform)
{
    return DrawTransform2DParam<P>(this->TakePayload(), transform);
}

} // namespace render
