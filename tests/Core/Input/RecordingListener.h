/*
 * An input::InputListener that turns each call into one text line in `events`, so tests can
 * compare the whole call sequence with an expected list. Mouse lines read "name x,y" with an
 * optional number after them, and key and char lines carry the integer code.
 */
#pragma once
#include "Core/Input/InputListener.h"

#include <string>
#include <vector>

// Records every listener call as one readable line.
class RecordingListener : public input::InputListener {
public:
    std::vector<std::string> events;

    void OnMouseDown(const input::Point& p, int button) override { Add("down", p, button); }
    void OnMouseUp(const input::Point& p, int button) override { Add("up", p, button); }
    void OnMouseDoubleClick(const input::Point& p, int button) override { Add("double", p, button); }
    void OnMouseMove(const input::Point& p) override { Add("move", p); }
    void OnMouseDrag(const input::Point& p) override { Add("drag", p); }
    void OnMouseWheel(const input::Point& p, int delta) override { Add("wheel", p, delta); }
    void OnMouseLeave(const input::Point& p) override { Add("leave", p); }
    void OnKeyDown(int code) override { events.push_back("keydown " + std::to_string(code)); }
    void OnKeyUp(int code) override { events.push_back("keyup " + std::to_string(code)); }
    void OnChar(char16_t c) override { events.push_back("char " + std::to_string(int(c))); }

private:
    // An extra value of -1 means none and is not printed. A real value of -1 would therefore be
    // lost.
    void Add(const char* what, const input::Point& p, int extra = -1)
    {
        std::string line = std::string(what) + " " + Number(p.x) + "," + Number(p.y);
        if (extra != -1) line += " " + std::to_string(extra);
        events.push_back(line);
    }
    static std::string Number(float v)
    {
        char buffer[32];
        // "%g" prints 30 as "30" and 2.5 as "2.5", which matches the expected strings.
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
};
