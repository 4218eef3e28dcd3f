// The vendor-and-model table's road fixture: the real start-up with the
// right to change device data, a router type of the sample, the table
// opened from the ribbon and the definition dialog filled.
#pragma once

#include "MapRoad.h"

#include "devicedata/CFindVendorModelDlg.h"
#include "devicedata/CVendorModelDlg.h"
#include "devicedata/CVendorModelView.h"
#include "devicedata/DeviceDataRights.h"
#include "devicedata/VendorModelIcons.h"
#include "devicedata/VendorModelIds.h"
#include "devicedata/VendorModelRules.h"
#include "tablekit/DeviceDataService.h"

#include "corelib/QVEnvironment.h"

#include "benchbase/Baseline.h"
#include "canvas/CSymbolManager.h"
#include "canvas/MapRenderer.h"
#include "corelib/DeviceType.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFileDialog.h"
#include "outside/modhub/GuiCenter.h"
#include "shell/FrameCommandIds.h"

#include <log4cpp/Category.hh>
#include <log4cpp/OstreamAppender.hh>

#include <QImage>
#include <QProgressDialog>

#include <atomic>
#include <thread>

namespace vmroad {

using namespace maproad;
namespace vm = devicedata::vendormodel;

// Sets just four fields. The rest keep the defaults of SVendorModel, so rows seeded this way show
// "Yes" in the auto update column.
inline SVendorModel Definition(const std::string& oid, int type, const std::string& vendor,
                               const std::string& model) {
    SVendorModel rec;
    rec.oid = oid;
    rec.deviceType = type;
    rec.vendor = vendor;
    rec.model = model;
    return rec;
}

// Reads the store anew at each call. A failed read is recorded without ending the test, because a
// function that returns a value cannot use ASSERT_TRUE.
inline std::vector<SVendorModel> Stored() {
    std::vector<SVendorModel> all;
    EXPECT_TRUE(KOMPlus::Instance()->GetVendorModels(all));
    return all;
}

// Compares the OID as exact text and returns the first match, or nullptr. The result points into
// the vector passed in and is valid only as long as that vector.
inline const SVendorModel* StoredOid(const std::vector<SVendorModel>& all, const std::string& oid) {
    for (const SVendorModel& r : all)
        if (r.oid == oid)
            return &r;
    return nullptr;
}

class VendorModelTableRoadTest : public MapRoadTest {
protected:
    // A device type the type tree and the dialog offer, and its name.
    int type = 0;
    std::string typeName;
    // Read once, during SetUp, so a derived fixture has to set it before calling this class's
    // SetUp.
    bool keepSample = false;

    void SetUp() override {
        MapRoadTest::SetUp();
        // Grants whatever right is asked for. A test that needs a refusal installs its own answer
        // later.
        devicedata::SetDeviceDataRightsForTest([](int) { return true; });
        // A router's sub type, as the sample's devices carry it.
        const TopoDevice d = AnyDeviceWithVendor();
        type = d.subType;
        typeName = DeviceType::Int2Str(type);
        // The sample workspace comes with its own definitions; a road that
        // counts rows starts from an empty table, deleted through the store.
        if (keepSample)
            return;
        // Stored() hands back a copy, so deleting from the store does not disturb the loop.
        for (const SVendorModel& rec : Stored())
            ASSERT_TRUE(KOMPlus::Instance()->DeleteVendorModel(rec));
        ASSERT_TRUE(Stored().empty());
    }
    void TearDown() override {
        // Runs even when SetUp stopped at a failed assertion, so the granted right is taken back
        // then too.
        devicedata::SetDeviceDataRightsForTest({});
        MapRoadTest::TearDown();
    }

    static TopoDevice AnyDeviceWithVendor() {
        for (const TopoDevice& d : CBaseline::Instance()->GetGNI()->GetDevices())
            if (!d.vendor.empty() && !d.model.empty() && DeviceType::IsRealDevice(d.subType))
                return d;
        // Records the failure and goes on with an empty device, since a non-void function cannot
        // abort the test here.
        ADD_FAILURE() << "the sample has a device with vendor and model";
        return {};
    }

    // The table opened from the ribbon, with "All" selected.
    vm::CVendorModelView* OpenTable() {
        QAction* button = RibbonAction(shell::ID_VENDOR_MODEL_TABLE);
        if (!button) {
            ADD_FAILURE() << "the ribbon shows the vendor model table";
            return nullptr;
        }
        button->trigger();
        testsupport::PumpEvents(10);
        auto* view = dynamic_cast<vm::CVendorModelView*>(GuiCenter::Instance()->GetVendorModelView(false));
        if (!view)
            return nullptr;
        // The root is the "All" node; selecting it lists definitions of every type.
        view->GetTree().SelectItem(view->GetTree().GetRootItem());
        testsupport::PumpEvents(10);
        return view;
    }

    // Gives cells in row order. An empty table gives an empty vector, so check before indexing.
    static std::vector<std::string> Column(vm::CVendorModelView& view, int column) {
        std::vector<std::string> cells;
        for (int r = 0; r < view.GetList().GetItemCount(); ++r)
            cells.push_back(view.GetList().GetItemText(r, column).GetString());
        return cells;
    }

    // Leaves just the matching rows selected and clears the others, so edit or delete acts on the
    // intended row. An unknown OID leaves nothing selected.
    static void SelectRowWith(vm::CVendorModelView& view, const std::string& oid) {
        CListCtrl& list = view.GetList();
        for (int r = 0; r < list.GetItemCount(); ++r)
            list.SetItemState(r, list.GetItemText(r, 1) == CString(oid.c_str()) ? LVIS_SELECTED : 0,
                              LVIS_SELECTED);
    }

    // The definition dialog filled with these texts and confirmed.
    void AnswerDefinition(const std::string& oid, const std::string& vendor, const std::string& model,
                          bool* endedOnOk = nullptr, int* autoUpdateAtOpen = nullptr) {
        // The handler runs later, when a command opens the dialog, so it copies the texts. The two
        // result pointers must still be valid by then.
        answers->AnswerDialog("CVendorModelDlg", [=, this](win32::ModalContext& d) {
            // Read before any text is entered, because typing a model clears this box.
            if (autoUpdateAtOpen)
                *autoUpdateAtOpen = d.Check(vm::IDC_VMD_AUTO_UPDATE);
            // An empty OID keeps what the dialog opened with, as an edit needs.
            if (!oid.empty())
                d.SetItemText(vm::IDC_VMD_OID, oid);
            d.SetItemText(vm::IDC_VMD_DEVICE_TYPE, typeName);
            d.SetItemText(vm::IDC_VMD_VENDOR, vendor);
            d.SetItemText(vm::IDC_VMD_MODEL, model);
            d.Press(IDOK);
            // Taken before the cancel below, which also ends the dialog. With a duplicate OID, OK
            // leaves it open, so this stores false.
            if (endedOnOk)
                *endedOnOk = d.Ended();
            // A refused OK would otherwise leave the modal dialog open and the calling command
            // waiting.
            if (!d.Ended())
                d.Press(IDCANCEL);
        });
    }
};

class VendorModelSampleRoadTest : public VendorModelTableRoadTest {
protected:
    void SetUp() override {
        // Must come first: the base SetUp would otherwise delete the sample's definitions.
        keepSample = true;
        VendorModelTableRoadTest::SetUp();
    }
};

} // namespace vmroad
