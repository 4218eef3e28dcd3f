// Shared pieces of the studio tests: a workspace folder made current for the
// test, procedures written into the local anchor, and workspace devices.
#pragma once

#include "testsupport/GuiTest.h"

#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParamTypeData.h"

#include <filesystem>
#include <string>

namespace studiotest {

// A GUI test with its own current workspace folder.
class StudioTest : public testsupport::GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path Workspace() const { return std::filesystem::path(HomeFolder()) / "ws"; }
};

// Writes a procedure into the local anchor under catalog "Checks".
QVPESLocation WriteProcedure(const std::string& name, const std::string& script);
void WriteFile(const std::filesystem::path& path, const std::string& text);
std::string ReadFile(const std::filesystem::path& path);

// A device value of the workspace, as the map hands it to a run.
class TestDevice : public QVPESRunParamTypeDataBase {
public:
    explicit TestDevice(std::string name = "") : m_name(std::move(name)) {}
    int GetType() const override { return 9103; }
    const char* GetTypeName() override { return "TestDevice"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new TestDevice; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeDevice; }
    bool GetPyObj(PyObject*& obj) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override { return m_name; }
    bool SaveXML(CMarkup& xml) override;
    bool LoadXML(CMarkup& xml) override;

private:
    std::string m_name;
};

// Puts three devices with one interface each into the workspace model.
void UseThreeDevices();

} // namespace studiotest
