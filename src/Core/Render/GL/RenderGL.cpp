/*
 * Drives an OpenGL 3.3 core context created through SDL. It gives the renderer buffers, textures
 * with optional framebuffers, linked programs with uniform variables, and the state, clear, draw
 * and readback calls. RenderGL keeps the current target's size and bumps a view generation
 * whenever the target or viewport changes. Before each draw the current program syncs its matrix
 * variables, which re-upload when their generation is stale and add the half-pixel shift and row
 * flip of the new target. Vertex attributes are reapplied whenever the format or vertex buffer
 * changes, and device loss drops only dynamic buffers, which ResetDevice recreates.
 */
#include "Core/Render/GL/RenderGL.h"

#include "Core/App/Application.h"
#include "Core/Base/Log.h"
#include "Core/Render/Shaders/GL/BuiltinShaders.h"
#include "Core/Render/VertexFormat.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace render {
namespace {

// Attribute locations by vertex element name; programs bind their inputs to these.
constexpr const char* kAttributeNames[4] = {"pos", "diff", "specular", "tutv"};

// Unknown types fall back to triangle lists, and ElementCount counts them as three vertices each.
GLenum PrimitiveMode(uint32_t type)
{
    switch (type) {
    case PrimitivePointList: return GL_POINTS;
    case PrimitiveLineList: return GL_LINES;
    case PrimitiveLineStrip: return GL_LINE_STRIP;
    case PrimitiveTriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveTriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Vertices or indices a draw consumes: 10 triangles need 30 as a list but 12 as a strip or fan,
// and 5 line-strip segments need 6.
uint32_t ElementCount(uint32_t type, uint32_t primitives)
{
    switch (type) {
    case PrimitivePointList: return primitives;
    case PrimitiveLineList: return primitives * 2;
    case PrimitiveLineStrip: return primitives + 1;
    case PrimitiveTriangleStrip:
    case PrimitiveTriangleFan: return primitives + 2;
    default: return primitives * 3;
    }
}

// Appends the stage's info log to messages whether or not it compiled, so warnings reach the
// caller; on failure the shader object is deleted and 0 is returned, which callers test.
GLuint Compile(GLenum kind, const std::string& text, std::string& messages)
{
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0, length = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length > 1) {
        std::string log(static_cast<size_t>(length), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        // The reported length counts the terminator and the driver may write less, so the string
        // is cut at the first NUL before it is appended.
        log.resize(std::strlen(log.c_str()));
        messages += log;
    }
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// "Proj" and other matrices: the matrix is sent with the device adjustment of
// the target it is drawn into, and sent again when that target changes.
class ShaderMatrixImplGL : public ShaderScalarVariableImpl {
public:
    // Registering with the program lets SyncView reach this variable before every draw.
    ShaderMatrixImplGL(ShaderImplGL* owner, GLint location, bool projection)
        : mOwner(owner), mLocation(location), mProjection(projection)
    {
        mOwner->mMatrices.push_back(this);
    }
    // The program and its matrices point at each other: whichever goes first unlinks itself, the
    // variable through Forget, the program through Detach on each matrix.
    ~ShaderMatrixImplGL() override
    {
        if (mOwner) mOwner->Forget(this);
    }
    void Detach() { mOwner = nullptr; }

    // The value is kept so Sync can send it again, with the new target's adjustment, after the
    // target changes.
    void SetMatrix(const math::Matrix4* matrix) override
    {
        mValue = *matrix;
        mHasValue = true;
        Upload();
    }
    void SetVector4(const math::Point4& value) override
    {
        if (mLocation >= 0) glUniform4f(mLocation, value.x, value.y, value.z, value.w);
    }
    void Sync()
    {
        // Only a matrix that was set and was last sent under an older view generation is uploaded
        // again.
        if (mHasValue && mGeneration != mOwner->mRenderGL->ViewGeneration()) Upload();
    }

private:
    void Upload()
    {
        const RenderGL* r = mOwner->mRenderGL;
        // The generation is recorded before the location test, so a uniform the program lacks is
        // not retried on every draw.
        mGeneration = r->ViewGeneration();
        if (mLocation < 0) return;
        // The documented device samples pixel centres at integer coordinates;
        // here they lie half a pixel further: shift by half a device pixel
        // after the projection. Render targets are drawn upside down so that
        // their first row is the top one, as in images.
        const float w = static_cast<float>(std::max(r->TargetWidth(), 1u));
        // Sizes are at least one so the reciprocals below stay finite.
        const float h = static_cast<float>(std::max(r->TargetHeight(), 1u));
        if (mProjection) {
            math::Matrix4 pixels;
            r->MakeProjection(w, h, pixels);
            // The program is marked pixel-exact only when the projection equals, bit for bit, the
            // one MakeProjection builds for this target size; any other projection clears the
            // mark.
            mOwner->mPixelProjection = std::memcmp(&pixels.m, &mValue.m, sizeof(pixels.m)) == 0;
        }
        // Clip space spans two units across w pixels, so 1/w is half a pixel: a target of 800 by
        // 600 gets a shift of 1/800 = 0.00125 in x and -1/600 in y.
        math::Matrix4 m = mValue * math::Matrix4::Translation(1.0f / w, -1.0f / h, 0.0f);
        if (r->TargetFlipped())
            for (auto& row : m.m) row[1] = -row[1];
        glUniformMatrix4fv(mLocation, 1, GL_FALSE, &m.m[0][0]);
    }

    ShaderImplGL* mOwner;
    GLint mLocation;
    bool mProjection;
    math::Matrix4 mValue;
    bool mHasValue = false;
    uint32_t mGeneration = 0;
};

// Holds a plain uniform; a location of -1 from an absent name turns every setter into a no-op.
class ShaderVectorImplGL : public ShaderScalarVariableImpl {
public:
    explicit ShaderVectorImplGL(GLint location) : mLocation(location) {}
    void SetMatrix(const math::Matrix4* matrix) override
    {
        if (mLocation >= 0) glUniformMatrix4fv(mLocation, 1, GL_FALSE, &matrix->m[0][0]);
    }
    void SetVector4(const math::Point4& value) override
    {
        if (mLocation >= 0) glUniform4f(mLocation, value.x, value.y, value.z, value.w);
    }

private:
    GLint mLocation;
};

class ShaderTextureImplGL : public ShaderTextureVariableImpl {
public:
    // Every texture variable made by ShaderImplGL samples unit 0.
    ShaderTextureImplGL(RenderGL* render, GLint unit) : mRender(render), mUnit(unit) {}
    void SetTexture(Texture* texture) override
    {
        glActiveTexture(GL_TEXTURE0 + mUnit);
        glBindTexture(GL_TEXTURE_2D, texture ? static_cast<TextureGL*>(texture)->Id() : 0);
    }
    // Pixel exactness is renderer-wide, not per texture; it takes effect at the next draw through
    // ApplySampling.
    void SetPixelExact(bool exact) override { mRender->SetTexturePixelExact(exact); }

private:
    RenderGL* mRender;
    GLint mUnit;
};

// ---- buffers

BufferGL::BufferGL(RenderGL* render, GLenum target) : Buffer(render), mTarget(target) {}

BufferGL::~BufferGL()
{
    // Nothing is deleted once mRender is cleared, as in TextureGL::Release.
    if (mId && mRender) glDeleteBuffers(1, &mId);
}

// Allocates capacity times stride bytes with no data through the copy-write binding, so neither
// the array nor the element-array binding changes; dynamic buffers get stream usage.
KVResultEnum BufferGL::CreateDevice()
{
    glGenBuffers(1, &mId);
    if (!mId) return KV_FAIL;
    glBindBuffer(GL_COPY_WRITE_BUFFER, mId);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(mCapacity) * mStride, nullptr,
                 mDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    // Any GL error pending at this point fails creation, including one left by earlier calls.
    return glGetError() == GL_NO_ERROR ? KV_OK : KV_FAIL;
}

KVResultEnum BufferGL::Create(const VertexFormatRecord* format, uint32_t stride, uint32_t count, bool dynamic)
{
    // A buffer is created once: a second Create fails before the base class sees it.
    if (mId) return KV_FAIL;
    KV_RETURN_IF_FAILED(Buffer::Create(format, stride, count, dynamic));
    return CreateDevice();
}

KVResultEnum BufferGL::Unlock()
{
    KV_RETURN_IF_FAILED(Buffer::Unlock());
    if (!mId) return KV_FAIL;
    if (mCursor == 0) return KV_OK;
    // The copy-write binding touches neither the vertex array nor the bindings
    // the command buffer has recorded. The storage made at creation is written
    // again: re-specifying it would hand a software driver fresh memory every
    // frame, each page of it faulted in on the first write. Frame buffers
    // alternate (BufferDoubleCache), so the one written was last drawn from
    // two frames ago.
    glBindBuffer(GL_COPY_WRITE_BUFFER, mId);
    // Only the mCursor elements written since the lock go up, from offset 0: 100 vertices of 24
    // bytes send 2400 bytes.
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(mCursor) * mStride, mStaging.get());
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return KV_OK;
}

void BufferGL::OnLostDevice()
{
    // Static buffers and buffers never created are left alone; only dynamic storage is dropped and
    // its lock flag cleared.
    if (!mDynamic || !mId) return;
    glDeleteBuffers(1, &mId);
    mId = 0;
    mLocked = false;
}

void BufferGL::OnResetDevice()
{
    // The storage comes back empty at the sizes kept by Create; its contents are whatever is next
    // written and unlocked.
    if (mDynamic && !mId) CreateDevice();
}

// ---- textures

TextureGL::TextureGL(RenderGL* render) : Texture(render) {}

TextureGL::~TextureGL() { Release(); }

void TextureGL::Release()
{
    if (!mRender) return; // the context went with the renderer
    if (mFramebuffer) glDeleteFramebuffers(1, &mFramebuffer);
    if (mId) glDeleteTextures(1, &mId);
    mFramebuffer = 0;
    mId = 0;
}

// Creates or re-specifies the whole mWidth by mHeight image on unit 0 and restores the 2D binding
// found there, so the renderer's texture binding is unchanged; null pixels leave the contents
// undefined.
KVResultEnum TextureGL::CreateStorage(const uint32_t* pixels)
{
    if (!mId) glGenTextures(1, &mId);
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, mId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Four-byte pixels make every row a multiple of four bytes, so rows are read with no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // ARGB words are B, G, R, A bytes in memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return glGetError() == GL_NO_ERROR ? KV_OK : KV_FAIL;
}

// Each full upload re-allocates the image through CreateStorage rather than overwriting it.
KVResultEnum TextureGL::Upload(const uint32_t* pixels) { return CreateStorage(pixels); }

KVResultEnum TextureGL::UploadRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint32_t* pixels)
{
    // The texture must already exist; a region outside it makes GL raise an error, which the check
    // at the end turns into KV_FAIL.
    if (!mId || !mRender) return KV_FAIL;
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, mId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                    static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return glGetError() == GL_NO_ERROR ? KV_OK : KV_FAIL;
}

KVResultEnum TextureGL::CreateDynamicStorage() { return CreateStorage(nullptr); }

// Builds the image, then a framebuffer made once and reused, with the image as its only colour
// attachment; a complete one is cleared to transparent black, and the previous framebuffer binding
// is restored either way.
KVResultEnum TextureGL::CreateTargetStorage()
{
    KV_RETURN_IF_FAILED(CreateStorage(nullptr));
    if (!mFramebuffer) glGenFramebuffers(1, &mFramebuffer);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mId, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return complete ? KV_OK : KV_FAIL;
}

// ---- programs

ShaderImplGL::ShaderImplGL(RenderGL* render) : ShaderImpl(render), mRenderGL(render) {}

ShaderImplGL::~ShaderImplGL()
{
    // Detaching first stops the matrices, which may outlive the program, from calling Forget on
    // it.
    for (ShaderMatrixImplGL* m : mMatrices) m->Detach();
    if (mProgram && mRender) glDeleteProgram(mProgram);
}

void ShaderImplGL::Forget(ShaderMatrixImplGL* matrix)
{
    mMatrices.erase(std::remove(mMatrices.begin(), mMatrices.end(), matrix), mMatrices.end());
}

void ShaderImplGL::SyncView()
{
    for (ShaderMatrixImplGL* m : mMatrices) m->Sync();
}

KVResultEnum ShaderImplGL::Create(const std::string& vertexText, const std::string& pixelText)
{
    std::string messages;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexText, messages);
    // The fragment stage is compiled only when the vertex stage succeeded, so messages holds the
    // logs up to the first failure.
    GLuint ps = vs ? Compile(GL_FRAGMENT_SHADER, pixelText, messages) : 0;
    if (!vs || !ps) {
        if (vs) glDeleteShader(vs);
        KV_LOG_BLOCK(u"shader compilation failed: %s\n") << messages;
        return KV_FAIL;
    }
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vs);
    glAttachShader(mProgram, ps);
    // Locations 0 to 3 must be bound before linking; ApplyVertexLayout feeds position, diffuse,
    // specular and texture coordinates to exactly these.
    for (GLuint i = 0; i < 4; ++i) glBindAttribLocation(mProgram, i, kAttributeNames[i]);
    glBindFragDataLocation(mProgram, 0, "fragColour");
    glLinkProgram(mProgram);
    // The linked program keeps its stages, so the shader objects are released straight away.
    glDeleteShader(vs);
    glDeleteShader(ps);
    GLint ok = 0;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(mProgram, sizeof(log), nullptr, log);
        KV_LOG_BLOCK(u"shader link failed: %s\n") << std::string(log);
        glDeleteProgram(mProgram);
        mProgram = 0;
        return KV_FAIL;
    }
    // Compiler warnings from a successful build are still logged.
    if (!messages.empty()) KV_LOG_BLOCK(u"%s\n") << messages;
    return KV_OK;
}

// Only an active mat4 uniform of exactly this name becomes a matrix variable, the one named Proj
// marking the projection; every other name, absent ones included, gets a plain variable.
std::unique_ptr<ShaderScalarVariableImpl> ShaderImplGL::CreateScalarVariableImpl(const std::string& name, int program)
{
    const GLint location = glGetUniformLocation(mProgram, name.c_str());
    GLint count = 0;
    glGetProgramiv(mProgram, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uniformName[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(mProgram, static_cast<GLuint>(i), sizeof(uniformName), nullptr, &size, &type, uniformName);
        if (name == uniformName && type == GL_FLOAT_MAT4)
            return std::make_unique<ShaderMatrixImplGL>(this, location, name == "Proj");
    }
    // A name the program does not use still makes a variable; it just reaches nothing.
    return std::make_unique<ShaderVectorImplGL>(location);
}

std::unique_ptr<ShaderTextureVariableImpl> ShaderImplGL::CreateTextureVariableImpl(const std::string& name)
{
    // A missing sampler yields no variable. The sampler is pointed at unit 0 once, under this
    // program, and the program that was current is made current again.
    const GLint location = glGetUniformLocation(mProgram, name.c_str());
    if (location < 0) return nullptr;
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(mProgram);
    glUniform1i(location, 0);
    glUseProgram(static_cast<GLuint>(previous));
    return std::make_unique<ShaderTextureImplGL>(mRenderGL, 0);
}

// ---- renderer

void RenderGL::SetWindowAttributes()
{
    // These attributes only affect a context created after them, so InitRender sets them first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

RenderGL::~RenderGL()
{
    // Without a context nothing was created; otherwise it is made current so the deletions below
    // reach its objects.
    if (!mContext) return;
    SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
    ReleaseCommon();
    DetachAll();
    if (mVertexArray) glDeleteVertexArrays(1, &mVertexArray);
    if (mNearestSampler) glDeleteSamplers(1, &mNearestSampler);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
}

KVResultEnum RenderGL::InitRender(SDL_Window* window, const RenderInitParams& params)
{
    // A null window or a second initialisation fails.
    if (!window || mContext) return KV_FAIL;
    mWindow = window;
    SetWindowAttributes();
    mContext = SDL_GL_CreateContext(window);
    if (!mContext) {
        // The driver offers no 3.3 core profile at all: the same failure as an older version.
        KV_LOG(u"RenderGL: no OpenGL 3.3 core context: %s\n") << std::string(SDL_GetError());
        if (app::Application::HasInstance()) app::Application::Instance().SetRenderInitFailed(true);
        return KV_FAIL;
    }
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(mContext));
    ApplySwapInterval(params.vsync != 0);
    // epoxy_gl_version gives major times ten plus minor, so 3.3 is 33 and 3.2 fails as 32.
    if (epoxy_gl_version() < 33) {
        KV_LOG(u"RenderGL: OpenGL %d.%d is below 3.3\n") << epoxy_gl_version() / 10 << epoxy_gl_version() % 10;
        if (app::Application::HasInstance()) app::Application::Instance().SetRenderInitFailed(true);
        return KV_FAIL;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTextureSize);
    KV_LOG(u"Max texture Width: %d\n") << mMaxTextureSize;
    KV_LOG(u"Max texture Height: %d\n") << mMaxTextureSize;
    // A core profile draws nothing without a bound vertex array; this one stays bound for the
    // renderer's lifetime.
    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);
    // Built once and bound to unit 0 only while ApplySampling chooses nearest sampling.
    glGenSamplers(1, &mNearestSampler);
    glSamplerParameteri(mNearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(mNearestSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(mNearestSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(mNearestSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ApplyParams(params);
    InitDeviceState();
    return InitCommon(params);
}

void RenderGL::SetDefaultStates()
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Inputs a format does not carry read as white.
    for (GLuint i = 1; i < 4; ++i) glVertexAttrib4f(i, 1, 1, 1, 1);
    // Unbinding the sampler together with clearing the flags keeps mNearestBound in step with the
    // GL state.
    glBindSampler(0, 0);
    mNearestBound = false;
    mTexturePixelExact = false;
    mScissorEnabled = false;
}

// Returns to the window's framebuffer at its drawable size, bumps the view generation so every
// matrix is re-sent, clears and shows a black frame, and forgets the cached program, format and
// buffers so the next calls rebind them.
void RenderGL::InitDeviceState()
{
    KV_LOG(u"RenderGL::InitDeviceState()\n");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mCurrentTarget = nullptr;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    mTargetWidth = static_cast<uint32_t>(std::max(w, 1));
    mTargetHeight = static_cast<uint32_t>(std::max(h, 1));
    ++mViewGeneration;
    glViewport(0, 0, static_cast<GLsizei>(mTargetWidth), static_cast<GLsizei>(mTargetHeight));
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClearStencil(0);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SDL_GL_SwapWindow(mWindow);
    SetDefaultStates();
    mCurrentProgram = nullptr;
    mFormat = nullptr;
    mVertexBuffer = nullptr;
    mIndexBuffer = nullptr;
    ResetStateBlocks();
}

// Nothing is released beyond what NotifyLostDevice does; mDeviceLost makes CheckDevice reset the
// device if SwitchScreenMode never follows.
KVResultEnum RenderGL::PrepareSwitchScreenMode()
{
    KV_LOG(u"RenderGL::LostDevice()\n");
    NotifyLostDevice();
    mDeviceLost = true;
    return KV_OK;
}

KVResultEnum RenderGL::ResetDevice()
{
    KV_LOG(u"RenderGL::ResetDevice()\n");
    // The context is made current first, so objects recreated by the reset notifications belong to
    // it.
    SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
    NotifyResetDevice();
    InitDeviceState();
    mDeviceLost = false;
    return KV_OK;
}

KVResultEnum RenderGL::SwitchScreenMode(const RenderInitParams& params)
{
    // The new parameters are applied before the reset, which then re-reads the drawable size.
    ApplyParams(params);
    return ResetDevice();
}

void RenderGL::ApplySwapInterval(bool vsync)
{
    // Adaptive sync (-1) tears a late frame instead of waiting a whole refresh;
    // drivers without it refuse it, and plain sync serves.
    if (!vsync) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) {
        KV_LOG(u"RenderGL: no vertical sync: %s\n") << std::string(SDL_GetError());
    }
}

bool RenderGL::CheckDevice()
{
    // A GL context keeps its objects when another window takes the focus, full
    // screen or not, so a visible window keeps drawing without the focus. Only
    // a minimised window skips frames, and it releases nothing; the loop has
    // no limiter of its own, so the wait here keeps it from spinning.
    if (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) {
        SDL_Delay(kNotDrawableWaitMs);
        return false;
    }
    if (mDeviceLost) {
        // A mode switch was prepared but never carried out: bring the device back first.
        ResetDevice();
        // After the reset one frame is still skipped, with the same wait.
        SDL_Delay(kNotDrawableWaitMs);
        return false;
    }
    return true;
}

KVResultEnum RenderGL::CreateTexture(std::unique_ptr<Texture>& out)
{
    out = std::make_unique<TextureGL>(this);
    return KV_OK;
}

KVResultEnum RenderGL::CreateShader(const std::string& vertexText, const std::string& pixelText,
                                    std::unique_ptr<ShaderImpl>& out)
{
    auto impl = std::make_unique<ShaderImplGL>(this);
    KV_RETURN_IF_FAILED(impl->Create(vertexText, pixelText));
    out = std::move(impl);
    return KV_OK;
}

KVResultEnum RenderGL::CreateGeomShader(std::unique_ptr<ShaderImpl>& out)
{
    return CreateShader(shaders::kGeomVertex, shaders::kGeomPixel, out);
}

KVResultEnum RenderGL::CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out)
{
    return CreateShader(shaders::kTexturedVertex, shaders::kTexturedMultPixel, out);
}

KVResultEnum RenderGL::CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out)
{
    return CreateShader(shaders::kTexturedVertex, shaders::kTexturedTintPixel, out);
}

KVResultEnum RenderGL::CreateTexturedPlainShader(std::unique_ptr<ShaderImpl>& out)
{
    return CreateShader(shaders::kTexturedVertex, shaders::kTexturedPlainPixel, out);
}

KVResultEnum RenderGL::CreateVertexBuffer(const VertexFormatRecord& format, uint32_t count, bool dynamic,
                                          std::unique_ptr<Buffer>& out)
{
    auto buffer = std::make_unique<BufferGL>(this, GL_ARRAY_BUFFER);
    KV_RETURN_IF_FAILED(buffer->Create(&format, format.stride, count, dynamic));
    out = std::move(buffer);
    return KV_OK;
}

KVResultEnum RenderGL::CreateIndexBuffer(uint32_t indexSize, uint32_t count, bool dynamic, std::unique_ptr<Buffer>& out)
{
    // Only 16- and 32-bit indices exist, matching the two index types DrawIndexedPrimitive passes
    // to GL.
    if (indexSize != 2 && indexSize != 4) return KV_FAIL;
    auto buffer = std::make_unique<BufferGL>(this, GL_ELEMENT_ARRAY_BUFFER);
    KV_RETURN_IF_FAILED(buffer->Create(nullptr, indexSize, count, dynamic));
    out = std::move(buffer);
    return KV_OK;
}

KVResultEnum RenderGL::Clear(uint32_t flags, const float colour[4], float depth, uint32_t stencil)
{
    GLbitfield bits = 0;
    if (flags & ClearTarget) bits |= GL_COLOR_BUFFER_BIT;
    if (flags & ClearDepth) bits |= GL_DEPTH_BUFFER_BIT;
    if (flags & ClearStencil) bits |= GL_STENCIL_BUFFER_BIT;
    // The colour goes through the same 8-bit packing as on the documented device.
    const uint32_t argb = PackColour(colour[0], colour[1], colour[2], colour[3]);
    // PackColour's word holds alpha in the top byte, then red, green and blue, so the channels are
    // unpacked in that order.
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 (argb >> 24) / 255.0f);
    glClearDepth(depth);
    glClearStencil(static_cast<GLint>(stencil));
    // The depth mask is forced on because a disabled mask would stop glClear from writing depth;
    // it stays on afterwards.
    glDepthMask(GL_TRUE);
    glClear(bits);
    return glGetError() == GL_NO_ERROR ? KV_OK : KV_FAIL;
}

KVResultEnum RenderGL::DoPresent()
{
    SDL_GL_SwapWindow(mWindow);
    if (glGetError() != GL_NO_ERROR) {
        KV_LOG(u"mDevice->Present failed\n");
        return KV_FAIL;
    }
    return KV_OK;
}

KVResultEnum RenderGL::SetRenderTarget(Texture* target)
{
    TextureGL* texture = static_cast<TextureGL*>(target);
    // A texture without a framebuffer cannot be drawn into and is refused before any state
    // changes.
    if (texture && !texture->Framebuffer()) return KV_FAIL;
    glBindFramebuffer(GL_FRAMEBUFFER, texture ? texture->Framebuffer() : 0);
    mCurrentTarget = target;
    if (texture) {
        mTargetWidth = texture->Width();
        mTargetHeight = texture->Height();
    } else {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(mWindow, &w, &h);
        mTargetWidth = static_cast<uint32_t>(std::max(w, 1));
        mTargetHeight = static_cast<uint32_t>(std::max(h, 1));
    }
    glViewport(0, 0, static_cast<GLsizei>(mTargetWidth), static_cast<GLsizei>(mTargetHeight));
    // The new size invalidates every uploaded matrix, so the generation moves on.
    ++mViewGeneration;
    // The scissor's GL y depends on the target's height and row order, so an active rectangle is
    // recomputed.
    if (mScissorEnabled) SetScissorRect(mScissor[0], mScissor[1], mScissor[2], mScissor[3]);
    return KV_OK;
}

KVResultEnum RenderGL::SetShader(Shader* shader)
{
    ShaderImplGL* impl = shader ? static_cast<ShaderImplGL*>(shader->GetImpl()) : nullptr;
    // A null shader unbinds every program; draws then fail until one is set.
    glUseProgram(impl ? impl->Program() : 0);
    mCurrentProgram = impl;
    return KV_OK;
}

void RenderGL::ApplyVertexLayout()
{
    // Waits until both a format and a created vertex buffer are known; every array is disabled
    // first so attributes from an earlier format do not linger.
    if (!mFormat || !mVertexBuffer || !mVertexBuffer->Id()) return;
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer->Id());
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
    for (const VertexElement& e : mFormat->elements) {
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(e.offset));
        const GLsizei stride = static_cast<GLsizei>(mFormat->stride);
        switch (e.usage) {
        case UsagePositionXYZ:
        case UsagePositionXYZW:
            glEnableVertexAttribArray(0);
            // Position size is counted in bytes of floats: 12 bytes give 3 components, 16 give 4.
            glVertexAttribPointer(0, static_cast<GLint>(e.size / 4), GL_FLOAT, GL_FALSE, stride, offset);
            break;
        case UsageDiffuse:
        case UsageSpecular: {
            const GLuint location = e.usage == UsageDiffuse ? 1 : 2;
            glEnableVertexAttribArray(location);
            // GL_BGRA as the size reads each ARGB word as normalised red, green, blue, alpha.
            glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
            break;
        }
        case UsageTexCoord:
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, offset);
            break;
        default: break;
        }
    }
}

KVResultEnum RenderGL::SetVertexFormat(uint32_t formatIndex)
{
    const auto& formats = VertexFormats();
    if (formatIndex >= formats.size()) return KV_FAIL;
    mFormat = formats[formatIndex];
    ApplyVertexLayout();
    return KV_OK;
}

KVResultEnum RenderGL::SetVertexBuffer(Buffer* buffer)
{
    mVertexBuffer = static_cast<BufferGL*>(buffer);
    // A buffer that carries its own format replaces the one SetVertexFormat chose.
    if (buffer && buffer->Format()) mFormat = buffer->Format();
    ApplyVertexLayout();
    return KV_OK;
}

KVResultEnum RenderGL::SetIndexBuffer(Buffer* buffer)
{
    mIndexBuffer = static_cast<BufferGL*>(buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer ? mIndexBuffer->Id() : 0);
    return KV_OK;
}

KVResultEnum RenderGL::SetBlendMode(int32_t mode)
{
    switch (mode) {
    case BlendOpaque: glDisable(GL_BLEND); break;
    case BlendAlpha:
        glEnable(GL_BLEND);
        // Colour blends by source alpha, while destination alpha becomes the sum of the source and
        // destination alphas.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        break;
    case BlendAdditive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
        break;
    default: break; // other values change nothing
    }
    return KV_OK;
}

KVResultEnum RenderGL::SetScissorEnable(bool enable)
{
    mScissorEnabled = enable;
    if (enable)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    return KV_OK;
}

KVResultEnum RenderGL::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    mScissor[0] = x;
    mScissor[1] = y;
    mScissor[2] = width;
    mScissor[3] = height;
    // The back buffer counts rows from the bottom; flipped targets from the top.
    const int32_t glY = mCurrentTarget ? y : static_cast<int32_t>(mTargetHeight) - (y + height);
    // Negative sizes are clamped to an empty rectangle; the unclamped values stay stored for
    // reapplying.
    glScissor(x, glY, std::max(width, 0), std::max(height, 0));
    return KV_OK;
}

KVResultEnum RenderGL::SetDepthState(bool enable, bool write)
{
    if (enable) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    return KV_OK;
}

// Reads mCurrentProgram without a null test, so it is called only after the draw calls have
// checked it.
void RenderGL::ApplySampling()
{
    // A pixel-exact draw puts every pixel centre on a texel centre, where
    // bilinear filtering returns that one texel: the nearest texel is the same
    // colour for much less work in a software rasteriser.
    const bool nearest = mTexturePixelExact && mCurrentProgram->HasPixelProjection();
    // The sampler is rebound only when the choice changes.
    if (nearest == mNearestBound) return;
    glBindSampler(0, nearest ? mNearestSampler : 0);
    mNearestBound = nearest;
}

KVResultEnum RenderGL::DrawPrimitive(uint32_t type, uint32_t firstVertex, uint32_t primitiveCount)
{
    if (!mCurrentProgram || !mVertexBuffer || !mVertexBuffer->Id()) return KV_FAIL;
    // The matrices are synced first so they carry the current target's adjustment.
    mCurrentProgram->SyncView();
    ApplySampling();
    glDrawArrays(PrimitiveMode(type), static_cast<GLint>(firstVertex),
                 static_cast<GLsizei>(ElementCount(type, primitiveCount)));
    return KV_OK;
}

KVResultEnum RenderGL::DrawIndexedPrimitive(uint32_t type, uint32_t, uint32_t firstIndex, uint32_t primitiveCount,
                                            uint32_t minVertex, uint32_t vertexCount)
{
    if (!mCurrentProgram || !mVertexBuffer || !mIndexBuffer || !mIndexBuffer->Id() || !mVertexBuffer->Id())
        return KV_FAIL;
    mCurrentProgram->SyncView();
    ApplySampling();
    const uint32_t size = mIndexBuffer->Stride();
    // The vertex range is inclusive: minVertex 4 with 6 vertices gives 4 to 9, and zero vertices
    // gives 4 to 4. The index offset is in bytes: first index 10 of 2-byte indices starts at byte
    // 20.
    glDrawRangeElements(PrimitiveMode(type), minVertex, minVertex + (vertexCount ? vertexCount - 1 : 0),
                        static_cast<GLsizei>(ElementCount(type, primitiveCount)),
                        size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * size));
    return KV_OK;
}

std::vector<uint8_t> RenderGL::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    // The result is RGBA bytes, width times height times 4, top row first for both the back buffer
    // and texture targets.
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    const int32_t glY = mCurrentTarget ? y : static_cast<int32_t>(mTargetHeight) - (y + height);
    // Byte packing keeps rows tight for any width, so the pitch below is exactly width times 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, glY, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    if (mCurrentTarget) return rows;
    // The back buffer's first row is the bottom one. Flipped in place: a
    // screenshot holds one copy of the picture, not two.
    const size_t pitch = static_cast<size_t>(width) * 4;
    // With height 5, rows 0 and 4, then 1 and 3, trade places and row 2 stays.
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rows.begin() + top * pitch, rows.begin() + (top + 1) * pitch, rows.begin() + bottom * pitch);
    return rows;
}

KVResultEnum RenderGL::SavePicture(const std::string& path, int32_t width, int32_t height) const
{
    // Captures from the origin of whichever target is currently bound.
    std::vector<uint8_t> pixels = ReadPixels(0, 0, width, height);
    // The surface wraps the vector's bytes without copying, so it is freed before the vector goes
    // away.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    if (!saved) {
        KV_LOG(u"Cannot write the picture %s: %s\n") << path << SDL_GetError();
        return KV_FAIL;
    }
    return KV_OK;
}

} // namespace render
