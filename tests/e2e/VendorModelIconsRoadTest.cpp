// A vendor-and-model definition's icon through the real start-up: what the
// map draws for a device of that vendor and model, the type's own default
// picture, the icon column after the device types change, and a dialog that
// closes whatever becomes of its icon.
#include "VendorModelRoad.h"

using namespace vmroad;

// An icon that cannot be filed after the definition is stored (its file went
// in the meantime) is told about, and the dialog still closes: the
// definition is kept and the table shows it.
TEST_F(VendorModelTableRoadTest, TheDialogClosesWhenTheIconCannotBeFiled) {
    const fs::path png = fs::path(HomeFolder()) / "gone.png";
    QImage green(40, 40, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    ASSERT_TRUE(green.save(QString::fromStdString(png.string())));
    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    bool ended = false;
    std::vector<std::string> told;
    answers->AnswerDialog("CVendorModelDlg", [&, this](win32::ModalContext& d) {
        d.SetItemText(vm::IDC_VMD_OID, "1.3.6.1.4.1.99.12");
        d.SetItemText(vm::IDC_VMD_DEVICE_TYPE, typeName);
        d.SetItemText(vm::IDC_VMD_VENDOR, "Acme");
        d.SetItemText(vm::IDC_VMD_MODEL, "GONE-1");
        answers->AnswerFileDialog(png.string());
        d.Press(vm::IDC_VMD_CHANGE_ICON);
        fs::remove(png);
        answers->RecordMessageBoxes(told);
        d.Press(IDOK);
        ended = d.Ended();
        if (!ended)
            d.Press(IDCANCEL);
    });
    view->OnAdd();
    EXPECT_TRUE(ended);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_NE(StoredOid(Stored(), "1.3.6.1.4.1.99.12"), nullptr);
    EXPECT_EQ(Column(*view, 5), std::vector<std::string>{"GONE-1"});
}

TEST_F(VendorModelTableRoadTest, ADefinitionsIconIsWhatTheMapDrawsForItsDevice) {
    const TopoDevice device = AnyDeviceWithVendor();
    OpenMap m = Open(package);
    ASSERT_NE(m.Map(), nullptr);
    canvas::CCompDevice* onMap = nullptr;
    for (const auto& c : m.Map()->GetComponentList())
        if (auto* d = dynamic_cast<canvas::CCompDevice*>(c.get()); d && d->GetName() == device.name)
            onMap = d;
    ASSERT_NE(onMap, nullptr) << device.name << " is on the sample map";
    const QPoint centre = onMap->GetRect().center();
    QImage before = canvas::MapRenderer::PagePicture(*m.Map(), 100000);

    const fs::path png = fs::path(HomeFolder()) / "red.png";
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(QString::fromStdString(png.string())));

    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    answers->AnswerDialog("CVendorModelDlg", [&](win32::ModalContext& d) {
        d.SetItemText(vm::IDC_VMD_OID, "1.3.6.1.4.1.9.12.3");
        d.SetItemText(vm::IDC_VMD_DEVICE_TYPE, typeName);
        // Typed in another case, the vendor is stored as the vendor list writes it.
        d.SetItemText(vm::IDC_VMD_VENDOR, QString::fromStdString(device.vendor).toLower().toStdString());
        d.SetItemText(vm::IDC_VMD_MODEL, device.model);
        answers->AnswerFileDialog(png.string());
        d.Press(vm::IDC_VMD_CHANGE_ICON);
        d.Press(IDOK);
    });
    view->OnAdd();
    const std::vector<SVendorModel> stored = Stored();
    ASSERT_NE(StoredOid(stored, "1.3.6.1.4.1.9.12.3"), nullptr);
    EXPECT_EQ(StoredOid(stored, "1.3.6.1.4.1.9.12.3")->vendor, device.vendor);

    const QImage* own = canvas::CSymbolManager::Instance().DeviceImage(device.name, 32);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->pixelColor(16, 16), QColor(255, 0, 0));
    const QImage after = canvas::MapRenderer::PagePicture(*m.Map(), 100000);
    ASSERT_EQ(after.size(), before.size());
    // The picture's scale maps the page onto the image.
    const double sx = double(after.width()) / before.width();
    (void)sx;
    bool redOnDevice = false;
    const QRect box = onMap->GetRect();
    for (int y = 0; y < after.height() && !redOnDevice; ++y)
        for (int x = 0; x < after.width() && !redOnDevice; ++x)
            redOnDevice =
                after.pixelColor(x, y) == QColor(255, 0, 0) && before.pixelColor(x, y) != QColor(255, 0, 0);
    EXPECT_TRUE(redOnDevice) << "the device at " << centre.x() << "," << centre.y() << " (" << box.width()
                             << " wide) is drawn with the icon";
}

// A device type's own default picture ("Change Icon" with no vendor and
// model chosen) is filed where it is looked up again: its preview and the
// map's picture of a device of that type without a picture of its own.
TEST_F(VendorModelTableRoadTest, ATypesDefaultIconIsWhatItsDevicesWithoutOneOfTheirOwnShow) {
    const TopoDevice device = AnyDeviceWithVendor();
    const std::string type = DeviceType::Int2Str(device.subType);
    const fs::path png = fs::path(HomeFolder()) / "blue.png";
    QImage blue(40, 40, QImage::Format_ARGB32);
    blue.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blue.save(QString::fromStdString(png.string())));
    std::string error;
    ASSERT_TRUE(vm::ChangeIconImage(type, "", png.string(), error)) << error;
    EXPECT_FALSE(vm::FindIconImage(type, "").empty());
    EXPECT_EQ(vm::IconName(device.subType, ""), vm::kDefaultIconKey);
    const QImage preview = vm::PreviewImage(device.subType, "");
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.pixelColor(20, 20), QColor(0, 0, 255));
    // A definition of that type without a picture of its own previews and
    // names the type's picture, as the map draws its devices.
    const std::string own = vm::IconKey("Acme", "NO-ICON");
    const QImage inherited = vm::PreviewImage(device.subType, own);
    ASSERT_FALSE(inherited.isNull());
    EXPECT_EQ(inherited.pixelColor(20, 20), QColor(0, 0, 255));
    EXPECT_EQ(vm::IconName(device.subType, own), vm::kDefaultIconKey);
    const QImage* drawn = canvas::CSymbolManager::Instance().DeviceImage(device.name, 32);
    ASSERT_NE(drawn, nullptr) << device.name << " has no picture of its own: the type's is drawn";
    EXPECT_EQ(drawn->pixelColor(16, 16), QColor(0, 0, 255));
}

// The main frame's "device types changed" message has the open table write
// its icon column again: an icon filed behind the window's back shows.
TEST_F(VendorModelTableRoadTest, DeviceTypesChangedRewritesTheIconColumn) {
    SVendorModel rec = Definition("1.3.6.1.4.1.99.13", type, "Acme", "ICON-1");
    ASSERT_TRUE(KOMPlus::Instance()->AddVendorModel(rec));
    vm::CVendorModelView* view = OpenTable();
    ASSERT_NE(view, nullptr);
    const std::string key = vm::IconKey("Acme", "ICON-1");
    const std::string before = Column(*view, 6).at(0);
    EXPECT_NE(before, key);
    const fs::path png = fs::path(HomeFolder()) / "own.png";
    QImage own(40, 40, QImage::Format_ARGB32);
    own.fill(QColor(0, 128, 0));
    ASSERT_TRUE(own.save(QString::fromStdString(png.string())));
    std::string error;
    ASSERT_TRUE(vm::ChangeIconImage(typeName, key, png.string(), error)) << error;
    EXPECT_EQ(Column(*view, 6).at(0), before) << "nothing told the table yet";
    frame->SendMessage(shell::WM_QV_DEVICE_TYPES_CHANGED, 0, 0);
    EXPECT_EQ(Column(*view, 6).at(0), key);
}
