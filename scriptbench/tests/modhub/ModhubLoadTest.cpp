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

    // Used again (a second session in the same process), the studio is back.
    ScriptbenchCenter* again = ScriptbenchCenter::Instance();
    EXPECT_TRUE(CModhubBase::HasFactory(ScriptbenchCenter::kModhubKey))
        << "the module registered itself again";
    EXPECT_FALSE(again->IsRunning());
    EXPECT_TRUE(ScriptbenchCenter::Destroy());

    // Without the module the placeholder answers, and frees what it is handed.
    std::vector<QVPESRunParamTypeDataBase*> values{new QVPESRunParamTypeDataString};
    ScriptbenchCenter placeholder;
    placeholder.RunProcedures(values);
    EXPECT_EQ(values[0], nullptr);
}
