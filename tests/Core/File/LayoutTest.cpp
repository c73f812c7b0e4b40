/*
 * Tests reading image layouts. ParseLayersXml turns a Layers document into ImageInfo entries, and
 * LayoutEntries stores entries by name for lookups and folder listings. PsdDocument parses bytes
 * built by WritePsd, and AddPsdEntries turns its layers into entries. OpenImageContainer opens a
 * folder's layers.xml or a .psd file as an image container over the file manager. The tests check
 * scaling, atlas coordinates, grouping of PSD layers into folders, refusal of broken or truncated
 * input, and how entries map to pixel files.
 */
#include "Core/File/Layout/LayersXml.h"
#include "Core/File/Layout/LayoutEntries.h"
#include "Core/File/Layout/PsdFile.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileManager.h"
#include "FileTestUtil.h"
#include "PsdTestWriter.h"

#include <gtest/gtest.h>

using namespace file;

namespace {

// A plain layer, an atlased one with negative x, one with only a name, a nameless one, and one
// after it.
const char* const kLayers = R"(<?xml version="1.0" encoding="utf-8"?>
<Layers>
  <Layer name="back" x="10" y="20" width="300" height="101" opacity="255" ind="0"/>
  <Layer name="button" x="-7" y="3" width="64" height="32" opacity="128" ind="1"
         atlas="atlas.png" tu1="0.5" tv1="0.25" tu2="1" tv2="0.75"/>
  <Layer name="menu/a" ind="2"/>
  <Layer x="1"/>
  <Layer name="after" ind="4"/>
</Layers>)";

using Names = std::vector<std::u16string>;

} // namespace

TEST(LayersXml, EntriesScaledAtlasedAndCutAtNamelessLayer)
{
    // The first scale multiplies the layer coordinates and is truncated to an integer, the second
    // multiplies that result, and the prefix goes before atlas file names.
    const std::vector<base::ImageInfo> entries = ParseLayersXml(kLayers, 1.5f, 2.0f, u"root/sides/");
    ASSERT_EQ(entries.size(), 3u); // "after" follows a nameless Layer and is not read
    const base::ImageInfo& back = entries[0];
    EXPECT_EQ(back.name, u"back");
    // 10 x 1.5 = 15, 101 x 1.5 = 151.5 -> 151, then x 2.0 content scale
    EXPECT_FLOAT_EQ(back.rect[0], 30);
    EXPECT_FLOAT_EQ(back.rect[1], 60);
    // rect holds x, y, width and height: 300 x 1.5 = 450, then x 2 = 900.
    EXPECT_FLOAT_EQ(back.rect[2], 900);
    EXPECT_FLOAT_EQ(back.rect[3], 302);
    EXPECT_EQ(back.opacity, 255);
    EXPECT_EQ(back.isAtlased, 0);
    EXPECT_EQ(back.hasImage, 1);

    const base::ImageInfo& button = entries[1];
    EXPECT_EQ(button.opacity, 128);
    EXPECT_EQ(button.index, 1);
    EXPECT_FLOAT_EQ(button.rect[0], -20); // -7 x 1.5 = -10.5 truncates to -10
    EXPECT_EQ(button.isAtlased, 1);
    EXPECT_EQ(button.atlasPath, u"root/sides/atlas.png");
    // The atlas rectangle is stored as origin (tu1, tv1) and size (tu2 - tu1, tv2 - tv1): 1 - 0.5
    // = 0.5 and 0.75 - 0.25 = 0.5.
    EXPECT_FLOAT_EQ(button.atlasU, 0.5f);
    EXPECT_FLOAT_EQ(button.atlasV, 0.25f);
    EXPECT_FLOAT_EQ(button.atlasWidth, 0.5f);
    EXPECT_FLOAT_EQ(button.atlasHeight, 0.5f);

    // A layer with only a name gets zero opacity and a zero rectangle.
    const base::ImageInfo& missing = entries[2];
    EXPECT_EQ(missing.opacity, 0);
    EXPECT_FLOAT_EQ(missing.rect[2], 0);
}

TEST(LayersXml, BrokenDocumentsGiveNoEntries)
{
    // Empty text, an unclosed element, a wrong root element and bytes that are not a well-formed
    // document each give no entries.
    for (const char* text : {"", "<Layers><Layer name=\"a\"", "<Other><Layer name=\"a\"/></Other>", "\xff\xfe<"})
        EXPECT_TRUE(ParseLayersXml(text, 1, 1, u"").empty()) << text;
    // Out-of-range rectangles are clamped, not overflowed.
    const auto entries = ParseLayersXml(R"(<Layers><Layer name="a" x="2147483647"/></Layers>)", 4, 1, u"");
    ASSERT_EQ(entries.size(), 1u);
    // 2147483647 x 4 does not fit an int, yet the result stays large and positive.
    EXPECT_GT(entries[0].rect[0], 2e9f);
}

TEST(LayoutEntries, LookupsAndListings)
{
    LayoutEntries entries;
    for (const char16_t* name : {u"menu/a", u"menu/sub/b", u"menu/sub/c", u"button", u"Button2", u"menu/other/d"}) {
        base::ImageInfo info;
        info.name = name;
        entries.Add(info);
    }
    base::ImageInfo again;
    again.name = u"button";
    again.index = 7;
    entries.Add(again); // replaces, keeps its place
    // Six names remain because the second "button" replaced the first at index 3; index 6 is past
    // the end.
    ASSERT_EQ(entries.Count(), 6);
    EXPECT_EQ(entries.At(3)->index, 7);
    EXPECT_EQ(entries.At(6), nullptr);

    // HasLowerCased lower-cases the query before looking it up, so "Button" finds "button".
    EXPECT_TRUE(entries.HasLowerCased(u"Button"));
    EXPECT_FALSE(entries.HasLowerCased(u"Button2")); // the query is lower-cased, the keys are not
    EXPECT_NE(entries.Find(u"Button2"), nullptr);
    EXPECT_EQ(entries.Find(u"button2"), nullptr);

    Names out;
    // A non-recursive listing gives only the folder's direct images, relative to it.
    entries.ListImages(u"menu", false, out, true);
    EXPECT_EQ(out, (Names{u"a"}));
    out.clear();
    // The folder is matched regardless of case and of a trailing backslash; recursive results are
    // full names in insertion order.
    entries.ListImages(u"MENU\\", true, out, false);
    EXPECT_EQ(out, (Names{u"menu/a", u"menu/sub/b", u"menu/sub/c", u"menu/other/d"}));
    out.clear();
    // Folder names come back sorted, other before sub.
    entries.ListFolders(u"menu", out, true);
    EXPECT_EQ(out, (Names{u"other", u"sub"}));
    EXPECT_TRUE(entries.HasSubfolders(u"menu"));
    // menu/sub holds only images, no folders.
    EXPECT_FALSE(entries.HasSubfolders(u"menu/sub"));
}

TEST(PsdLayout, GroupsPointsAndBoxes)
{
    // The list starts with the first layer; "</Layer group>" and "hud" are group markers, and the
    // layers between them belong to the hud group.
    const std::vector<PsdTestLayer> layers = {
        {"background", 0, 0, 200, 200},
        {"</Layer group>", 0, 0, 0, 0, 255, 3},
        {"hud|center", 100, 50, 140, 90},
        {"frame|box", 5, 6, 25, 16, 200},
        {"hud", 0, 0, 0, 0, 255, 1},
        {"icon", 10, 20, 14, 23, 128, -1, 10, 20, 30, 40, true},
    };
    PsdDocument document;
    // WritePsd builds the document bytes from the layer list.
    ASSERT_TRUE(document.Parse(WritePsd(layers)));
    LayoutEntries entries;
    std::map<std::u16string, size_t> layerOf;
    AddPsdEntries(document, 1.0f, entries, &layerOf);
    // The first layer, here background, gives no entry, as in the single-layer test below, nor do
    // the two markers. Entries are added from the last layer backwards, and grouped layers get
    // "hud/" before their names.
    ASSERT_EQ(entries.Count(), 3);
    EXPECT_EQ(entries.At(0)->name, u"icon");
    EXPECT_EQ(entries.At(0)->index, 5);
    EXPECT_EQ(entries.At(0)->opacity, 128);
    EXPECT_EQ(entries.At(1)->name, u"hud/frame|box");
    EXPECT_EQ(entries.At(1)->hasImage, 0);
    // A "|box" layer keeps its rectangle, 25 - 5 = 20 wide, but has no image.
    EXPECT_FLOAT_EQ(entries.At(1)->rect[2], 20);
    // A "|center" layer becomes a point at its rectangle's centre: (100 + 140) / 2 = 120, (50 +
    // 90) / 2 = 70, width 0.
    const base::ImageInfo* point = entries.Find(u"hud/hud|center");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->hasImage, 0);
    EXPECT_EQ(point->fromPsd, 1);
    EXPECT_FLOAT_EQ(point->rect[0], 120);
    EXPECT_FLOAT_EQ(point->rect[1], 70);
    EXPECT_FLOAT_EQ(point->rect[2], 0);

    std::vector<uint8_t> rgba;
    // icon covers 14 - 10 = 4 by 23 - 20 = 3 pixels of four bytes each; its last pixel holds the
    // four values given to the writer.
    ASSERT_TRUE(document.DecodePixels(document.GetLayers()[5], rgba));
    ASSERT_EQ(rgba.size(), 4u * 3u * 4u);
    EXPECT_EQ((std::vector<uint8_t>(rgba.end() - 4, rgba.end())), (std::vector<uint8_t>{10, 20, 30, 40}));
}

TEST(PsdLayout, SingleLayerAndTruncatedDocuments)
{
    PsdDocument document;
    ASSERT_TRUE(document.Parse(WritePsd({{"only", 0, 0, 4, 4}})));
    LayoutEntries entries;
    // A document with one layer adds no entries, and a null map is accepted.
    AddPsdEntries(document, 1, entries, nullptr);
    EXPECT_EQ(entries.Count(), 0);

    const std::vector<uint8_t> full = WritePsd({{"a", 0, 0, 4, 4}, {"b", 0, 0, 8, 8, 255, -1, 1, 2, 3, 4, true}});
    // Parses every seventh prefix of a valid document; when a prefix parses, decoding its layers
    // must return without crashing, whatever the result.
    for (size_t size = 0; size < full.size(); size += 7) {
        PsdDocument cut;
        if (!cut.Parse(std::vector<uint8_t>(full.begin(), full.begin() + long(size)))) continue;
        std::vector<uint8_t> rgba;
        for (const PsdDocument::Layer& layer : cut.GetLayers()) cut.DecodePixels(layer, rgba);
    }
}

// A layer's record may declare far more pixels than its channels can hold;
// such a layer is refused before its pixels are allocated.
TEST(PsdLayout, LayerLargerThanItsDataIsRefusedBeforeAllocating)
{
    PsdDocument document;
    // 30000 x 30000 pixels far exceeds the written channel data, so decoding fails and the buffer
    // stays under 1 << 20 bytes.
    ASSERT_TRUE(document.Parse(WritePsd({{"huge", 0, 0, 30000, 30000, 255, -1, 1, 2, 3, 4, true}})));
    ASSERT_EQ(document.GetLayers().size(), 1u);
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(document.DecodePixels(document.GetLayers()[0], rgba));
    EXPECT_LT(rgba.capacity(), 1u << 20);

    // An empty layer (a group marker) decodes to no pixels.
    PsdDocument empty;
    ASSERT_TRUE(empty.Parse(WritePsd({{"</Layer group>", 0, 0, 0, 0, 255, 3}})));
    EXPECT_TRUE(empty.DecodePixels(empty.GetLayers()[0], rgba));
    EXPECT_TRUE(rgba.empty());
}

namespace {

class LayoutFolderTest : public filetest::TempFolderTest {};

} // namespace

TEST_F(LayoutFolderTest, FolderEntriesAndTheirFiles)
{
    // Three layers: only back has a pixel file, logo has none, and sheet is atlased.
    Write("ui/menu/layers.xml", R"(<Layers><Layer name="back" x="1" y="2" width="3" height="4" opacity="255"/>
        <Layer name="logo" x="5"/><Layer name="sheet" atlas="atlas.png" tu1="0" tv1="0" tu2="1" tv2="1"/></Layers>)");
    Write("ui/menu/back.png", "png bytes");
    // A broken layers.xml and an empty .psd still open, as containers with no images.
    Write("ui/broken/layers.xml", "<Layers><Layer name=");
    Write("ui/art.psd", std::string());

    // The container's root path gains a trailing slash and is put before atlas file names.
    std::unique_ptr<file::ImageContainer> menu(file::OpenImageContainer(file::FileManager::Instance(), u"ui/menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetImageCount(), 3);
    EXPECT_EQ(menu->GetRootPath(), u"ui/menu/");
    EXPECT_EQ(menu->FindImage(u"sheet")->atlasPath, u"ui/menu/atlas.png");

    int index = -1;
    std::unique_ptr<file::ImageFileInfo> back(
        menu->GetImageFileInfo(u"back", file::kImageExtensions, file::kImageExtensionCount, &index));
    ASSERT_NE(back, nullptr);
    // index reports which entry of kImageExtensions matched back.png.
    EXPECT_EQ(index, 4);
    EXPECT_EQ(back->path, u"ui/menu/back.png");
    // The file info carries the layer's rectangle, height 4 from the XML.
    EXPECT_FLOAT_EQ(back->rect[3], 4);
    std::unique_ptr<base::Stream> stream(back->Open());
    ASSERT_NE(stream, nullptr);
    // 9 is the length of "png bytes".
    EXPECT_EQ(stream->GetSize(), 9u);

    // No pixel file: absent; an atlased entry needs none.
    EXPECT_EQ(menu->GetImageFileInfo(u"logo", file::kImageExtensions, file::kImageExtensionCount, nullptr), nullptr);
    std::unique_ptr<file::ImageFileInfo> sheet(
        menu->GetImageFileInfo(u"sheet", file::kImageExtensions, file::kImageExtensionCount, nullptr));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->isAtlased, 1);
    EXPECT_TRUE(menu->ImageFileExists(u"back"));
    EXPECT_FALSE(menu->ImageFileExists(u"logo"));

    std::unique_ptr<file::ImageContainer> broken(file::OpenImageContainer(file::FileManager::Instance(), u"ui/broken"));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetImageCount(), 0);
    // An empty PSD document opens as an empty container.
    std::unique_ptr<file::ImageContainer> psd(file::OpenImageContainer(file::FileManager::Instance(), u"ui/art"));
    ASSERT_NE(psd, nullptr);
    EXPECT_EQ(psd->GetImageCount(), 0);
    // With neither a layers folder nor a PSD file, no container is returned.
    EXPECT_EQ(file::OpenImageContainer(file::FileManager::Instance(), u"ui/none"), nullptr);
}
