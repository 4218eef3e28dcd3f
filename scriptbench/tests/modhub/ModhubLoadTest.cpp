// The road the program takes: it never links the studio; the first
// ScriptbenchCenter::Instance loads libscriptbench.so through Modhub.
#include "scriptbench/ScriptbenchCenter.h"

#include "modhub/CModhubBase.h"

#include <gtest/gtest.h>

TEST(ScriptbenchModule, FirstInstanceLoadsTheLibraryAndDestroyLetsTheCentreGo) {
    EXPECT_FALSE(CModhubBase::IsModuleLoaded("scriptbench"));
    ScriptbenchCenter* centre = ScriptbenchCenter::Instance();
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(CModhubBase::IsModuleLoaded("scriptbench"));
    EXPECT_TRUE(CModhubBase::HasFactory(ScriptbenchCenter::kModhubKey))
        << "the library's entry registered it";
    EXPECT_EQ(ScriptbenchCenter::Instance(), centre) << "one centre";
    EXPECT_FALSE(centre->IsRunning());
    EXPECT_TRUE(ScriptbenchCenter::Destroy());
    EXPECT_FALSE(CModhubBase::HasFactory(ScriptbenchCenter::kModhubKey));

    // Without the module the placeholder answers, and frees what it is handed.
    std::vector<QVPESRunParamTypeDataBase*> values{new QVPESRunParamTypeDataString};
    ScriptbenchCenter placeholder;
    placeholder.RunProcedures(values);
    EXPECT_EQ(values[0], nullptr);
}
