#pragma once
// Writes a layout folder: "layers.xml" listing every entry (name, rectangle, opacity, stacking
// index) and one PNG per entry named after it. Entry names are lower case so that folder
// listings, which compare lower-cased folder names, find them.
#include "Canvas.h"
#include "GenOutput.h"

#include <string>

namespace gen {

class LayoutWriter {
public:
    explicit LayoutWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Adds the visible part of the canvas, placed with the canvas origin at (x, y) of the layout.
    bool AddImage(const std::string& name, const Canvas& c, int x = 0, int y = 0, bool crop = true)
    {
        int x0 = 0, y0 = 0, x1 = c.W() - 1, y1 = c.H() - 1;
        if (crop)
            c.Bounds(x0, y0, x1, y1);
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        if (!WritePng(folder_ / (name + ".png"), w, h, c.Rgba8(x0, y0, w, h)))
            return false;
        Record(name, x + x0, y + y0, w, h);
        return true;
    }

    // A marker point: a transparent 1x1 picture whose top-left corner is the point.
    bool AddPoint(const std::string& name, int x, int y)
    {
        if (!WritePng(folder_ / (name + ".png"), 1, 1, std::vector<uint8_t>(4, 0)))
            return false;
        Record(name, x, y, 1, 1);
        return true;
    }

    // A placement-only rectangle (a text area, a button's position or label): a transparent
    // 1x1 picture recorded with the rectangle's size.
    bool AddArea(const std::string& name, int x, int y, int w, int h)
    {
        if (!WritePng(folder_ / (name + ".png"), 1, 1, std::vector<uint8_t>(4, 0)))
            return false;
        Record(name, x, y, w, h);
        return true;
    }

    bool Finish() const { return WriteText(folder_ / "layers.xml", xml_ + "</Layers>\n"); }

private:
    void Record(const std::string& name, int x, int y, int w, int h)
    {
        xml_ += "  <Layer name=\"" + XmlEscape(name) + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" opacity=\"255\" ind=\"" +
                std::to_string(index_++) + "\"/>\n";
    }

    std::filesystem::path folder_;
    std::string xml_ = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Layers>\n";
    int index_ = 0;
};

} // namespace gen
