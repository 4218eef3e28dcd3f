// The driver callback on a copy of the sample workspace: a driver's new value
// reaches the vendor-model rows that use it, the main window hears of it, and
// a row that names the driver keeps the driver in use.
#include "centres/DriverbaseCallBack.h"

#include "benchbase/Baseline.h"
#include "corelib/QVLastError.h"
#include "dataport/KOMPlus.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CWinApp.h"
#include "testsupport/GuiTest.h"
#include "topostore/Topostore.h"

namespace {

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Quorvane Ke Mapdesk") {}
};

// The main window, counting the notices that the device types changed.
class MainWindow : public CMDIFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == DriverbaseCallBack::kMsgDeviceTypesChanged)
            ++notices;
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
    int notices = 0;
};

class DriverCallbackTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        const std::string sample = testsupport::CopySample("workspace", HomeFolder() + "/samples");
        ASSERT_FALSE(sample.empty());
        ASSERT_TRUE(QVRootImpl::Instance()->OpenBaselineFolder(sample))
            << QVLastError::Instance()->GetLastErrorText();
        app = std::make_unique<TestApp>();
        main = new MainWindow;
        ASSERT_TRUE(main->LoadFrame(0));
        app->m_pMainWnd = main;
        callback = DriverbaseCallBack::Create();
    }
    void TearDown() override {
        callback->Release();
        if (main)
            main->DestroyWindow();
        if (app)
            app->m_pMainWnd = nullptr;
        app.reset();
        QVRootImpl::Instance()->CloseCurrentBaseline();
        SetCurrentGlobalDevstock(nullptr);
        GuiTest::TearDown();
    }
    std::vector<KOMP_VendorModel> Rows() {
        std::vector<KOMP_VendorModel> rows;
        EXPECT_TRUE(KOMPlus::Instance()->GetVendorModelRows(rows));
        return rows;
    }

    std::unique_ptr<TestApp> app;
    MainWindow* main = nullptr;
    DriverbaseCallBack* callback = nullptr;
};

} // namespace

TEST_F(DriverCallbackTest, ADriversNewValueReachesTheRowsThatUseIt) {
    // The sample's own vendor-model definitions use no driver; the rows
    // below are the table's only ones.
    std::vector<SVendorModel> sample;
    ASSERT_TRUE(KOMPlus::Instance()->GetVendorModels(sample));
    for (const SVendorModel& rec : sample)
        ASSERT_TRUE(KOMPlus::Instance()->DeleteVendorModel(rec));
    std::vector<KOMP_VendorModel> rows = {{0, "Acme", "R100", "drv-1", "old"},
                                          {0, "Acme", "R200", "drv-2", "other"},
                                          {0, "Beta", "S1", "drv-1", "old"}};
    ASSERT_TRUE(KOMPlus::Instance()->SetVendorModelRows(rows));
    EXPECT_TRUE(callback->IsDriverInUse("drv-2")) << "a vendor-model row keeps its driver in use";
    EXPECT_FALSE(callback->IsDriverInUse("drv-9"));

    EXPECT_TRUE(callback->SetVendorModelDriver("drv-1", "new"));
    testsupport::PumpEvents();
    std::vector<std::string> drivers;
    for (const KOMP_VendorModel& row : Rows())
        drivers.push_back(row.model + "=" + row.driver);
    EXPECT_EQ(drivers, (std::vector<std::string>{"R100=new", "R200=other", "S1=new"}));
    EXPECT_EQ(main->notices, 1);

    // A driver that no row uses writes nothing and posts nothing.
    const std::vector<KOMP_VendorModel> before = Rows();
    EXPECT_TRUE(callback->SetVendorModelDriver("nobody-uses-this", "x"));
    testsupport::PumpEvents();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(main->notices, 1);
}
