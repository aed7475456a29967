/*
 * Checks the printer from ink arithmetic up to whole jobs running on the simulated clock. A helper
 * builds the device with its tray, light and pivot, and the tests then call it directly or advance
 * the world and look at the sheets, the inks and the paper count that result. The inks and paper
 * are state carried from one print to the next, so the order of prints inside a test decides what
 * each later print can show. A sheet counts as printed once its texture loader is no longer empty,
 * and that same distinction decides whether a dropped sheet is accepted as paper.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "component/ColorYmck.h"
#include "component/Printer.h"
#include "component/PrinterInk.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/services/GameServices.h"
#include "support/World.h"
#include "world/CustomPaint.h"
#include "world/Item.h"

using namespace qx;
using namespace qx::platform;
using component::ColorYmck;
using component::Printer;

namespace {

std::unique_ptr<GameObject> MakeSheet() {
    auto go = MakePrimitive(PrimitiveType::Cube, "Paper");
    go->SetTag("Paper");
    // A4 in metres, 0.21 by 0.297, and 2 mm thick so that it still has a body to collide with.
    go->transform().SetLocalScale({0.21f, 0.002f, 0.297f});
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>().SetMass(0.01f);
    go->AddComponent<world::Item>();
    auto& loader = go->AddComponent<world::TextureLoader>();
    // Wired by hand because the job test reads a sheet's printed colour back through this field.
    loader.rend = go->GetComponent<Renderer>();
    return go;
}

const Template& SheetTemplate() {
    // The function-local static runs the registration on the first call only; later printers share
    // the same template.
    static const Template& t = Resources::Register("Components/TestPaper", MakeSheet);
    return t;
}

// A printer resting on nothing (kinematic), with a tray, a busy light and a pivot in front.
Printer& MakePrinter(Vector3 at = {0, 0, 0}) {
    GameObject* go = GameObject::Create("Printer");
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>().SetSize({0.4f, 0.2f, 0.3f});
    go->AddComponent<Rigidbody>().SetIsKinematic(true);
    go->AddComponent<world::Item>();
    auto& printer = go->AddComponent<Printer>();
    printer.deviceName = "Printer";
    printer.deviceType = 1;
    printer.paperTemplate = &SheetTemplate();
    printer.paperInput = go->CreateChild("Tray Paper");
    printer.indicator = go->CreateChild("Busy Light");
    GameObject* pivot = go->CreateChild("Pivot");
    pivot->transform().SetLocalPosition({0, 0.05f, 0.1f});
    printer.pivot = &pivot->transform();
    printer.endPoint = {0, 0, 0.3f};
    printer.printStepIntervals = {0.5f, 1.0f, 1.5f};  // the last step lasts to the sound's end (2.5 s here)
    return printer;
}

std::shared_ptr<Texture2D> Picture(int w, int h, Color c) {
    auto t = Texture2D::Create(w, h, TextureFormat::RGB24);
    t->Fill(c);
    return t;
}

// Keeps the order in which the search reports the loaders. The job test leans on that: index 0 has
// to be the first copy and index 1 the second.
std::vector<world::TextureLoader*> PrintedSheets() {
    std::vector<world::TextureLoader*> out;
    for (auto* loader : FindObjectsOfType<world::TextureLoader>()) {
        if (!loader->IsEmpty()) out.push_back(loader);
    }
    return out;
}

::testing::AssertionResult Inks(const ColorYmck& got, const ColorYmck& want, float tolerance = 1e-4f) {
    // Each ink is compared on its own, so a surplus in one cannot hide a shortage in another. The
    // comparison is strictly greater, which makes a tolerance of 0 demand exact equality, as the
    // save test does.
    const float d[] = {got.y - want.y, got.m - want.m, got.c - want.c, got.k - want.k};
    for (float x : d) {
        if (std::fabs(x) > tolerance)
            return ::testing::AssertionFailure() << "inks y " << got.y << " m " << got.m << " c " << got.c << " k " << got.k;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Printer, InksOfAColourAndBack) {
    // The coloured inks are relative to what black leaves over. For (0.5, 0.5, 0.25) black is 1 -
    // 0.5 = 0.5 and yellow is (0.5 - 0.25) / 0.5 = 0.5; going back, blue is (1 - 0.5) * (1 - 0.5)
    // = 0.25. Pure black leaves nothing to divide by, and its coloured inks must come out as 0.
    struct Case {
        Color rgb;
        ColorYmck inks;
    } cases[] = {
        {Color(1, 1, 1), {0, 0, 0, 0}},
        {Color(0, 0, 0), {0, 0, 0, 1}},
        {Color(1, 0, 0), {1, 1, 0, 0}},
        {Color(0, 1, 0), {1, 0, 1, 0}},
        {Color(0.5f, 0.5f, 0.25f), {0.5f, 0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        const ColorYmck inks = ColorYmck::FromRgb(c.rgb.r, c.rgb.g, c.rgb.b);
        EXPECT_TRUE(Inks(inks, c.inks));
        const Color back = inks.ToRgb();
        EXPECT_NEAR(back.r, c.rgb.r, 1e-6f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-6f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-6f);
    }
    EXPECT_TRUE(Inks(ColorYmck(0.1f, 0.2f, 0.3f, 0.4f) + ColorYmck(0.5f, 0.5f, 0.5f, 0.5f) - ColorYmck(0.1f, 0.2f, 0.3f, 0.4f),
                     ColorYmck(0.5f, 0.5f, 0.5f, 0.5f)));
}

TEST(Printer, GreyUsesOnlyBlackAndColourLeavesOutWhatIsEmpty) {
    test::World world;
    Printer& printer = MakePrinter();
    std::vector<Color> buffer;
    std::vector<std::uint8_t> png;
    // Every pixel of the 8 by 8 page has the same colour, so reading one of them back is enough.
    // Ink is not refilled between calls.
    auto print = [&](Color c, bool grey) {
        printer.grayscale = grey;
        const std::vector<Color> pixels(64, c);
        return printer.PrintAvailableArea(pixels, buffer, 8, 8, png)->GetPixel(3, 3);
    };

    // A full page of pure black in grey takes exactly one full black ink and no colour.
    Color got = print(Color::black(), true);
    EXPECT_TRUE(Inks(printer.remainingInk, {1, 1, 1, 0}));
    EXPECT_EQ(Color32(got), Color32(0, 0, 0));
    EXPECT_FALSE(png.empty());
    got = print(Color(0.2f, 0.4f, 0.6f), true);
    EXPECT_EQ(Color32(got), Color32(255, 255, 255)) << "without black, greys print as white";

    // The grey pages used up the black, so the inks are set full again before the colour cases.
    printer.remainingInk = {1, 1, 1, 1};
    print(Color::white(), false);
    EXPECT_TRUE(Inks(printer.remainingInk, {1, 1, 1, 1})) << "white takes no ink";
    print(Color(0, 1, 0), false);
    EXPECT_TRUE(Inks(printer.remainingInk, {0, 1, 0, 1})) << "green is yellow and cyan";

    // Yellow is available and cyan is not: the print goes ahead with the inks that remain, and
    // only yellow is charged.
    printer.remainingInk = {1, 1, 0, 1};
    got = print(Color(0, 1, 0), false);
    EXPECT_EQ(Color32(got), Color32(255, 255, 0)) << "out of cyan, green prints as its yellow";
    EXPECT_TRUE(Inks(printer.remainingInk, {0, 1, 0, 1}));
    EXPECT_EQ(printer.PrintAvailableArea({}, buffer, 0, 0, png)->width(), 1) << "an empty picture prints a blank";
}

TEST(Printer, AJobPrintsWhileThereIsPaperAndEndsWithoutIt) {
    test::World world;
    GameServices::Reload();
    Printer& printer = MakePrinter();
    world.Frame();
    // Later checks compare against this starting value, so they hold whatever progress was already
    // stored.
    const int achieved = GameServices::Progress(Printer::kPrintAchievement);
    printer.SetRemainingPaper(2);
    EXPECT_TRUE(printer.paperInput->activeSelf());
    printer.PrintPicture(*Picture(4, 4, Color::red()), false, 3);
    EXPECT_TRUE(printer.Busy());
    EXPECT_TRUE(printer.indicator->activeSelf());
    // Had this second request been accepted, copies would read 5 and the sheets would come out
    // blue.
    printer.PrintPicture(*Picture(4, 4, Color::blue()), false, 5);
    EXPECT_EQ(printer.copies, 3) << "a request while busy is dropped";

    world.Advance(0.4);
    EXPECT_EQ(printer.RemainingPaper(), 2) << "nothing comes out during the lead-in";
    // 0.6 s have now passed since the request, just beyond the 0.5 s of the first interval, so one
    // sheet has left the tray.
    world.Advance(0.2);
    EXPECT_EQ(printer.RemainingPaper(), 1);
    ASSERT_EQ(PrintedSheets().size(), 1u);
    world::TextureLoader* first = PrintedSheets()[0];
    EXPECT_EQ(first->transform().parent(), printer.pivot.get()) << "the sheet rides on the pivot";
    EXPECT_TRUE(first->GetComponent<Rigidbody>()->isKinematic());
    world.Advance(0.3);
    // The end point lies at z = 0.3 and there are three steps, so the first one stops at 0.3 / 3 =
    // 0.1.
    EXPECT_NEAR(printer.pivot->localPosition().z, 0.1f, 1e-4f) << "a third of the way, resting, in the first step";

    // The clock reaches 2.6 s, just past the 2.5 s at which the first copy ends.
    world.Advance(1.7);
    EXPECT_EQ(first->transform().parent(), nullptr) << "released at the end of the copy";
    EXPECT_FALSE(first->GetComponent<Rigidbody>()->isKinematic());
    // At 4.6 s both sheets are out, and the third copy finds an empty tray.
    world.Advance(2.0);
    EXPECT_EQ(PrintedSheets().size(), 2u);
    EXPECT_EQ(printer.RemainingPaper(), 0);
    EXPECT_FALSE(printer.paperInput->activeSelf()) << "the tray empties and hides";
    EXPECT_FALSE(printer.Busy()) << "the third copy is dropped";
    EXPECT_FALSE(printer.indicator->activeSelf());
    // Progress counts jobs, not sheets: two printed copies add 1, and the job without paper
    // further down adds 1 as well.
    EXPECT_EQ(GameServices::Progress(Printer::kPrintAchievement), achieved + 1);
    auto printedColor = [](world::TextureLoader* sheet) {
        auto t = std::dynamic_pointer_cast<Texture2D>(sheet->rend->sharedMaterial()->mainTexture());
        // The fallback is fully transparent, so it can never equal the opaque colours expected
        // below.
        return t ? t->GetPixel32(1, 1) : Color32(0, 0, 0, 0);
    };
    EXPECT_EQ(printedColor(PrintedSheets()[0]), Color32(255, 0, 0));
    EXPECT_EQ(printedColor(PrintedSheets()[1]), Color32(255, 255, 255)) << "a full red page took all yellow and magenta";
    // This picture has 16 pixels where the earlier test used 64, yet a full page again takes one
    // whole ink: the cost follows the share of the page covered, not the pixel count.
    EXPECT_TRUE(Inks(printer.remainingInk, {0, 0, 1, 1}));

    // Without paper the lead-in plays and the job ends with nothing printed.
    printer.PrintPicture(*Picture(4, 4, Color::red()), true, 1);
    world.Advance(0.6);
    EXPECT_FALSE(printer.Busy());
    EXPECT_EQ(PrintedSheets().size(), 2u);
    EXPECT_EQ(GameServices::Progress(Printer::kPrintAchievement), achieved + 2);
}

TEST(Printer, CartridgesRefillTheirInksAndOnlyBlankSheetsAreTakenAsPaper) {
    test::World world;
    Printer& printer = MakePrinter();
    printer.remainingInk = {0.1f, 0.2f, 0.3f, 0.4f};
    world.Frame();

    // Releases the object 0.3 m up, clear of the printer's top at 0.1 m, and lets it fall. The
    // returned Ref turns false once the object is destroyed, which is how the test sees that it
    // was consumed.
    auto drop = [&](std::unique_ptr<GameObject> go) {
        go->transform().SetPosition({0, 0.3f, 0});
        return Ref<GameObject>(GameObject::Attach(std::move(go)));
    };
    auto cartridge = GameObject::Make("Cartridge");
    cartridge->SetTag("Ink");
    cartridge->AddComponent<BoxCollider>().SetSize({0.05f, 0.05f, 0.05f});
    cartridge->AddComponent<Rigidbody>().SetMass(0.05f);
    auto& ink = cartridge->AddComponent<component::PrinterInk>();
    // Only the flagged inks are filled, and they go to 1 whatever was left; yellow and magenta
    // keep their 0.1 and 0.2.
    ink.c = ink.k = true;
    Ref<GameObject> dropped = drop(std::move(cartridge));
    world.Advance(1);
    EXPECT_TRUE(Inks(printer.remainingInk, {0.1f, 0.2f, 1, 1}));
    EXPECT_FALSE(dropped) << "the cartridge is used up";

    Ref<GameObject> blank = drop(MakeSheet());
    world.Advance(1);
    EXPECT_FALSE(blank);
    EXPECT_EQ(printer.RemainingPaper(), 1);
    EXPECT_TRUE(printer.paperInput->activeSelf());

    auto printed = MakeSheet();
    printed->GetComponent<world::TextureLoader>()->SetTexture(Picture(2, 2, Color::red()), {1, 2, 3});
    Ref<GameObject> kept = drop(std::move(printed));
    world.Advance(1);
    EXPECT_TRUE(kept) << "a printed sheet is not taken back";
    EXPECT_EQ(printer.RemainingPaper(), 1);
}

TEST(Printer, InksPaperAndNameAreSavedAfterTheDevicesKeys) {
    test::World world;
    Printer& printer = MakePrinter();
    printer.customName = "Office";
    printer.remainingInk = {0.25f, 0.5f, 0.75f, 1};
    printer.SetRemainingPaper(7);
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    printer.ToData(data);
    // The text is compared whole, so key order matters, hence the ordered json type. The ink
    // values are exact binary fractions; 0.1f would be written as 0.10000000149011612.
    EXPECT_EQ(data.dump(), R"({"customName":"Office","y":0.25,"m":0.5,"c":0.75,"k":1.0,"paper":7})");

    // Placed 2 m aside so the two printers' colliders do not overlap.
    Printer& loaded = MakePrinter({2, 0, 0});
    loaded.FromData(data);
    EXPECT_EQ(loaded.DeviceName(), "Office");
    EXPECT_TRUE(Inks(loaded.remainingInk, printer.remainingInk, 0));
    EXPECT_EQ(loaded.RemainingPaper(), 7);
    EXPECT_TRUE(loaded.paperInput->activeSelf());

    // Loading replaces the state instead of merging into it: the inks and the 7 sheets loaded
    // above must not survive keys that are absent.
    loaded.FromData(nlohmann::ordered_json::parse(R"({"customName":""})"));
    EXPECT_EQ(loaded.DeviceName(), "Printer") << "a cleared name shows the model's again";
    EXPECT_TRUE(Inks(loaded.remainingInk, {0, 0, 0, 0}, 0)) << "absent inks read as empty";
    EXPECT_EQ(loaded.RemainingPaper(), 0);
    EXPECT_FALSE(loaded.paperInput->activeSelf());
}
