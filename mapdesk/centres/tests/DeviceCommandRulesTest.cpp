// The command -> device-action table and the commands decided by the kind of
// device.
#include "centres/DeviceCommandRules.h"

#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"

#include <gtest/gtest.h>

TEST(DeviceCommandRules, CommandsMapToTheirActions) {
    struct Case {
        unsigned command;
        int action;
    } cases[] = {{33881, 11}, {33051, 11}, {33878, 8},  {394, 17},   {6535, 28},
                 {1666, 55},  {34424, 52}, {33000, -1}, {33957, -1}, {33048, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetDeviceActionForCommand(c.command), c.action) << c.command;
    }
}

TEST(DeviceCommandRules, ValidityFollowsTheRegistryOrTheKindOfDevice) {
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    int action = 0;
    for (int type : {int(DeviceType::router), int(DeviceType::end_system), int(DeviceType::lan_segment), 0}) {
        // Always valid, with no action.
        EXPECT_TRUE(IsCommandValidForDeviceType(type, 33957, action)) << type;
        EXPECT_EQ(action, -1);
        // In neither table: never valid.
        EXPECT_FALSE(IsCommandValidForDeviceType(type, 33000, action)) << type;
        EXPECT_EQ(action, -1);
        // Real-device and topology-device commands follow the device kind.
        EXPECT_EQ(IsCommandValidForDeviceType(type, 33048, action), DeviceType::IsRealDevice(type)) << type;
        EXPECT_EQ(IsCommandValidForDeviceType(type, 34769, action), DeviceType::IsTopoDevice(type)) << type;
        // Table commands ask the registry for the action.
        EXPECT_EQ(IsCommandValidForDeviceType(type, 33881, action), factory->IsValidAction(type, 11)) << type;
        EXPECT_EQ(action, 11);
    }
    EXPECT_NE(DeviceType::IsRealDevice(DeviceType::router),
              DeviceType::IsRealDevice(DeviceType::lan_segment));
}
