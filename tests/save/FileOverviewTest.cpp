/*
 * Tests the browser that lists the save files and shows the pictures stored in the selected one.
 * Pictures are found by searching the save's text for the start of a base64 PNG, and the ones that
 * decode are placed under a parent object. The list rows and picture objects come from small
 * builders that stand in for templates.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "save/FileOverview.h"
#include "save/SlotTestKit.h"
#include "ui/ListView.h"

using namespace qx;
using namespace qx::platform;
using namespace qx::save_management;
using test::DataFolder;

namespace {

// The caller owns the finished row. The list element needs its highlight image and label connected
// here, as the test reads the text through them.
std::unique_ptr<GameObject> Row() {
    auto go = GameObject::Make<RectTransform>("Row");
    go->AddComponent<LayoutElement>().SetPreferredHeight(30);
    auto& highlight = go->AddComponent<Image>();
    go->AddComponent<Button>();
    auto& element = go->AddComponent<ui::ListViewElement>();
    element.graphic = &highlight;
    element.text = &go->CreateChild<RectTransform>("Text")->AddComponent<Text>();
    return go;
}

std::unique_ptr<GameObject> Picture() {
    auto go = GameObject::Make<RectTransform>("Picture");
    go->AddComponent<Image>();
    return go;
}

}  // namespace

TEST(FileOverview, FindsEveryBase64PngInASaveAndNothingElse) {
    const std::string red = test::PictureText(Color(1, 0, 0, 1), 3);
    const std::string blue = test::PictureText(Color(0, 0, 1, 1), 5);
    const std::string text = R"({"icon":")" + red + R"(","paint":{"picture":")" + blue +
                             R"("},"note":"iVBORw0 is not one","other":"SGVsbG8="})";
    // The note begins like a picture but goes on as plain words, and the last member is base64 of
    // something else, so only two of the four texts count. They come back in the order they
    // appear.
    auto found = FileOverview::FindPictures(text, FileOverview::kPngInBase64, 10);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], red);
    EXPECT_EQ(found[1], blue);
    // The last argument caps the number of results.
    EXPECT_EQ(FileOverview::FindPictures(text, FileOverview::kPngInBase64, 1).size(), 1u);
    // An empty search text must yield nothing instead of matching at every position.
    EXPECT_TRUE(FileOverview::FindPictures(text, "", 10).empty());
}

TEST(FileOverview, ListsTheSavesAndShowsThePicturesOfTheOneSelected) {
    DataFolder data;
    save_management::GameData header = test::Header("Gallery");
    header.icon = test::PictureText();
    // Starts like a picture, so the search finds it, but it does not decode to one.
    const std::string broken = std::string(FileOverview::kPngInBase64) + "AAAA";
    // One picture sits in the header and one in an item's data, so the search has to cover both
    // halves of the file.
    test::WriteSave("b.qx", header, R"({"itemData":[{"data":{"a":")" + test::PictureText() + R"(","b":")" + broken + R"("}}]})");
    test::WriteSave("a.qx", test::Header("Empty"));
    test::UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    GameObject* list = canvas.gameObject().CreateChild<RectTransform>("List");
    auto& view = list->AddComponent<ui::ListView>();
    view.itemTemplate.SetBuilder(Row);
    GameObject* pictures = canvas.gameObject().CreateChild<RectTransform>("Pictures");
    auto& overview = canvas.gameObject().AddComponent<FileOverview>();
    overview.view = &view;
    overview.texParent = &pictures->transform();
    overview.pictureTemplate.SetBuilder(Picture);
    world.Frame();

    ASSERT_EQ(view.items.size(), 2u);
    // Rows are ordered by file name, not by writing order, and drop the extension.
    EXPECT_EQ(view.items[0]->text->text(), "a");
    EXPECT_EQ(view.items[1]->text->text(), "b");
    view.UpdateSelection(1);
    EXPECT_EQ(overview.shownPictures(), 2u);  // the room picture and the painting; the broken one is left out
    ASSERT_TRUE(pictures->GetChild(0)->GetComponent<Image>()->texture());
    // Selecting a save without pictures must clear those of the previous one.
    view.UpdateSelection(0);
    EXPECT_EQ(overview.shownPictures(), 0u);
    view.UpdateSelection(1);
    // An index of -1 means no selection, which clears the pictures too.
    view.UpdateSelection(-1);
    EXPECT_EQ(overview.shownPictures(), 0u);
}
