// Every file kept under fuzz/regressions/ for a reader of engineers' own
// files, fed to the same check its fuzz program makes: each input is read,
// refused or round-tripped cleanly.
#include "ConfigDiffCheck.h"
#include "DeviceSettingCheck.h"
#include "FlowChartCheck.h"
#include "FlowDrawingCheck.h"
#include "LogPropertyCheck.h"
#include "PathletsCheck.h"
#include "PropSetCheck.h"
#include "RegistryCheck.h"
#include "Regressions.h"
#include "StartPageCheck.h"
#include "TopologyCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Reader {
    const char* folder;
    std::function<std::string(const std::string&)> check;
};

const Reader kReaders[] = {
    {"propset", fuzzreaders::CheckPropSet},         {"registry", fuzzreaders::CheckRegistry},
    {"logproperty", fuzzreaders::CheckLogProperty}, {"flowchart", fuzzreaders::CheckFlowChart},
    {"flowdrawing", fuzzreaders::CheckFlowDrawing}, {"startpage", fuzzreaders::CheckStartPage},
    {"topology", fuzzreaders::CheckTopology},       {"configdiff", fuzzreaders::CheckConfigDiff},
    {"pathlets", fuzzreaders::CheckPathlets},       {"devicesetting", fuzzreaders::CheckDeviceSetting},
};

class ReaderRegressions : public ::testing::TestWithParam<Reader> {};

} // namespace

TEST_P(ReaderRegressions, EveryKeptInputPassesItsCheck) {
    const auto files = fuzzregress::RegressionFiles(GetParam().folder);
    ASSERT_FALSE(files.empty()) << "no inputs kept for " << GetParam().folder;
    for (const auto& input : files) {
        SCOPED_TRACE(input.filename().string());
        EXPECT_EQ(GetParam().check(fuzzregress::ReadAll(input)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderRegressions, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<Reader>& info) {
                             return std::string(info.param.folder);
                         });

// The log check never hands the log library a file that would write outside
// the scratch folder or reach the network.
TEST(LogPropertyCheck, TriesOnlyLocalFiles) {
    EXPECT_TRUE(fuzzreaders::LogPropertyStaysLocal(
        "log4cpp.appender.f=FileAppender\nlog4cpp.appender.f.fileName=${MAPDESK_LOG_DIR}gui.log\n"));
    for (const char* text : {"log4cpp.appender.f.fileName=/etc/x", "fileName=..x", "fileName=${HOME}x",
                             "log4cpp.appender.r=RemoteSyslogAppender", "fileName=~x"})
        EXPECT_FALSE(fuzzreaders::LogPropertyStaysLocal(text)) << text;
}

// A template whose tag is never closed after an element's id holds no such
// element; the reader once took the page's first bytes for its end.
TEST(StartPageTemplate, ATagNeverClosedAfterTheIdIsNoElement) {
    for (const char* html : {"</p><p id=\"a\"", "<p id=\"a\"", "<b></b></p><p id=\"a\" title=\"x\""}) {
        shell::StartPageDocument page;
        page.SetTemplate(html);
        EXPECT_FALSE(page.HasElement("a")) << html;
        page.SetElementText("a", "text");
        EXPECT_EQ(page.Render(), html);
    }
}
