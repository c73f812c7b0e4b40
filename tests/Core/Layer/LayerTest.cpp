#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/Null/RenderNull.h"
#include "../Render/TestSupport.h"
#include "../../Support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// Remembers every press it receives, by name; `pass` lets the event through.
class Recorder : public layer::HitTestListener {
public:
    Recorder(std::vector<std::string>* log, std::string name, bool pass = false)
        : mLog(log), mName(std::move(name)), mPass(pass)
    {
    }
    KVResultEnum OnMouseDown(const layer::Point3& point, int) override
    {
        mLog->push_back(mName);
        lastPoint = point;
        if (mPass) state = layer::HitContinue;
        return KV_OK;
    }
    KVResultEnum OnPropagatedMouseDown(const layer::Point3&, int) override
    {
        mLog->push_back(mName + "(child)");
        return KV_OK;
    }
    layer::Point3 lastPoint;

private:
    std::vector<std::string>* mLog;
    std::string mName;
    bool mPass;
};

class LayerTest : public ::testing::Test {
protected:
    // A picture whose hit mask is solid where `argb` has alpha.
    render::Image MaskImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
    {
        std::unique_ptr<render::Texture> texture;
        EXPECT_EQ(render.CreateTexture(texture), KV_OK);
        test::BytesStream stream(test::MakeDds(width, height, nullptr, argb));
        render::ImageDataDDS data;
        EXPECT_EQ(data.Load(stream, u".dds"), KV_OK);
        EXPECT_EQ(texture->CreateFromImage(data), KV_OK);
        textures.push_back(std::move(texture));
        return render::Image::FromTexture(textures.back().get());
    }
    // Runs a press on the tree and answers who heard it.
    std::vector<std::string> Press(layer::Layer& root, float x, float y, int* stateOut = nullptr)
    {
        log.clear();
        root.UpdateTreeBounds();
        int state = layer::HitContinue;
        EXPECT_EQ(root.HitTest(layer::OnMouseDown{{x, y, 0}, 1}, state), KV_OK);
        if (stateOut) *stateOut = state;
        return log;
    }

    render::RenderNull render;
    std::vector<std::unique_ptr<render::Texture>> textures;
    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(LayerTest, PixelMaskChildOrderAndEdges)
{
    constexpr uint32_t S = 0xFF808080, T = 0x00000000;
    layer::Layer root;
    layer::ImageLayer back(MaskImage(4, 4, std::vector<uint32_t>(16, S)));
    // The front picture is solid on its left half only.
    layer::ImageLayer front(MaskImage(4, 4, {S, S, T, T, S, S, T, T, S, S, T, T, S, S, T, T}));
    back.SetPosition(10, 10);
    front.SetPosition(10, 10);
    root.AddChild(&back);
    root.AddChild(&front);
    Recorder backListener(&log, "back"), frontListener(&log, "front");
    back.SetListener(&backListener);
    front.SetListener(&frontListener);

    struct Case {
        float x, y;
        Names heard;
    } cases[] = {
        {11.5f, 11.5f, {"front"}}, // later child on top
        {12.5f, 11.5f, {"back"}},  // transparent pixel: the earlier child is tested next
        {10, 10, {"front"}},       // left and top edges are inside
        {14, 11, {}},              // the right edge is outside
        {11, 14, {}},              // the bottom edge is outside
        {9.99f, 11, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Press(root, c.x, c.y), c.heard) << c.x << "," << c.y;

    // A listener that lets the press through: the layer below hears it too.
    Recorder passing(&log, "front", true);
    front.SetListener(&passing);
    EXPECT_EQ(Press(root, 11, 11), (Names{"front", "back"}));
}

TEST_F(LayerTest, TransformsInvisibleSubtreesAndZeroScale)
{
    layer::Layer root;
    layer::RectHitLayer rotated(0, 0, 10, 2), scaled(0, 0, 5, 5), hiddenChild(0, 0, 5, 5), squashed(0, 0, 5, 5);
    layer::Layer hiddenParent;
    rotated.SetPosition(50, 50);
    rotated.SetRotationZ(kPi / 2); // covers x 48..50, y 50..60
    scaled.SetPosition(100, 100);
    scaled.SetScale(2, 2); // covers 100..110
    hiddenParent.SetPosition(200, 200);
    hiddenParent.AddChild(&hiddenChild);
    squashed.SetPosition(300, 300);
    squashed.SetScale(0, 0);
    for (layer::Layer* l : {(layer::Layer*)&rotated, (layer::Layer*)&scaled, &hiddenParent, (layer::Layer*)&squashed})
        root.AddChild(l);
    Recorder r(&log, "rotated"), s(&log, "scaled"), h(&log, "hidden"), z(&log, "squashed");
    rotated.SetListener(&r);
    scaled.SetListener(&s);
    hiddenChild.SetListener(&h);
    squashed.SetListener(&z);

    EXPECT_EQ(Press(root, 49, 55), Names{"rotated"});
    EXPECT_NEAR(r.lastPoint.x, 5, 1e-4);
    EXPECT_NEAR(r.lastPoint.y, 1, 1e-4);
    EXPECT_EQ(Press(root, 55, 51), Names{});
    EXPECT_EQ(Press(root, 109, 109), Names{"scaled"});
    EXPECT_NEAR(s.lastPoint.x, 4.5f, 1e-4);
    EXPECT_EQ(Press(root, 111, 101), Names{});

    EXPECT_EQ(Press(root, 201, 201), Names{"hidden"});
    hiddenParent.SetVisible(false);
    EXPECT_EQ(Press(root, 201, 201), Names{});

    // Scaled to zero: every point converts to 0/0 or x/0; none of it may count as a hit.
    for (float x : {300.0f, 300.5f, 299.0f}) EXPECT_EQ(Press(root, x, 300), Names{}) << x;
    layer::Point3 local;
    EXPECT_FALSE(squashed.ParentToLocal({300, 300, 0}, local));

    // A rotation below the threshold is ignored when points are converted.
    layer::Layer tilted;
    tilted.SetRotationZ(1e-4f);
    ASSERT_TRUE(tilted.ParentToLocal({100, 0, 0}, local));
    EXPECT_EQ(local.x, 100);
    EXPECT_EQ(local.y, 0);
}

TEST_F(LayerTest, PropagatedEventsReachAncestorsThatAskForThem)
{
    layer::Layer root;
    layer::Layer group;
    layer::RectHitLayer button(0, 0, 10, 10);
    root.AddChild(&group);
    group.AddChild(&button);
    Recorder rootListener(&log, "root"), groupListener(&log, "group"), buttonListener(&log, "button");
    root.SetListener(&rootListener);
    group.SetListener(&groupListener);
    button.SetListener(&buttonListener);
    rootListener.flags = layer::HitTestListener::ReceivePropagated;
    int state = -1;
    EXPECT_EQ(Press(root, 5, 5, &state), (Names{"button", "root(child)"}));
    EXPECT_EQ(state, layer::HitConsumed);
    EXPECT_TRUE(rootListener.handled);

    // A layer without a listener hands the hit to its nearest ancestor's.
    button.SetListener(nullptr);
    EXPECT_EQ(Press(root, 5, 5), (Names{"group", "root(child)"}));
}

TEST_F(LayerTest, OpacityPropagation)
{
    layer::Layer parent, child, loose;
    parent.AddChild(&child);
    parent.AddChild(&loose);
    parent.SetOpacity(0.5f);
    child.SetOpacity(0.5f);
    loose.SetOpacity(0.5f);
    loose.SetPropagateOpacity(false);
    layer::Layer grandchild;
    loose.AddChild(&grandchild);
    grandchild.SetPropagateOpacity(false);
    ASSERT_EQ(parent.DrawTree(nullptr), KV_OK);
    EXPECT_FLOAT_EQ(child.GetDrawOpacity(), 0.25f);
    // Not propagating: the layer passes its parent's inherited opacity on instead of its own.
    EXPECT_FLOAT_EQ(loose.GetDrawOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(grandchild.GetDrawOpacity(), 0.5f);
}

TEST_F(LayerTest, DestroyedLayersLeaveNoDanglingLinks)
{
    layer::Layer parent;
    auto child = std::make_unique<layer::RectHitLayer>(0, 0, 5, 5);
    layer::Layer grandchild;
    parent.AddChild(child.get());
    child->AddChild(&grandchild);
    child.reset();
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_EQ(grandchild.GetParent(), nullptr);
    // The parent's bounds no longer count the child.
    parent.UpdateTreeBounds();
    EXPECT_TRUE(parent.boundsInParent.Empty());

    // Moving a child to another parent detaches it from the first.
    layer::Layer a, b, c;
    a.AddChild(&c);
    b.AddChild(&c);
    EXPECT_TRUE(a.GetChildren().empty());
    EXPECT_EQ(c.GetParent(), &b);
}

TEST(LayerDrawTest, DrawsWithWorldTransformAndOpacity)
{
    test::HeadlessGL gl;
    if (!gl.Open(64, 64)) GTEST_SKIP() << "no headless GL";
    layer::Layer root;
    layer::ImageLayer red(gl.MakeImage(4, 4, 0xFFFF0000));
    root.SetPosition(10, 10);
    root.SetOpacity(0.5f);
    red.SetScale(2, 2); // 8×8 at (10, 10)
    root.AddChild(&red);
    gl.Frame(0xFF000000, [&](render::Graphics& graphics) { ASSERT_EQ(root.DrawTree(&graphics), KV_OK); });
    EXPECT_TRUE(test::HeadlessGL::Near(gl.Rgb(11, 11), 0x800000, 2)) << std::hex << gl.Rgb(11, 11);
    EXPECT_TRUE(test::HeadlessGL::Near(gl.Rgb(17, 17), 0x800000, 2)) << std::hex << gl.Rgb(17, 17);
    EXPECT_EQ(gl.Rgb(19, 19), 0u);
    EXPECT_EQ(gl.Rgb(9, 9), 0u);
}
