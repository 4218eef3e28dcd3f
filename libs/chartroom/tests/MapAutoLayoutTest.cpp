// The layout of a whole map: symbols and their names never overlap, linked
// devices end near each other, labels travel with their device, the page
// holds the result, and the same map always gives the same picture.
#include "chartroom/MapAutoLayout.h"
#include "chartroom/MapPages.h"

#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "corelib/QVLastError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

using namespace chartroom;
using canvas::CNetMap;
namespace fs = std::filesystem;

namespace {

constexpr int kNameRoom = 16; // the name is drawn this far below a symbol

// Walks the component list in its own order, so equal maps give equal sequences. The base type
// check comes first because the cast below is unchecked. The map keeps ownership of the pointers
// returned.
std::vector<const canvas::CCompDevice*> Devices(const CNetMap& map) {
    std::vector<const canvas::CCompDevice*> out;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice)
            out.push_back(static_cast<const canvas::CCompDevice*>(c.get()));
    return out;
}

// Keyed by device name, so the comparison of two layouts does not depend on list order. It needs
// names that are unique on the map; two devices of one name would share an entry, and the size
// would no longer be the device count.
std::map<std::string, QRect> Places(const CNetMap& map) {
    std::map<std::string, QRect> out;
    for (const auto* d : Devices(map))
        out[d->GetName()] = d->GetRect();
    return out;
}

double Distance(QPoint a, QPoint b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// What every layout must give, whatever the map.
void ExpectReadable(const CNetMap& map) {
    const auto devices = Devices(map);
    double all = 0, linked = 0;
    // Every unordered pair of devices counts once: 30 devices give 30 * 29 / 2 = 435 pairs.
    int pairs = 0, links = 0;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const QRect a = devices[i]->GetRect();
        EXPECT_GT(a.left(), 0) << devices[i]->GetName();
        EXPECT_GT(a.top(), 0) << devices[i]->GetName();
        // A page 300 wide covers x from 0 to 299, since a QRect includes its last pixel. The
        // symbol must fit completely.
        EXPECT_TRUE(QRect(QPoint(0, 0), map.GetNetMapSize()).contains(a)) << devices[i]->GetName();
        for (std::size_t j = i + 1; j < devices.size(); ++j) {
            const QRect b = devices[j]->GetRect();
            // Only the bottom edge is extended. A 40 high symbol at y 5 ends at 44 and with its
            // name at 60, so a symbol in the same column may start at 61 at the earliest.
            EXPECT_FALSE(a.adjusted(0, 0, 0, kNameRoom).intersects(b.adjusted(0, 0, 0, kNameRoom)))
                << devices[i]->GetName() << " and " << devices[j]->GetName();
            all += Distance(a.center(), b.center());
            ++pairs;
        }
    }
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeLink)
            continue;
        QPoint from, to;
        // Links that give no line stay out of the average. The length is taken between the ends of
        // the drawn line.
        if (map.GetLinkLine(static_cast<const canvas::CCompLink&>(*c), from, to)) {
            linked += Distance(from, to);
            ++links;
        }
    }
    // Guards the division below. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    ASSERT_GT(links, 0);
    EXPECT_LT(linked / links, all / pairs) << "linked devices should end closer than devices on average";
}

} // namespace

TEST(AutoLayout, LaysTheSampleMapOutReadablyAndTheSameEachTime) {
    // mkdtemp replaces the six X in place, so it needs a writable buffer that outlives the call.
    std::string tmp = (fs::temp_directory_path() / "auto-layout-XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmp.data());
    // Without the variable the samples are looked up under the current directory.
    const char* src = std::getenv("MAPDESK_SOURCE_DIR");
    const fs::path pkg = dir / "Sample Network.map";
    ASSERT_TRUE(
        canvas::MapPackage::Zip(fs::path(src ? src : ".") / "samples" / "maps" / "Sample Network", pkg))
        << QVLastError::Instance()->GetLastErrorText();
    MapPages pages;
    ASSERT_TRUE(pages.OpenPackage(pkg)) << QVLastError::Instance()->GetLastErrorText();
    ASSERT_TRUE(pages.ActivatePageByName("Overview"));
    CNetMap& map = *pages.GetActiveNetMap();
    // Cleared so that the check after the layout proves that the layout itself set the flag.
    map.SetModified(false);
    // Which site each device stands in before the layout.
    std::vector<std::pair<const canvas::CCompBase*, const canvas::CCompDevice*>> inSite;
    // Membership is decided by the centre of the device here, while after the layout the whole
    // symbol must lie in the site. The pointers are used again after the layout, which therefore
    // has to move the components and not replace them.
    for (const auto& site : map.GetComponentList())
        if (site->GetType() == canvas::kTypeSite)
            for (const canvas::CCompDevice* dev : Devices(map))
                if (site->GetRect().contains(dev->Center()))
                    inSite.emplace_back(site.get(), dev);
    // With no device in a site the loop after the layout would check nothing and still pass.
    ASSERT_FALSE(inSite.empty());

    EXPECT_EQ(AutoLayoutMap(map), static_cast<int>(Devices(map).size()));
    for (const auto& [site, dev] : inSite)
        EXPECT_TRUE(site->GetRect().contains(dev->GetRect()))
            << dev->GetName() << " left " << site->GetName();
    for (const auto& a : map.GetComponentList())
        for (const auto& b : map.GetComponentList())
            if (a != b && a->GetType() == canvas::kTypeSite && b->GetType() == canvas::kTypeSite)
                EXPECT_FALSE(a->GetRect().intersects(b->GetRect()))
                    << a->GetName() << " over " << b->GetName();
    EXPECT_TRUE(map.IsModified());
    ExpectReadable(map);
    const auto first = Places(map);
    // The result depends on the map's devices and links, not on where they were.
    EXPECT_EQ(AutoLayoutMap(map), static_cast<int>(first.size()));
    // The second run starts from the first result, so a layout that drifted with each run would
    // fail here.
    EXPECT_EQ(Places(map), first);
    fs::remove_all(dir);
}

// Thirty devices: a core pair, ten switches under them with two hosts each
// on some, a few unlinked devices, and labels on two of them.
TEST(AutoLayout, KeepsUnlinkedDevicesBelowMovesLabelsAndGrowsThePage) {
    CNetMap map;
    // Thirty symbols of 40 by 40 with 16 for the name need 30 * 40 * 56 = 67200 square units, more
    // than the 60000 of this page, so the layout has to enlarge it.
    map.SetNetMapSize(QSize(300, 200));
    const auto add = [&map](const std::string& name, QPoint at) {
        auto dev = std::make_unique<canvas::CCompDevice>();
        dev->SetName(name);
        dev->SetRect(QRect(at, QSize(40, 40)));
        map.AddComponent(std::move(dev));
    };
    // Each port is named after the device at the far end, which keeps the ports of one device
    // distinct: CORE1 to SW1 uses p-SW1 on CORE1 and p-CORE1 on SW1.
    const auto link = [&map](const std::string& a, const std::string& b) {
        auto l = std::make_unique<canvas::CCompLink>();
        l->SetEnd(0, a, "p-" + b);
        l->SetEnd(1, b, "p-" + a);
        map.AddComponent(std::move(l));
    };
    // Everything starts piled up on the same spot, some off the page.
    add("CORE1", QPoint(-50, -50));
    add("CORE2", QPoint(-50, -50));
    link("CORE1", "CORE2");
    // Counts the devices added so far, beginning with the two cores.
    int n = 2;
    for (int s = 0; s < 10; ++s) {
        const std::string sw = "SW" + std::to_string(s);
        add(sw, QPoint(5, 5));
        link(s % 2 ? "CORE1" : "CORE2", sw);
        ++n;
        // SW0 to SW5 get two hosts each and the other four none. That makes 2 + 10 + 12 = 24
        // devices, so the limit of 26 is not reached.
        for (int h = 0; h < (s < 6 ? 2 : 0) && n < 26; ++h, ++n) {
            add(sw + "-H" + std::to_string(h), QPoint(5, 5));
            link(sw, sw + "-H" + std::to_string(h));
        }
    }
    // Fills up from 24 to 30, which gives the six unlinked devices LONE24 to LONE29.
    for (; n < 30; ++n)
        add("LONE" + std::to_string(n), QPoint(5, 5));
    ASSERT_EQ(Devices(map).size(), 30u);
    auto label = std::make_unique<canvas::CCompLabel>();
    label->SetOwnerName("sw3"); // owners are matched without case
    label->SetRect(QRect(10, 50, 30, 12));
    // The map takes ownership; the raw pointer is kept to read the label after the layout.
    auto* swLabel = static_cast<canvas::CCompLabel*>(map.AddComponent(std::move(label)));
    auto free = std::make_unique<canvas::CCompLabel>();
    free->SetRect(QRect(10, 50, 30, 12));
    auto* freeLabel = static_cast<canvas::CCompLabel*>(map.AddComponent(std::move(free)));
    // SW3 was added at (5, 5) and its label at (10, 50), so the label must stay at (5, 45) from
    // the symbol wherever that goes.
    const QPoint offset = swLabel->GetRect().topLeft() - QPoint(5, 5);

    // Labels are not part of the returned count.
    EXPECT_EQ(AutoLayoutMap(map), 30);
    ExpectReadable(map);
    const auto& finder = map.GetMapCompFinder();
    EXPECT_EQ(swLabel->GetRect().topLeft() - finder.FindDevice("SW3")->GetRect().topLeft(), offset);
    EXPECT_EQ(freeLabel->GetRect(), QRect(10, 50, 30, 12)) << "a label without owner stays";

    // The lowest symbol edge among the linked devices. Comparing rfind at position 0 with 0 tests
    // for a name prefix.
    int lowestLinked = 0;
    for (const auto* d : Devices(map))
        if (d->GetName().rfind("LONE", 0) != 0)
            lowestLinked = std::max(lowestLinked, d->GetRect().bottom());
    for (const auto* d : Devices(map)) {
        if (d->GetName().rfind("LONE", 0) == 0) {
            // The name under the lowest linked symbol has to be cleared as well.
            EXPECT_GT(d->GetRect().top(), lowestLinked + kNameRoom) << d->GetName();
        }
    }
    EXPECT_GT(map.GetNetMapSize().width(), 300);
    EXPECT_GT(map.GetNetMapSize().height(), 200);
}

TEST(AutoLayout, AnEmptyMapStaysAsItIs) {
    CNetMap map;
    // With no device to place, the layout returns zero and must not mark the map as changed.
    EXPECT_EQ(AutoLayoutMap(map), 0);
    EXPECT_FALSE(map.IsModified());
}

// A title box in the page's head stays put and the devices go below it; a
// box further down the page changes nothing of the layout.
TEST(AutoLayout, KeepsDevicesBelowATitleBoxInThePagesHead) {
    // Adds A, B and C on one spot with a link from A to B only. A negative boxTop means no box and
    // returns null; otherwise the box is returned so that the caller can check that it did not
    // move.
    const auto build = [](CNetMap& map, int boxTop) -> const canvas::CCompBase* {
        for (const char* name : {"A", "B", "C"}) {
            auto dev = std::make_unique<canvas::CCompDevice>();
            dev->SetName(name);
            dev->SetRect(QRect(5, 5, 40, 40));
            map.AddComponent(std::move(dev));
        }
        auto l = std::make_unique<canvas::CCompLink>();
        l->SetEnd(0, "A", "");
        l->SetEnd(1, "B", "");
        map.AddComponent(std::move(l));
        if (boxTop < 0)
            return nullptr;
        auto box = std::make_unique<canvas::CCompRichText>();
        box->SetRect(QRect(100, boxTop, 500, 100));
        return map.AddComponent(std::move(box));
    };
    // The layout without a box is the reference for the map with the low box.
    CNetMap plain;
    build(plain, -1);
    ASSERT_EQ(AutoLayoutMap(plain), 3);

    CNetMap low;
    const canvas::CCompBase* lowBox = build(low, 2000);
    EXPECT_EQ(AutoLayoutMap(low), 3);
    // Compares devices only, which is why the box has its own check next.
    EXPECT_EQ(Places(low), Places(plain));
    EXPECT_EQ(lowBox->GetRect(), QRect(100, 2000, 500, 100));

    CNetMap titled;
    // The box covers y 50 to 149, so every device must start at 150 or lower on the page.
    const canvas::CCompBase* title = build(titled, 50);
    EXPECT_EQ(AutoLayoutMap(titled), 3);
    EXPECT_EQ(title->GetRect(), QRect(100, 50, 500, 100));
    for (const auto* d : Devices(titled))
        EXPECT_GT(d->GetRect().top(), title->GetRect().bottom()) << d->GetName();
    ExpectReadable(titled);
}
