/*
 * Plays the start-up logos named in a text file. ParseLogoList turns the file into names, and the
 * constructor loads each from "logo/" into a Logo. Update moves the current logo through its timed
 * phases and goes on to the next one when a logo reaches phase 3; after the last one it marks the
 * window no longer alive. Draw shows the current logo under a black veil whose opacity follows the
 * phase timer, a click through ButtonAt skips to the next logo, and OnClose runs the callback.
 */
#include "TD/Screens/HUDSplashScreens.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"

#include <memory>

namespace {

// Phase lengths in seconds: fade in, shown, fade out.
constexpr float kPhaseLength[3] = {0.5f, 1.5f, 0.5f};
// The veil covers every screen shape around the design area.
constexpr float kVeilOrigin = -512.0f, kVeilSize = 2048.0f;

// Returns empty text when the file or its stream cannot be opened; the buffer is cut to the bytes
// actually read, so a short read leaves no trailing zero bytes.
std::string ReadText(const std::u16string& path)
{
    std::unique_ptr<file::FileInfo> info(file::FileManager::Instance().GetFileInfo(path));
    std::unique_ptr<base::Stream> stream(info ? info->Open() : nullptr);
    if (!stream) return {};
    std::string text(stream->GetSize(), '\0');
    text.resize(stream->Read(text.data(), static_cast<uint32_t>(text.size())));
    return text;
}

} // namespace

std::vector<std::string> ParseLogoList(const std::string& text)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line;
        // Spaces and carriage returns are removed anywhere in the line, not only at its ends: " a
        // , b\r" becomes "a,b".
        for (size_t i = start; i < end; ++i)
            if (text[i] != ' ' && text[i] != '\r') line += text[i];
        start = end + 1;
        const size_t first = line.find(';');
        if (first == std::string::npos) continue;
        // Keeps what lies between the first and second ';': "logos;a,b;x" gives "a,b"; with no
        // second ';' the huge length makes substr take the rest of the line.
        const std::string list = line.substr(first + 1, line.find(';', first + 1) - first - 1);
        size_t from = 0;
        // The `<=` lets the name after the last comma be taken; empty pieces such as in "a,,b" or
        // after a trailing comma fail `comma > from` and are skipped.
        while (from <= list.size()) {
            size_t comma = list.find(',', from);
            if (comma == std::string::npos) comma = list.size();
            if (comma > from) names.push_back(list.substr(from, comma - from));
            from = comma + 1;
        }
    }
    return names;
}

TDSplashScreens::TDSplashScreens(const HUDServices& services, std::function<void()> onClosed)
    : TDSplashScreens(services, ParseLogoList(ReadText(kList)), std::move(onClosed))
{
}

TDSplashScreens::TDSplashScreens(const HUDServices& services, const std::vector<std::string>& names,
                                 std::function<void()> onClosed)
    : HUDWindow(services), mOnClosed(std::move(onClosed))
{
    // An empty list leaves mLogos empty, so the first Update marks the window no longer alive.
    if (names.empty()) KV_LOG(u"No logos listed in %s; the intro follows at once\n") << std::u16string(kList);
    for (const std::string& name : names) {
        Logo logo;
        const std::u16string path = u"logo/" + base::ConvertToWide(name);
        // A failed load, or no renderer, leaves the image invalid; the logo still gets its 2.5 s
        // slot, and HUDDrawCentred draws nothing for it.
        if (Services().render && Services().render->LoadImage(path, nullptr, logo.image) != KV_OK)
            KV_LOG(u"The logo %s cannot be loaded; it shows nothing\n") << path;
        mLogos.push_back(std::move(logo));
    }
}

void TDSplashScreens::Update(float dt)
{
    HUDWindow::Update(dt);
    // Only the current logo's timer runs. The phase advances at most once per frame, and any time
    // beyond the phase length is dropped because the timer restarts at 0.
    if (alive && mCurrent < mLogos.size()) {
        Logo& logo = mLogos[mCurrent];
        logo.timer += dt;
        if (logo.phase < 3 && logo.timer > kPhaseLength[logo.phase]) {
            ++logo.phase;
            logo.timer = 0.0f;
        }
        // The next logo starts from phase 0 on the following Update.
        if (logo.phase == 3) ++mCurrent;
    }
    // Also catches clicks that skipped past the last logo, and an empty list.
    if (mCurrent >= mLogos.size()) alive = false;
}

KVResultEnum TDSplashScreens::Draw(render::Graphics& graphics)
{
    if (mCurrent >= mLogos.size()) return KV_OK;
    const Logo& logo = mLogos[mCurrent];
    HUDDrawCentred(graphics, logo.image, 512.0f, 384.0f);
    float veil = 0.0f;
    // A fade-in timer of 0.25 gives veil 0.5; fade-out rises 2t and reaches 1 at 0.5 s. A timer
    // running past 0.5 in one frame is why the fill clamps at 1 and a negative fade-in veil is
    // skipped.
    if (logo.phase == 0) veil = 1.0f - 2.0f * logo.timer;
    else if (logo.phase == 2) veil = 2.0f * logo.timer;
    if (veil > 0.0f) {
        graphics.SetColour(0, 0, 0, std::min(veil, 1.0f));
        // The fill spans -512 to 1536 on both axes.
        KV_RETURN_IF_FAILED(graphics.FillRect(kVeilOrigin, kVeilOrigin, kVeilSize, kVeilSize).Finish());
    }
    // Resets the colour so later drawing is not tinted by the veil.
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}

void TDSplashScreens::OnClose()
{
    if (mOnClosed) mOnClosed();
}

// The position is ignored. The answer is "done" only for the click that passes the last logo;
// clicks after that return empty.
std::string TDSplashScreens::ButtonAt(float, float)
{
    if (mCurrent >= mLogos.size()) return {};
    ++mCurrent;
    return mCurrent >= mLogos.size() ? "done" : std::string();
}
