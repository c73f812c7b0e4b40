#pragma once
#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/Matrix4.h"
#include "Core/Render/RenderStateBlock.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace base {
class ImageInfo;
}
namespace file {
class ImageContainer;
}

namespace render {

class AtlasPages;
class Buffer;
class BufferDoubleCache;
class Image;
class Shader;
class ShaderImpl;
class ShaderTextured;
class Texture;
struct VertexFormatRecord;

enum PrimitiveType : uint32_t {
    PrimitivePointList = 0,
    PrimitiveLineList = 1,
    PrimitiveLineStrip = 2,
    PrimitiveTriangleList = 3,
    PrimitiveTriangleStrip = 4,
    PrimitiveTriangleFan = 5,
    PrimitiveNone = 6,
};

enum BlendMode : int32_t { BlendOpaque = 0, BlendAlpha = 1, BlendAdditive = 2 };

enum ClearFlags : uint32_t { ClearTarget = 1, ClearDepth = 2, ClearStencil = 4 };

struct RenderInitParams {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t windowed = 1;
    uint8_t useDefaultProjection = 1;
    math::Matrix4 projection;
    float viewScaleX = 1.0f;
    float viewScaleY = 1.0f;
    float viewOffsetX = 0.0f;
    float viewOffsetY = 0.0f;
    // Presents in step with the display (adaptive where the driver offers
    // it), so the game does not draw frames nobody sees; benchmarks turn it off.
    uint8_t vsync = 1;
};

// The draw being accumulated; consecutive compatible draws grow it.
struct PendingDraw {
    uint32_t type = PrimitiveNone;
    bool indexed = false;
    uint32_t first = 0;
    uint32_t primitiveCount = 0;
    uint32_t minVertex = 0;
    uint32_t vertexCount = 0;
};

// What the device saw during the last executed frame (tests and benchmarks).
struct FrameStats {
    uint32_t drawCalls = 0;
    uint32_t primitives = 0;
    uint32_t commandBytes = 0;
};

// Device-independent face of the renderer. During a frame nothing reaches the
// device: state changes and draws are appended to the command buffer, merged
// where compatible, and replayed against the device by Execute.
class Render : public base::NoCopy {
public:
    Render();
    virtual ~Render();

    virtual KVResultEnum InitRender(SDL_Window* window, const RenderInitParams& params) = 0;
    virtual KVResultEnum PrepareSwitchScreenMode() = 0;
    virtual KVResultEnum SwitchScreenMode(const RenderInitParams& params) = 0;
    // Pixel coordinates, origin at the top left, y downwards.
    virtual KVResultEnum MakeProjection(float width, float height, math::Matrix4& out) const;
    virtual KVResultEnum CreateTexture(std::unique_ptr<Texture>& out) = 0;
    virtual KVResultEnum CreateShader(const std::string& vertexText, const std::string& pixelText,
                                      std::unique_ptr<ShaderImpl>& out) = 0;
    virtual KVResultEnum CreateGeomShader(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual KVResultEnum CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual KVResultEnum CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out) = 0;
    // The texture alone: what the multiplying program gives under a white colour.
    virtual KVResultEnum CreateTexturedPlainShader(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual KVResultEnum CreateVertexBuffer(const VertexFormatRecord& format, uint32_t count, bool dynamic,
                                            std::unique_ptr<Buffer>& out) = 0;
    virtual KVResultEnum CreateIndexBuffer(uint32_t indexSize, uint32_t count, bool dynamic,
                                           std::unique_ptr<Buffer>& out) = 0;
    // Whether a frame can be drawn now (no frame while minimised).
    virtual bool CheckDevice() = 0;
    virtual KVResultEnum Clear(uint32_t flags, const float colour[4], float depth, uint32_t stencil) = 0;
    virtual KVResultEnum BeginScene() = 0;
    virtual KVResultEnum EndScene() = 0;
    virtual KVResultEnum DoPresent() = 0;
    virtual KVResultEnum SetRenderTarget(Texture* target) = 0;
    virtual KVResultEnum SetShader(Shader* shader) = 0;
    virtual KVResultEnum SetVertexFormat(uint32_t formatIndex) = 0;
    virtual KVResultEnum SetVertexBuffer(Buffer* buffer) = 0;
    virtual KVResultEnum SetIndexBuffer(Buffer* buffer) = 0;
    virtual KVResultEnum SetBlendMode(int32_t mode) = 0;
    virtual KVResultEnum SetScissorEnable(bool enable) = 0;
    virtual KVResultEnum SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual KVResultEnum SetDepthState(bool enable, bool write) = 0;
    virtual KVResultEnum DrawPrimitive(uint32_t type, uint32_t firstVertex, uint32_t primitiveCount) = 0;
    virtual KVResultEnum DrawIndexedPrimitive(uint32_t type, uint32_t indexTag, uint32_t firstIndex,
                                              uint32_t primitiveCount, uint32_t minVertex, uint32_t vertexCount) = 0;
    virtual void OnStateReset() {}
    // Logical rectangle (x, y, w, h) -> device rectangle through the applied view.
    virtual void LogicalToDeviceRect(const float rect[4], int32_t out[4]) const;
    // Suffix of shader program files: name + "VS" + suffix and name + "PS" + suffix.
    virtual const char16_t* ShaderFileSuffix() const { return u".glsl"; }

    // Frame operations.
    KVResultEnum BeginFrame();
    KVResultEnum EndFrame();
    KVResultEnum RecordPresent();
    KVResultEnum Execute();
    // Drops whatever was recorded and ends the frame if one is open (a frame
    // the device cannot draw, or one abandoned half-way).
    void DiscardFrame();
    KVResultEnum AddDraw(uint32_t type, uint32_t firstVertex, uint32_t primitiveCount);
    KVResultEnum AddIndexedDraw(uint32_t type, uint32_t firstIndex, uint32_t primitiveCount, uint32_t minVertex,
                                uint32_t vertexCount);
    // The pending block takes `state`; the dirty flag is raised when it differs (or `force`).
    void SetPendingState(const RenderStateBlock& state, bool force = false);
    // Only the view prefix (target, scales, offsets).
    void SetViewTransform(const RenderStateBlock& state);
    KVResultEnum RecordClear(uint32_t flags, const float colour[4], float depth, uint32_t stencil);

    // Loads an image (a loose file, or an entry of `container`) as a texture resource.
    KVResultEnum LoadImage(const std::u16string& name, file::ImageContainer* container, Image& out,
                           base::ImageInfo* outInfo = nullptr);

    bool IsInFrame() const { return mInFrame; }
    const math::Matrix4& GetProjection() const { return mProjection; }
    float ViewScaleX() const { return mViewScaleX; }
    float ViewScaleY() const { return mViewScaleY; }
    float ViewOffsetX() const { return mViewOffsetX; }
    float ViewOffsetY() const { return mViewOffsetY; }
    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    Shader* GetGeomShader() const { return mGeomShader; }
    ShaderTextured* GetTexturedMultShader() const { return mTexturedMultShader; }
    ShaderTextured* GetTexturedTintShader() const { return mTexturedTintShader; }
    ShaderTextured* GetTexturedPlainShader() const { return mTexturedPlainShader; }
    BufferDoubleCache* GetVertexCache(uint32_t formatIndex) const;
    BufferDoubleCache* GetIndexCache16() const { return mIndexCache16.get(); }
    // Static 16-bit indices of kQuadIndexQuads quads (0, 1, 2, 0, 2, 3 on every
    // four vertices): sprite quads index it instead of writing indices per frame.
    Buffer* GetQuadIndexBuffer() const { return mQuadIndices.get(); }
    static constexpr uint32_t kQuadIndexQuads = 16384;
    BufferDoubleCache* GetIndexCache32() const { return mIndexCache32.get(); }
    const CommandBuffer& GetCommandBuffer() const { return mCommands; }
    const RenderStateBlock& AppliedState() const { return mApplied; }
    const RenderStateBlock& PendingState() const { return mPending; }
    // Changes whenever the pending state does: a context that finds the value
    // it saw at its last hand-over knows the pending state is still its own.
    uint32_t PendingSerial() const { return mPendingSerial; }
    // Whether a draw is being accumulated (later compatible draws may join it).
    bool IsDrawPending() const { return mDraw.type != PrimitiveNone; }
    const FrameStats& LastFrameStats() const { return mLastStats; }

    // Device-dependent objects register so that a device reset can reach them.
    void RegisterBuffer(Buffer* b) { mBuffers.push_back(b); }
    void UnregisterBuffer(Buffer* b);
    // Shared pages for small loaded images.
    AtlasPages& GetAtlasPages();
    void RegisterTexture(Texture* t) { mTextures.push_back(t); }
    void UnregisterTexture(Texture* t);
    void RegisterShaderImpl(ShaderImpl* s) { mShaderImpls.push_back(s); }
    void UnregisterShaderImpl(ShaderImpl* s);

protected:
    // The device-independent part of start-up: built-in shaders, caches,
    // projection and view, state blocks.
    KVResultEnum InitCommon(const RenderInitParams& params);
    // Stores size, view and projection of a new screen mode.
    void ApplyParams(const RenderInitParams& params);
    // Applied and pending blocks back to their initial values with the view;
    // the next draw hands its state over in full.
    void ResetStateBlocks();
    // Frees caches and built-in shaders; back ends call it before their device goes.
    void ReleaseCommon();
    // Registered objects that outlive the renderer (resources still held)
    // forget it, so their destruction later touches neither it nor a device.
    void DetachAll();
    void NotifyLostDevice();
    void NotifyResetDevice();

    bool mInFrame = false;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mWindowed = true;
    math::Matrix4 mProjection;
    float mViewScaleX = 1.0f, mViewScaleY = 1.0f, mViewOffsetX = 0.0f, mViewOffsetY = 0.0f;

private:
    KVResultEnum FlushPendingDraw();
    KVResultEnum FlushState();
    bool ShaderVariablesChanged() const;
    KVResultEnum Replay();
    void ForgetAppliedState();
    KVResultEnum CreateBuiltinShader(KVResultEnum (Render::*create)(std::unique_ptr<ShaderImpl>&), bool textured,
                                     Shader*& out);
    template <class T>
    bool Record(uint32_t opcode, const T& payload);
    bool Record(uint32_t opcode);

    CommandBuffer mCommands;
    RenderStateBlock mApplied;
    RenderStateBlock mPending;
    uint32_t mPendingSerial = 0;
    bool mDirty = true;
    bool mForceFlush = true;
    Texture* mRecordedTarget = nullptr;
    bool mTargetUnknown = true; // the device's target may differ from mRecordedTarget
    PendingDraw mDraw;
    FrameStats mStats;
    FrameStats mLastStats;

    Shader* mGeomShader = nullptr;
    ShaderTextured* mTexturedMultShader = nullptr;
    ShaderTextured* mTexturedTintShader = nullptr;
    ShaderTextured* mTexturedPlainShader = nullptr;
    std::vector<std::unique_ptr<BufferDoubleCache>> mVertexCaches; // by format index; null without a cache
    std::unique_ptr<BufferDoubleCache> mIndexCache16;
    std::unique_ptr<BufferDoubleCache> mIndexCache32;
    std::unique_ptr<Buffer> mQuadIndices;

    std::vector<Buffer*> mBuffers;
    std::vector<Texture*> mTextures;
    std::unique_ptr<AtlasPages> mAtlasPages;
    std::vector<ShaderImpl*> mShaderImpls;
};

} // namespace render
