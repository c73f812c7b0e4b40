/*
 * Turns a layers.xml document into layout entries. Each Layer element's integer attributes become
 * a rectangle, an opacity and a stacking index, and an optional atlas attribute adds texture
 * coordinates. Missing numeric attributes read as zero. Scaled rectangle values are clamped into
 * int range before the content scale is applied.
 */
#include "Core/File/Layout/LayersXml.h"

#include "Core/Base/StringConvert.h"

#include <tinyxml2.h>

#include <cmath>
#include <limits>

namespace file {

namespace {

int IntAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    int value = 0;
    // QueryIntAttribute leaves value unchanged when the attribute is missing or not an integer, so
    // such attributes read as 0.
    element->QueryIntAttribute(name, &value);
    return value;
}

// Layout pixels x layout scale, truncated; out-of-range values are clamped
// rather than overflowing the conversion.
int ScaleToPixels(int value, float scale)
{
    // Truncation goes toward zero: 3 at scale 1.5 gives 4.5, which becomes 4, and -3 gives -4.
    const double scaled = std::trunc(double(value) * double(scale));
    // The negated comparison also catches NaN, for example from a NaN scale, and maps it to the
    // minimum.
    if (!(scaled >= double(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (scaled > double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(scaled);
}

} // namespace

std::vector<base::ImageInfo> ParseLayersXml(std::string_view text, float layoutScale, float contentScale,
                                            const std::u16string& rootPath)
{
    std::vector<base::ImageInfo> entries;
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return entries;
    const tinyxml2::XMLElement* root = document.FirstChildElement("Layers");
    if (!root) return entries;

    for (const tinyxml2::XMLElement* layer = root->FirstChildElement("Layer"); layer;
         layer = layer->NextSiblingElement("Layer")) {
        const char* name = layer->Attribute("name");
        // The break also drops every later Layer, whether or not it has a name.
        if (!name) break;
        base::ImageInfo info;
        info.name = base::ConvertToWide(name);
        static const char* const kRect[4] = {"x", "y", "width", "height"};
        for (int i = 0; i < 4; ++i)
            info.rect[i] = float(ScaleToPixels(IntAttribute(layer, kRect[i]), layoutScale)) * contentScale;
        info.contentScale = contentScale;
        info.hasImage = 1;
        info.fromPsd = 0;
        // A missing opacity reads as 0.
        info.opacity = IntAttribute(layer, "opacity");
        info.index = IntAttribute(layer, "ind");
        if (const char* atlas = layer->Attribute("atlas")) {
            // Coordinates that are missing or not numbers stay 0.
            double tu1 = 0, tv1 = 0, tu2 = 0, tv2 = 0;
            layer->QueryDoubleAttribute("tu1", &tu1);
            layer->QueryDoubleAttribute("tv1", &tv1);
            layer->QueryDoubleAttribute("tu2", &tu2);
            layer->QueryDoubleAttribute("tv2", &tv2);
            info.isAtlased = 1;
            info.atlasPath = rootPath + base::ConvertToWide(atlas);
            // Vertical texture coordinates in the file count from the bottom.
            info.atlasU = float(tu1);
            // Example: tv1=0.25 and tv2=0.75 give atlasV 0.25 and atlasHeight 0.5, with V measured
            // from the top.
            info.atlasV = float(1.0 - tv2);
            info.atlasWidth = float(tu2 - tu1);
            info.atlasHeight = float(tv2 - tv1);
        }
        entries.push_back(std::move(info));
    }
    return entries;
}

} // namespace file
