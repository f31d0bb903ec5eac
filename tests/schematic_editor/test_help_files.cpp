// Wiremill's help files: both exist, the manual holds the topic the component-information dialog
// opens, and every link inside them reaches a help file that is installed and an anchor that exists.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string HelpFolder() {
    return std::string(TEST_SOURCE_DIR) + "/help/";
}

bool ReadHelp(const std::string& name, std::string* text) {
    std::ifstream in(HelpFolder() + name, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

std::set<std::string> Anchors(const std::string& text) {
    std::set<std::string> names;
    const std::regex anchor(R"re(<a name="([^"]+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

}  // namespace

TEST(WiremillHelpFiles, ManualAndGuideHoldTheirTopicsAndEveryLinkResolves) {
    for (const char* file : {"Wiremill.hlp", "WiremillPrimer.hlp"}) {
        SCOPED_TRACE(file);
        std::string text;
        ASSERT_TRUE(ReadHelp(file, &text));
        EXPECT_NE(text.find("<title>"), std::string::npos);
        EXPECT_EQ(text.find("Tracemill Users Manual"), std::string::npos);  // not a copy of the layout manual
        const std::regex link(R"re(<a href="([^"#]*)(#([^"]*))?")re");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1];
            const std::string topic = (*it)[3];
            SCOPED_TRACE(target + "#" + topic);
            std::string linked = text;
            if (!target.empty()) {
                ASSERT_TRUE(ReadHelp(target, &linked));
            }
            if (!topic.empty()) {
                EXPECT_EQ(Anchors(linked).count(topic), 1u);
            }
        }
    }
    std::string manual;
    ASSERT_TRUE(ReadHelp("Wiremill.hlp", &manual));
    EXPECT_EQ(Anchors(manual).count("MakingCustomSchematicComponents"), 1u);
    EXPECT_EQ(Anchors(manual).count("contents"), 1u);
}
