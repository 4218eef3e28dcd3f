// The module registry: factories registered by the program, modules loaded on
// first use and let go by Destroy, and centres nobody implements.
#include "TestCenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace {
// The module name is empty, so InstanceFor never reaches its dlopen branch and only a factory
// registered by the program can supply an implementation.
class ProgramCenter : public CModhubBase {
    MODHUB_CENTRE(ProgramCenter, "ProgramCenter", "")
public:
    virtual int Answer() { return 0; }
};

class ProgramCenterImpl : public ProgramCenter {
public:
    static ProgramCenterImpl* GetInstance() {
        // A function-local static gives each factory call the same address, which the pointer
        // comparisons in the first test rely on.
        static ProgramCenterImpl instance;
        return &instance;
    }
    int Answer() override { return 7; }
};

class MissingCenter : public CModhubBase {
    MODHUB_CENTRE(MissingCenter, "MissingCenter", "modhub_no_such_module")
public:
    virtual int Answer() { return -1; }
};

// Builds the path the way InstanceFor does, folder plus "lib", name and ".so", so the dlopen
// probes below ask about the same file.
std::string ModuleFile() {
    return (std::filesystem::path(CModhubBase::GetModuleFolder()) / "libmodhub_testmodule.so").string();
}
} // namespace

TEST(Modhub, SetInstanceMakesInstanceReturnTheFactorysObject) {
    ProgramCenter* placeholder = ProgramCenter::Instance();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->Answer(), 0) << "nobody registered yet: the do-nothing centre answers";
    placeholder->SetInstance(&ProgramCenterImpl::GetInstance);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ProgramCenter::Instance(), ProgramCenterImpl::GetInstance());
        EXPECT_EQ(ProgramCenter::Instance()->Answer(), 7);
    }
    EXPECT_EQ(ProgramCenter::Instance()->GetDllKey(), "ProgramCenter");
    // DestroyFor returns true before it erases any record, because this factory was registered
    // while no module was loading and its loadedBy is empty.
    EXPECT_TRUE(ProgramCenter::Destroy());
    // The program's own centre stays registered; there is no module to let go.
    EXPECT_EQ(ProgramCenter::Instance()->Answer(), 7);
}

TEST(Modhub, FirstInstanceLoadsTheModuleAndDestroyFreesIt) {
    ASSERT_TRUE(std::filesystem::exists(ModuleFile())) << ModuleFile();
    EXPECT_FALSE(CModhubBase::IsModuleLoaded("modhub_testmodule"));
    // RTLD_NOLOAD loads nothing: it yields a handle only for a library already in the process, so
    // null shows that the module is not resident yet.
    EXPECT_EQ(dlopen(ModuleFile().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    TestCenter* centre = TestCenter::Instance();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->Answer(), 42);
    EXPECT_TRUE(CModhubBase::IsModuleLoaded("modhub_testmodule"));
    EXPECT_EQ(TestCenter::Instance(), centre) << "the same object for the whole run";
    EXPECT_EQ(centre->GetDefDllName(), "modhub_testmodule");

    int destroyed = 0;
    // The module's object writes to this int from its destructor, so the int has to outlive the
    // Destroy call; centre dangles after that call.
    centre->WatchDestruction(&destroyed);
    EXPECT_TRUE(TestCenter::Destroy());
    EXPECT_EQ(destroyed, 1) << "the module's object is gone";
    EXPECT_FALSE(CModhubBase::IsModuleLoaded("modhub_testmodule"));
    EXPECT_EQ(dlopen(ModuleFile().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module is unloaded";
    // The first Destroy erased the centre's record along with its module, so the key is no longer
    // found.
    EXPECT_FALSE(TestCenter::Destroy()) << "nothing left to destroy";

    // Used again, it is loaded again, with a fresh object.
    EXPECT_EQ(TestCenter::Instance()->Answer(), 42);
    // The count raised by the earlier Destroy went away with the old object; the new one starts
    // from zero.
    EXPECT_EQ(TestCenter::Instance()->OnDestroyCalls(), 0);
    EXPECT_TRUE(TestCenter::Destroy());
}

TEST(Modhub, MissingModuleLeavesTheDoNothingCentre) {
    MissingCenter* centre = MissingCenter::Instance();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->Answer(), -1);
    // The failed dlopen registered nothing, and the module name is now remembered as failed, so
    // later calls do not try the load again.
    EXPECT_FALSE(CModhubBase::HasFactory("MissingCenter"));
    EXPECT_FALSE(MissingCenter::Destroy());
}

TEST(Modhub, ModuleFolderCanBeMoved) {
    setenv("MAPDESK_MODULE_DIR", "/nowhere", 1);
    EXPECT_EQ(CModhubBase::GetModuleFolder(), "/nowhere");
    // GetModuleFolder reads the environment on each call, so leaving the variable set would send
    // later loads in this process to /nowhere.
    unsetenv("MAPDESK_MODULE_DIR");
    EXPECT_NE(CModhubBase::GetModuleFolder(), "/nowhere");
}
