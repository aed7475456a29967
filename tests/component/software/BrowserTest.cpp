/*
 * Tests the browser and the sites opened in it, on a computer whose drive holds the browser and
 * three pictures. An address goes from the address bar through Search into a wait of two seconds,
 * after which the matching site, if there is one, becomes the current page. The shop tests go on
 * from there: a file is chosen, the price is checked against the money held by Main, and the
 * ordered item appears in the room carrying the picture. That money is shared state, so the tests
 * set it before they buy.
 */
#include <gtest/gtest.h>

#include "PictureRig.h"
#include "component/software/Browser.h"
#include "component/software/ModForge.h"
#include "component/software/PrintExpert.h"
#include "content/Content.h"
#include "frame/Main.h"
#include "platform/scene/Find.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "world/CustomPaint.h"

using namespace qx;
using component::software::Browser;
using component::software::ModForge;
using component::software::PrintExpert;
using component::software::Website;

namespace {

struct Surfing {
    test::SystemWorld& world;
    test::ToolComputer pc;
    Browser* browser = nullptr;

    // The catalogue is registered before the desktop boots and the browser opens, so that it is
    // there when a shop looks for its products. The pictures differ in size on purpose: 32 × 70 is
    // what the banner shop takes, the other two are not.
    explicit Surfing(test::SystemWorld& w)
        : world(w),
          pc(w, {test::Program("Browser"), test::PictureFile("banner.pic", 32, 70, platform::Color::red()),
                 test::PictureFile("square.pic", 32, 32), test::PictureFile("wide.pic", 90, 20, platform::Color::blue())}) {
        // The shops deliver the catalogue's banner and covers.
        content::RegisterContent();
        pc.BootToDesktop();
        browser = &pc.Open<Browser>("Browser.exe");
    }
    frame::Main& Main() const { return *frame::Main::Instance(); }
    // Starts the search without waiting, so a test can look at the loading state or interrupt it;
    // Visit adds the wait.
    void Go(const std::string& address) {
        browser->addressBar->SetText(address);
        browser->Search();
    }
    // Null has two meanings here: no page is open, or the open one is not a T. Without an argument
    // it stands for a page of any kind.
    template <class T = Website>
    T* Page() const {
        return browser->web ? dynamic_cast<T*>(browser->web.get()) : nullptr;
    }
    bool Blank() const { return browser->background->enabled(); }
    bool Loading() const { return browser->loading->activeSelf(); }
    // Opens the page and waits the loading out.
    template <class T>
    T& Visit(const std::string& address) {
        Go(address);
        world.Advance(Browser::kLoadingSeconds + 0.1);
        T* page = Page<T>();
        EXPECT_NE(page, nullptr) << address;
        return *page;
    }
    // Works on the file dialog, so SelectFile has to be called first; the tap on the name selects
    // and Open confirms.
    void Choose(const std::string& file) {
        EXPECT_TRUE(pc.pc.Tap(file));
        EXPECT_TRUE(pc.pc.Tap("Open"));
    }
    // The room's items that carry a picture of their own.
    template <class T>
    static std::vector<T*> Printed() {
        std::vector<T*> out;
        // Items without data are skipped, so one of the same type that was not printed to order
        // does not count.
        for (T* item : platform::FindObjectsOfType<T>()) {
            if (!item->data.empty()) out.push_back(item);
        }
        return out;
    }
};

}  // namespace

TEST(Browser, TheHomePageHasATileForEachVisibleSite) {
    test::SystemWorld world;
    Surfing s(world);
    std::size_t visible = 0;
    for (const auto& site : s.browser->websites) visible += site.visible ? 1 : 0;
    EXPECT_LT(visible, s.browser->websites.size()) << "one site has no tile";
    EXPECT_EQ(s.browser->quickAccessParent->childCount(), visible);
    EXPECT_TRUE(s.pc.pc.Shows("PrintExpert"));
    EXPECT_FALSE(s.pc.pc.Shows("Hidden Lab"));

    ASSERT_TRUE(s.pc.pc.Tap("PrintExpert"));
    EXPECT_EQ(s.browser->addressBar->text(), "www.printexpert.com");
    EXPECT_TRUE(s.Loading());
    EXPECT_FALSE(s.browser->home->activeSelf());
    s.world.Advance(1.9);
    EXPECT_EQ(s.Page(), nullptr) << "two seconds of loading";
    s.world.Advance(0.2);
    EXPECT_NE(s.Page<PrintExpert>(), nullptr);
    EXPECT_FALSE(s.Loading());
    EXPECT_FALSE(s.Blank());
    EXPECT_EQ(s.Page()->os.get(), s.pc.os());
}

TEST(Browser, AddressesMatchExactlyAndANewSearchRestartsTheWait) {
    test::SystemWorld world;
    Surfing s(world);
    s.Go("WWW.PRINTEXPERT.COM");
    s.world.Advance(2.5);
    EXPECT_EQ(s.Page(), nullptr) << "letter case counts";
    EXPECT_TRUE(s.Blank());
    EXPECT_FALSE(s.Loading());

    s.Go("www.hidden-lab.com");
    s.world.Advance(1.5);
    s.Go("www.printexpert.com");
    // This is 2.5 seconds after the first search but 1.0 after the second; the page is there by
    // 1.0 + 1.1 = 2.1.
    s.world.Advance(1.0);
    EXPECT_EQ(s.Page(), nullptr) << "the wait began again";
    s.world.Advance(1.1);
    EXPECT_NE(s.Page<PrintExpert>(), nullptr);

    s.Go("www.hidden-lab.com");
    s.world.Advance(2.1);
    EXPECT_NE(s.Page(), nullptr) << "a site without a tile still opens";
    // A frame passes so that the replaced page is gone before the pages are counted, inactive ones
    // included.
    s.world.Frame();
    EXPECT_EQ(s.browser->content->gameObject().GetComponentsInChildren<Website>(true).size(), 1u) << "one page at a time";

    s.Go("www.printexpert.com");
    s.world.Advance(1);
    s.browser->Home();
    s.world.Advance(2);
    EXPECT_EQ(s.Page(), nullptr) << "going home cancels the loading";
    EXPECT_FALSE(s.Loading());
    EXPECT_TRUE(s.browser->home->activeSelf());
    EXPECT_EQ(s.browser->addressBar->text(), "");
}

TEST(Browser, TheButtonPageBlowsUpTheComputer) {
    test::SystemWorld world;
    Surfing s(world);
    s.Visit<component::software::ExplosionWebsite>("www.dontpress.com");
    ASSERT_TRUE(s.pc.pc.Tap("Press"));
    EXPECT_TRUE(s.pc.pc.board().Damaged());
}

TEST(PrintExpert, PrintsOnly32By70PicturesForItsPrice) {
    test::SystemWorld world;
    Surfing s(world);
    PrintExpert& shop = s.Visit<PrintExpert>("www.printexpert.com");
    EXPECT_FALSE(shop.purchaseButton->interactable()) << "no file chosen yet";
    // Enough money on purpose: the refusal below can then be put down to the 32 × 32 picture.
    s.Main().SetMoney(PrintExpert::bannerPrice);

    shop.SelectFile();
    s.Choose("square.pic");
    EXPECT_EQ(shop.fileNameText->text(), "square.pic");
    ASSERT_TRUE(s.pc.pc.Tap("Purchase"));
    EXPECT_EQ(shop.alertText->text(), "Only supports 32x70 resolution");
    EXPECT_EQ(s.Main().Money(), PrintExpert::bannerPrice) << "nothing spent";

    shop.SelectFile();
    s.Choose("banner.pic");
    // One below the price, then exactly the price, to fix the limit: money equal to the price is
    // enough.
    s.Main().SetMoney(PrintExpert::bannerPrice - 1);
    ASSERT_TRUE(s.pc.pc.Tap("Purchase"));
    EXPECT_EQ(s.Main().Money(), PrintExpert::bannerPrice - 1);
    EXPECT_TRUE(shop.home->activeSelf()) << "the order stays";

    s.Main().SetMoney(PrintExpert::bannerPrice);
    ASSERT_TRUE(s.pc.pc.Tap("Purchase"));
    EXPECT_EQ(s.Main().Money(), 0) << "exactly the price";
    EXPECT_TRUE(shop.thankYou->activeSelf());
    EXPECT_FALSE(shop.home->activeSelf());
    s.world.Frame();
    const auto printed = Surfing::Printed<world::TextureLoader>();
    ASSERT_EQ(printed.size(), 1u) << "one banner, carrying its picture into the save";
    // The starting size does not matter, as LoadImage replaces it with that of the decoded
    // picture.
    platform::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(printed[0]->data));
    EXPECT_EQ(decoded.GetPixel32(3, 3), platform::Color32(255, 0, 0, 255));
}

TEST(ModForge, SellsCoversWithAPictureOfAnySize) {
    test::SystemWorld world;
    Surfing s(world);
    ModForge& shop = s.Visit<ModForge>("www.modforge.com");
    ASSERT_GE(shop.prices.size(), 2u);
    // The two lists run side by side: product 1 has the price prices[1] and the cover
    // coverTemplates[1], which is why at least two entries are needed.
    ASSERT_EQ(shop.coverTemplates.size(), shop.prices.size());
    for (const auto* cover : shop.coverTemplates) EXPECT_NE(cover, nullptr) << "every product is in the catalogue";
    EXPECT_TRUE(s.pc.pc.Shows("Custom covers printed with your own picture")) << "its texts are translated";

    shop.SelectProduct(1);
    EXPECT_EQ(shop.priceText->text(), "$" + std::to_string(shop.prices[1]));
    EXPECT_TRUE(shop.checkout->activeSelf());
    EXPECT_FALSE(shop.home->activeSelf());
    shop.Purchase();
    EXPECT_FALSE(shop.thankYou->activeSelf()) << "no file: nothing";

    shop.SelectFile();
    s.Choose("wide.pic");
    s.Main().SetMoney(shop.prices[1] - 1);
    ASSERT_TRUE(s.pc.pc.Tap("Purchase"));
    EXPECT_TRUE(shop.checkout->activeSelf());
    EXPECT_EQ(s.Main().Money(), shop.prices[1] - 1);

    // Five more than the price, to see that the price is taken off and not the whole sum.
    s.Main().SetMoney(shop.prices[1] + 5);
    ASSERT_TRUE(s.pc.pc.Tap("Purchase"));
    EXPECT_EQ(s.Main().Money(), 5);
    EXPECT_TRUE(shop.thankYou->activeSelf());
    s.world.Frame();
    const auto covers = Surfing::Printed<world::CustomPaint>();
    ASSERT_EQ(covers.size(), 1u);
    platform::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(covers[0]->data));
    // The banner shop would refuse 90 × 20; here the picture keeps its own size.
    EXPECT_EQ(decoded.width(), 90);
    EXPECT_EQ(decoded.height(), 20);
}
