// The bundled sample procedures stay readable by the engine: the catalog
// lists them, the scripts declare their inputs, and the group's committed
// script is exactly what the engine generates from its chart.
#include "TestEnv.h"

#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESSingle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

TEST(Samples, LibraryReadsTheBundledProcedures) {
    const char* source = std::getenv("MAPDESK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    tctest::ResetEngine();
    const std::string root = std::string(source) + "/samples/procedures";
    ASSERT_NE(tctest::Anchors()->SetAnchor(QVPESAnchor(3, root, "workspace", "Workspace", false)), nullptr);

    QVPESCatalog samples(QVPESCatalogName("\\Samples"));
    const auto locations = samples.GetPESLocations();
    std::vector<std::string> names;
    for (const auto& location : locations) {
        names.push_back(location.GetName().GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ConfigNote", "DeviceSummary", "InterfaceAudit", "Notify",
                                               "SummaryAndAudit"}));

    for (const auto& location : locations) {
        std::unique_ptr<QVPESBase> doc(QVPESBaseFactory::LoadFromLocation(location));
        ASSERT_NE(doc, nullptr) << location.GetFilePath();
        EXPECT_FALSE(doc->GetDesc().empty()) << location.GetFilePath();
        if (location.GetType() == enumQVPESTypeProcedure) {
            ASSERT_FALSE(doc->GetInputs().empty()) << location.GetFilePath();
            EXPECT_FALSE(doc->GetInputs()[0].GetDesc().empty()) << location.GetFilePath();
            continue;
        }
        auto* group = dynamic_cast<QVPESComponent*>(doc.get());
        ASSERT_NE(group, nullptr);
        // The inputs of a group live in its script; give them back as the studio does.
        QVPESSingle script;
        QVPESLocation scriptLocation = location;
        scriptLocation.SetType(enumQVPESTypeProcedure);
        ASSERT_TRUE(script.Load(scriptLocation));
        group->SetInputs(script.GetInputs());
        std::string text;
        ASSERT_TRUE(group->BuildScriptText(text));
        EXPECT_EQ(text, tctest::ReadFile(scriptLocation.GetFilePath()));
    }
}
