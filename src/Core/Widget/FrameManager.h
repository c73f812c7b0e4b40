#pragma once
#include "Core/App/Task.h"
#include "Core/Base/DeferredDeleteManager.h"
#include "Core/Input/InputListener.h"
#include "Core/Layer/Geometry.h"

#include <cstdint>
#include <vector>

namespace render {
class Graphics;
}
namespace layer {
class Layer;
}

namespace widget {

class Frame;
class Widget;

// The stack of frames (index 0 at the bottom): routes the mouse to them top
// down, keeps the mouse capture, the hovered widget and the active frame,
// draws them bottom up and applies the additions and removals asked for
// during event handling at its next update. Widgets deleted later go at the
// end of that update.
class FrameManager : public base::Task, public base::DeferredDeleteManager {
public:
    enum Mode : int { ModeNormal = 0, ModeTopmost = 1, ModeModal = 2 };
    struct Entry {
        Frame* frame;
        int mode;
    };
    // The captured widget's layer and the point it was pressed at.
    struct Capture {
        Widget* widget = nullptr;
        layer::Layer* layer = nullptr;
        layer::Point3 point;
        bool relativeToParent = false;
    };

    FrameManager();
    // Frames still on the stack are removed, not deleted (their owners delete them).
    ~FrameManager() override;

    // A topmost frame goes below the first modal frame, a normal one below the
    // first frame that is not normal; otherwise on top.
    void AddFrame(Frame* frame, bool topmost = false, bool activate = true, bool deferred = false);
    // On top of everything, active; the frames below see no mouse event while it is there.
    void ShowModal(Frame* frame, bool deferred = false);
    // Removing a frame that is not on the stack is not an error.
    void RemoveFrame(Frame* frame, bool deleteFrame = false, bool deferred = false);
    bool HasFrame(const Frame* frame) const;
    const std::vector<Entry>& GetFrames() const { return mFrames; }

    void ActivateFrame(Frame* frame);
    void DeactivateActiveFrame();
    Frame* GetActiveFrame() const { return mActiveFrame; }
    Frame* GetHoverFrame() const { return mHoverFrame; }

    // Frames in stack order, then the cursor frame; then the queued additions
    // (in passes until none remain), the queued removals and deletions.
    KVResultEnum OnUpdate(float dt) override;
    // The frames' layer trees bottom up, then the cursor frame.
    KVResultEnum DrawAll(render::Graphics* graphics);

    // Mouse input in logical units; buttons 1 left, 3 right.
    KVResultEnum OnMouseDown(const input::Point& point, int button);
    KVResultEnum OnMouseUp(const input::Point& point, int button);
    KVResultEnum OnMouseDoubleClick(const input::Point& point, int button);
    KVResultEnum OnMouseMove(const input::Point& point);
    KVResultEnum OnMouseDrag(const input::Point& point);
    KVResultEnum OnMouseWheel(const input::Point& point, int delta);
    const input::Point& GetMousePosition() const { return mMousePosition; }

    void SetCapture(Widget* widget, layer::Layer* layer, const layer::Point3& point, bool relativeToParent = false);
    // Clears the captured widget's pressed state and the capture.
    void ReleaseCapture();
    const Capture& GetCapture() const { return mCapture; }
    // Finds the widget under the mouse and moves the hover to it.
    void UpdateHover();

    // A frame whose layer follows the mouse and is drawn last.
    void SetCursorFrame(Frame* frame, bool owns);
    Frame* GetCursorFrame() const { return mCursorFrame; }

    // Called by widgets and frames that go away.
    void ForgetWidget(Widget* widget);
    void ForgetFrame(Frame* frame);

private:
    struct PendingAdd {
        Frame* frame;
        int mode;
        bool activate;
    };
    struct PendingRemove {
        Frame* frame;
        bool deleteFrame;
    };

    void Insert(Frame* frame, int mode, bool activate);
    int ModeOf(const Frame* frame) const;
    void SetHover(Frame* frame, Widget* widget);
    void ChangeHover(Frame* frame, Widget* from, Widget* to);
    template <class Event>
    KVResultEnum Route(const Event& event, bool press, bool release);
    template <class Event>
    KVResultEnum SendToCapture(const Event& event);
    void ApplyPending();

    std::vector<Entry> mFrames;
    Frame* mActiveFrame = nullptr;
    Frame* mHoverFrame = nullptr;
    Capture mCapture;
    std::vector<PendingAdd> mAdds[2];
    std::vector<PendingRemove> mRemoves[2];
    int mAddList = 0;
    int mRemoveList = 0;
    input::Point mMousePosition;
    Frame* mCursorFrame = nullptr;
    bool mOwnsCursorFrame = false;
};

} // namespace widget
