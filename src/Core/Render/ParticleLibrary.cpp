/*
 * Parses the particle library text line by line into atlases and effects, each effect holding up
 * to sixteen layers, and samples the keyed size and colour curves those layers carry. Parse splits
 * each line into words and hands them to one LineParser, which dispatches on the first word. A bad
 * line adds a message with its line number to the library's errors and changes nothing; parsing
 * goes on. Numbers out of range are clamped rather than rejected.
 */
#include "Core/Render/ParticleLibrary.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace render {
namespace {

// Limits for burst and max particle counts, atlas grid sides, keys per curve and layers per
// effect.
constexpr int kMaxParticles = 4096;
constexpr int kMaxGrid = 1024;
constexpr size_t kMaxKeys = 32;
constexpr size_t kMaxLayers = 16;

// Splits on spaces, tabs and carriage returns and ends the line at the first '#', even inside a
// word: "rate 5#fast" gives "rate" and "5".
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ToFloat(std::string_view word, float& out)
{
    const char* begin = word.data();
    const char* end = begin + word.size();
    // from_chars rejects a leading plus, so it is skipped here; trailing characters, out-of-range
    // values, infinities and NaN all fail.
    if (begin != end && *begin == '+') ++begin;
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ToInt(std::string_view word, int& out)
{
    // Unlike ToFloat, a leading plus is not accepted.
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size();
}

bool ToColour(std::string_view word, float* rgba)
{
    if (word.size() != 8) return false;
    uint32_t packed = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + 8, packed, 16);
    if (ec != std::errc() || ptr != word.data() + 8) return false;
    // The first byte of the word is red: "FF800040" gives 1, 128/255 ≈ 0.50, 0 and 64/255 ≈ 0.25.
    for (int i = 0; i < 4; ++i) rgba[i] = static_cast<float>((packed >> (24 - 8 * i)) & 0xFF) / 255.0f;
    return true;
}

// Reads one line's properties into the current effect and layer.
class LineParser {
public:
    explicit LineParser(ParticleLibrary& library) : mLibrary(library) {}

    void Parse(int lineNumber, const std::vector<std::string_view>& words)
    {
        mLine = lineNumber;
        mWords = &words;
        const std::string_view key = words[0];
        if (key == "atlas") return ParseAtlas();
        if (key == "effect") return ParseEffect();
        // Atlases and effects may appear anywhere; every other key needs an effect, whose newest
        // layer it sets.
        if (mLibrary.effects.empty()) return Error("'" + std::string(key) + "' outside an effect");
        ParseProperty(key);
    }

private:
    size_t Count() const { return mWords->size() - 1; }
    // Arg(0) is the first word after the key.
    std::string_view Arg(size_t i) const { return (*mWords)[i + 1]; }

    void Error(const std::string& message)
    {
        mLibrary.errors.push_back("line " + std::to_string(mLine) + ": " + message);
    }

    // Reads `count` required and `optional` further numbers; false (after an error) when malformed.
    bool Floats(float* out, size_t count, size_t optional = 0)
    {
        // out must have room for count + optional values, since each argument is written in turn
        // before the next is checked.
        if (Count() < count || Count() > count + optional) {
            Error("'" + std::string((*mWords)[0]) + "' takes " + std::to_string(count) +
                  (optional ? " to " + std::to_string(count + optional) : std::string()) + " numbers");
            return false;
        }
        for (size_t i = 0; i < Count(); ++i) {
            if (!ToFloat(Arg(i), out[i])) {
                Error("'" + std::string(Arg(i)) + "' is not a number");
                return false;
            }
        }
        return true;
    }

    void ParseAtlas()
    {
        ParticleAtlasDef atlas;
        if (Count() != 3 || !ToInt(Arg(1), atlas.columns) || !ToInt(Arg(2), atlas.rows) || atlas.columns < 1 ||
            atlas.rows < 1 || atlas.columns > kMaxGrid || atlas.rows > kMaxGrid)
            return Error("'atlas' takes a file name, columns and rows (1 to 1024)");
        atlas.file = std::string(Arg(0));
        mLibrary.atlases.push_back(atlas);
    }

    void ParseEffect()
    {
        if (Count() != 1) return Error("'effect' takes one name");
        ParticleEffectDef effect;
        effect.name = std::string(Arg(0));
        // A fixed seed per name: the same effect looks the same in every run.
        uint32_t hash = 2166136261u;
        for (char c : effect.name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
        effect.seed = hash;
        // Each effect starts with one layer, so Layer() is valid for any property line after it; a
        // repeated name adds a second effect.
        effect.layers.emplace_back();
        mLibrary.effects.push_back(std::move(effect));
    }

    ParticleEffectDef& Effect() { return mLibrary.effects.back(); }
    ParticleLayerDef& Layer() { return Effect().layers.back(); }

    void ParseProperty(std::string_view key)
    {
        ParticleLayerDef& l = Layer();
        float v[4] = {};
        if (key == "layer") {
            if (Count() != 0) return Error("'layer' takes nothing");
            // The check comes before adding, so a sixteenth layer is allowed and a seventeenth
            // rejected.
            if (Effect().layers.size() >= kMaxLayers) return Error("an effect has at most 16 layers");
            Effect().layers.emplace_back();
        } else if (key == "seed") {
            int seed = 0;
            if (Count() != 1 || !ToInt(Arg(0), seed)) return Error("'seed' takes one integer");
            // Negative seeds wrap: -1 becomes 4294967295.
            Effect().seed = static_cast<uint32_t>(seed);
        } else if (key == "texture") {
            ParseTexture();
        } else if (key == "blend") {
            if (Count() == 1 && Arg(0) == "additive") l.additive = true;
            else if (Count() == 1 && Arg(0) == "alpha") l.additive = false;
            else Error("'blend' is 'additive' or 'alpha'");
        } else if (key == "loop") {
            if (Count() == 1 && Arg(0) == "yes") l.loop = true;
            else if (Count() == 1 && Arg(0) == "no") l.loop = false;
            else Error("'loop' is 'yes' or 'no'");
        } else if (key == "align") {
            if (Count() == 1 && Arg(0) == "velocity") l.alignToVelocity = true;
            else if (Count() == 1 && Arg(0) == "none") l.alignToVelocity = false;
            else Error("'align' is 'velocity' or 'none'");
        } else if (key == "area") {
            ParseArea();
        } else if (key == "delay") {
            if (Floats(v, 1)) l.delay = std::clamp(v[0], 0.0f, 3600.0f);
        } else if (key == "duration") {
            if (Floats(v, 1)) l.duration = std::clamp(v[0], 0.001f, 3600.0f);
        } else if (key == "rate") {
            if (Floats(v, 1)) l.rate = std::clamp(v[0], 0.0f, 100000.0f);
        } else if (key == "burst") {
            // Fractions are cut off after clamping: 2.7 gives 2, and 5000 gives 4096.
            if (Floats(v, 1)) l.burst = static_cast<int>(std::clamp(v[0], 0.0f, float(kMaxParticles)));
        } else if (key == "max") {
            if (Floats(v, 1)) l.maxParticles = static_cast<int>(std::clamp(v[0], 0.0f, float(kMaxParticles)));
        } else if (key == "life") {
            if (Range(v)) {
                l.life[0] = std::clamp(v[0], 0.001f, 600.0f);
                // The maximum is raised to at least the clamped minimum, so "life 0 0" gives 0.001
                // for both.
                l.life[1] = std::clamp(v[1], l.life[0], 600.0f);
            }
        } else if (key == "speed") {
            if (Range(v)) std::copy(v, v + 2, l.speed);
        } else if (key == "rotation") {
            if (Range(v)) std::copy(v, v + 2, l.rotation);
        } else if (key == "spin") {
            if (Range(v)) std::copy(v, v + 2, l.spin);
        } else if (key == "direction") {
            if (Floats(v, 1, 1)) {
                l.direction = v[0];
                // With one number only the direction changes, and the spread keeps its value.
                if (Count() == 2) l.spread = std::clamp(v[1], 0.0f, 360.0f);
            }
        } else if (key == "gravity") {
            if (Floats(v, 2)) std::copy(v, v + 2, l.gravity);
        } else if (key == "sizevar") {
            if (Floats(v, 1)) l.sizeVariation = std::clamp(v[0], 0.0f, 1.0f);
        } else if (key == "size") {
            ParseKeys(l.size, false);
        } else if (key == "colour" || key == "color") {
            ParseKeys(l.colour, true);
        } else {
            Error("unknown property '" + std::string(key) + "'");
        }
    }

    // "min [max]"; a single value is both.
    bool Range(float* v)
    {
        if (!Floats(v, 1, 1)) return false;
        if (Count() == 1) v[1] = v[0];
        // Reversed bounds are swapped: "speed 5 2" gives 2 to 5.
        if (v[1] < v[0]) std::swap(v[0], v[1]);
        return true;
    }

    void ParseTexture()
    {
        ParticleLayerDef& l = Layer();
        int atlas = 0, first = 0, count = 1;
        if (Count() < 2 || Count() > 4 || !ToInt(Arg(0), atlas) || !ToInt(Arg(1), first) ||
            (Count() >= 3 && !ToInt(Arg(2), count)) || atlas < 0 || first < 0 || count < 1)
            return Error("'texture' takes an atlas index, a first frame, a frame count and a frame mode");
        // Without a mode word, one frame is Fixed and several play over the particle's life. A
        // positive number as the fourth word selects Animated at that many frames per second:
        // "texture 0 4 8 12" plays eight frames from frame 4 at 12 per second.
        ParticleFrames mode = count > 1 ? ParticleFrames::OverLife : ParticleFrames::Fixed;
        float rate = 0.0f;
        if (Count() == 4) {
            if (Arg(3) == "random") mode = ParticleFrames::Random;
            else if (Arg(3) == "life") mode = ParticleFrames::OverLife;
            else if (ToFloat(Arg(3), rate) && rate > 0.0f) mode = ParticleFrames::Animated;
            else return Error("frame mode is 'life', 'random' or frames per second");
        }
        // Fields are written only after every word is checked, and frameRate stays zero for any
        // mode but Animated.
        l.atlas = atlas;
        l.firstFrame = first;
        l.frameCount = count;
        l.frameMode = mode;
        l.frameRate = rate;
    }

    void ParseArea()
    {
        ParticleLayerDef& l = Layer();
        float v[2] = {};
        const std::string_view kind = Count() ? Arg(0) : std::string_view();
        // 'point' takes no number, 'circle' one and 'box' two; any other kind makes numbers zero
        // and fails unless it is 'point'.
        const size_t numbers = kind == "circle" ? 1 : kind == "box" ? 2 : 0;
        if (Count() == 0 || (kind != "point" && numbers == 0) || Count() != numbers + 1)
            return Error("'area' is 'point', 'circle <radius>' or 'box <width> <height>'");
        for (size_t i = 0; i < numbers; ++i)
            if (!ToFloat(Arg(i + 1), v[i]) || v[i] < 0.0f) return Error("area sizes are numbers of 0 or more");
        l.area = numbers == 0 ? ParticleArea::Point : numbers == 1 ? ParticleArea::Circle : ParticleArea::Box;
        l.areaSize[0] = v[0];
        // Unused sizes are written as zero, e.g. a circle leaves areaSize[1] at 0.
        l.areaSize[1] = v[1];
    }

    // "t value t value ..." with a number (size) or an RRGGBBAA colour per key; t rising in [0, 1].
    void ParseKeys(std::vector<ParticleKey>& keys, bool colour)
    {
        // At most 32 pairs; the curve is replaced only when every pair parses, so a bad key keeps
        // the previous curve.
        if (Count() == 0 || Count() % 2 != 0 || Count() / 2 > kMaxKeys)
            return Error("'" + std::string((*mWords)[0]) + "' takes pairs of life time and value");
        std::vector<ParticleKey> parsed;
        for (size_t i = 0; i < Count(); i += 2) {
            ParticleKey key;
            // Equal times are allowed, giving a step in the curve; a colour fills all four value
            // slots, a size only the first.
            const bool ok = ToFloat(Arg(i), key.t) && key.t >= 0.0f && key.t <= 1.0f &&
                            (parsed.empty() || key.t >= parsed.back().t) &&
                            (colour ? ToColour(Arg(i + 1), key.value) : ToFloat(Arg(i + 1), key.value[0]));
            if (!ok)
                return Error("key '" + std::string(Arg(i)) + " " + std::string(Arg(i + 1)) +
                             "' needs a rising time in [0, 1] and " + (colour ? "an RRGGBBAA colour" : "a number"));
            parsed.push_back(key);
        }
        keys = std::move(parsed);
    }

    ParticleLibrary& mLibrary;
    int mLine = 0;
    // Points at the caller's word list and is valid only during Parse.
    const std::vector<std::string_view>* mWords = nullptr;
};

} // namespace

ParticleLibrary ParticleLibrary::Parse(std::string_view text)
{
    ParticleLibrary library;
    LineParser parser(library);
    int lineNumber = 0;
    size_t start = 0;
    // The <= allows one more pass after a final newline or on empty text, so a last line without a
    // newline is still read. Empty and comment-only lines still count toward the line numbers.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        const std::vector<std::string_view> words = Words(text.substr(start, end - start));
        if (!words.empty()) parser.Parse(lineNumber, words);
        start = end + 1;
    }
    return library;
}

void SampleParticleCurve(const std::vector<ParticleKey>& keys, float t, int components, float* out)
{
    if (keys.empty()) return;
    // A single key, or a time at or before the first key, gives the first key's value; with no
    // keys out is left untouched.
    if (t <= keys.front().t || keys.size() == 1) {
        std::copy(keys.front().value, keys.front().value + components, out);
        return;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // Interpolates linearly between the first key at or after t and the one before: keys (0,
        // 1) and (0.5, 3) at t = 0.25 give 1 + 2 × 0.5 = 2.
        if (t <= keys[i].t) {
            const ParticleKey& a = keys[i - 1];
            const ParticleKey& b = keys[i];
            const float span = b.t - a.t;
            const float f = span > 0.0f ? (t - a.t) / span : 1.0f;
            for (int c = 0; c < components; ++c) out[c] = a.value[c] + (b.value[c] - a.value[c]) * f;
            return;
        }
    }
    // Past the last key the last value holds.
    std::copy(keys.back().value, keys.back().value + components, out);
}

} // namespace render
