// The workspace's saved route propagations: kept in the folder across a
// reopen, names told apart case aside, an unreadable file kept aside.
#include "benchbase/PropagationStore.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Checks PropagationStore by saving with one store and comparing what another reads from the same
// folder. Folder is named by the process id alone, so two of them alive in one process would share
// a path; each test holds just one. Its destructor passes an error code because an exception
// leaving a destructor would end the program.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("propagations-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The values cover the edges of the file format: a zero and a negative number, an empty next hop
// name, and a state other than 0.
SavedPropagation Sample(const std::string& name) {
    SavedPropagation p;
    p.name = name;
    p.destination = "10.2.10.0/24";
    p.folders = {"Current", "Live"};
    p.deviceNumbers = {{"R1", 2}, {"R3", 0}, {"R5", -1}};
    p.hops = {{"R1", "R2", "10.0.0.2", 0}, {"R5", "", "10.50.0.1", 3}};
    return p;
}

} // namespace

TEST(PropagationStore, ASavedPropagationIsThereAfterAReopenAndItsNameIsTaken) {
    Folder folder;
    std::string error;
    {
        PropagationStore store(folder.path);
        EXPECT_TRUE(store.GetAll().empty());
        ASSERT_TRUE(store.Add(Sample("To branch"), error)) << error;
    }
    PropagationStore reopened(folder.path);
    ASSERT_EQ(reopened.GetAll().size(), 1u) << reopened.LoadError();
    EXPECT_EQ(reopened.GetAll().front(), Sample("To branch"));
    ASSERT_NE(reopened.GetByName("TO BRANCH", true), nullptr);
    EXPECT_EQ(reopened.GetByName("TO BRANCH", false), nullptr);
    EXPECT_FALSE(reopened.Add(Sample("to Branch"), error));
    EXPECT_NE(error.find("already has"), std::string::npos) << error;
    EXPECT_FALSE(reopened.Add(Sample(""), error));
    // A fresh store reads the file once more to show that the two refused additions wrote nothing.
    EXPECT_EQ(PropagationStore(folder.path).GetAll().size(), 1u);
}

TEST(PropagationStore, AnUnreadableFileIsKeptAsideAndNothingIsLoaded) {
    Folder folder;
    // The XML is well formed, but ToInt refuses "two", so the whole load fails.
    std::ofstream(folder.path / PropagationStore::kFileName)
        << "<Propagations><Propagation name=\"x\"><Device "
           "name=\"R1\" number=\"two\"/></Propagation>"
           "</Propagations>";
    PropagationStore store(folder.path);
    EXPECT_TRUE(store.GetAll().empty());
    // These words come from the message for a bad device number, which tells this failure from a
    // file that is no propagation list.
    EXPECT_NE(store.LoadError().find("valid number"), std::string::npos) << store.LoadError();
    EXPECT_TRUE(fs::exists(folder.path / (std::string(PropagationStore::kFileName) + ".unreadable")));
}
