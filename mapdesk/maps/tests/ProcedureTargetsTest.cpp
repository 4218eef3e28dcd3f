// The run targets a map hands to the procedure studio: which selected shapes
// become device values, the link value, and the map value of a saved package.
#include "MapViewFixture.h"

#include "maps/ProcedureTargets.h"

#include "canvas/CDrawObject.h"
#include "centres/RunParamTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes over the raw values: each is deleted once its name is read, so the vector passed in holds
// dangling pointers afterwards and must not be used again. A value of another type yields a
// placeholder name, so the comparison fails with readable text instead of dereferencing null.
std::vector<std::string> Names(const std::vector<QVPESRunParamTypeDataBase*>& values) {
    std::vector<std::string> names;
    for (QVPESRunParamTypeDataBase* v : values) {
        auto* device = dynamic_cast<QVPESRunParamTypeDataDevice*>(v);
        names.push_back(device ? device->GetDeviceName() : "<not a device>");
        delete v;
    }
    return names;
}

// With an empty id SetDevNmgrID is never called, which leaves the name as the only identity the
// test gives the device.
std::unique_ptr<canvas::CCompDevice> Device(std::uint16_t type, const std::string& name,
                                            const std::string& id = {}) {
    auto d = std::make_unique<canvas::CCompDevice>(type);
    d->SetName(name);
    if (!id.empty())
        d->SetDevNmgrID(id);
    return d;
}

} // namespace

// The expected list follows selection order: core-1 by its name, fw-1 by its id rather than "Edge
// firewall", then access-1. The link, the WAN cloud and the switch port drop out.
TEST(ProcedureTargetsTest, OnlyWorkspaceDevicesOfTheSelectionBecomeDeviceValuesEachOnce) {
    auto router = Device(canvas::kTypeRouter, "core-1");
    auto renamed = Device(canvas::kTypeFirewall, "Edge firewall", "fw-1");
    auto cloud = Device(canvas::kTypeWanCloud, "wan");
    auto port = std::make_unique<canvas::CCompSwitchPort>();
    port->SetName("sw-1 Gi0/1");
    // A separate object with the same name as the first router, so the repeat has to be recognised
    // by device name; comparing pointers would let core-1 through twice.
    auto again = Device(canvas::kTypeRouter, "core-1");
    auto sw = std::make_unique<canvas::CCompSwitch>();
    sw->SetName("access-1");
    canvas::CCompLink link;
    link.SetEnd(0, "core-1", "Gi0/0");

    const std::list<canvas::CCompBase*> selection{router.get(), &link,       renamed.get(), cloud.get(),
                                                  port.get(),   again.get(), sw.get()};
    EXPECT_EQ(Names(maps::DeviceTargets(selection)),
              (std::vector<std::string>{"core-1", "fw-1", "access-1"}));
    EXPECT_TRUE(maps::DeviceTargets({}).empty());
    EXPECT_TRUE(maps::DeviceTargets({cloud.get(), &link}).empty());
}

TEST(ProcedureTargetsTest, LinkValueCarriesBothEndsOfTheFirstSelectedLink) {
    auto router = Device(canvas::kTypeRouter, "core-1");
    canvas::CCompLink link;
    link.SetEnd(0, "core-1", "Gi0/0");
    link.SetEnd(1, "dist-2", "Gi0/1");
    // The router stands ahead of the link, so the link has to be found by type and not by
    // position. The unique_ptr frees the returned value.
    std::unique_ptr<QVPESRunParamTypeDataBase> value(maps::LinkTarget({router.get(), &link}));
    auto* v = dynamic_cast<QVPESRunParamTypeDataLink*>(value.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetLeftDevice(), "core-1");
    EXPECT_EQ(v->GetLeftInterface(), "Gi0/0");
    EXPECT_EQ(v->GetRightDevice(), "dist-2");
    EXPECT_EQ(v->GetRightInterface(), "Gi0/1");
    EXPECT_EQ(maps::LinkTarget({router.get()}), nullptr);
}

class ProcedureMapTargetTest : public maptest::MapViewTest {};

TEST_F(ProcedureMapTargetTest, MapValueNamesThePackageAndCurrentPageAndNeedsASavedPackage) {
    const auto pkg = SamplePackage("Sample Network");
    maptest::MapWindow& w = Open(pkg);
    ASSERT_TRUE(w.opened);
    std::unique_ptr<QVPESRunParamTypeDataBase> value(maps::MapTarget(*w.doc));
    auto* map = dynamic_cast<QVPESRunParamTypeDataMap*>(value.get());
    ASSERT_NE(map, nullptr);
    // Compared as paths, so a mere difference in repeated separators does not fail the test.
    EXPECT_EQ(std::filesystem::path(map->GetNetMapCore().GetMapFile()), pkg);
    ASSERT_NE(w.Map(), nullptr);
    const std::string page = map->GetNetMapCore().GetCurrPage();
    // rfind with position 0 can match only at the very start, so a result of 0 means the page
    // value begins with the map's name.
    EXPECT_EQ(page.rfind(w.Map()->GetName(), 0), 0u) << page;
    EXPECT_GT(page.size(), w.Map()->GetName().size()) << "the page name carries its extension";

    CTopologyDoc unsaved;
    EXPECT_EQ(maps::MapTarget(unsaved), nullptr);
}
