// Every help file and topic either program opens: the calls that start the help viewer (menus,
// welcome notes, dialogs) and the topics the message boxes send the user to are found in the sources,
// and each file must lie beside its program in the build tree with each topic as an anchor in it.
// Every link inside the help files reaches a file and an anchor that exist, and every picture they
// show lies beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kTracemillFolder = std::string(TRACEMILL_PROGRAM_DIR) + "/";
const std::string kWiremillFolder = std::string(WIREMILL_PROGRAM_DIR) + "/";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> Anchors(const std::string& html) {
    std::set<std::string> names;
    const std::regex anchor(R"re(<a name="([^"]+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), anchor); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// Where a help file or topic is opened from, and which program's folder it must be in.
struct HelpUse {
    std::string File;
    std::string Topic;  // "" opens the file at its start
    std::string Folder;
    std::string Source;
};

// The program a source belongs to: the schematic editor's code is Wiremill's, the rest Tracemill's.
std::string FolderOf(const fs::path& source) {
    return source.string().find("/schematic_") != std::string::npos ? kWiremillFolder : kTracemillFolder;
}

// A source file's text with adjacent string literals joined, as the compiler joins them.
std::string JoinedLiterals(const std::string& code) {
    return std::regex_replace(code, std::regex(R"re("\s+")re"), "");
}

std::map<std::string, std::string> HelpFileConstants() {
    std::map<std::string, std::string> names;
    const std::string header = ReadText(std::string(TEST_SOURCE_DIR) + "/shell_common/help.h");
    const std::regex constant(R"re((kHelp\w+) = "([^"]+)")re");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), constant); it != std::sregex_iterator(); ++it)
        names[(*it)[1]] = (*it)[2];
    return names;
}

std::vector<HelpUse> HelpUsesInSources() {
    const std::map<std::string, std::string> constants = HelpFileConstants();
    const std::regex call(R"re(ShowHelpFile\(\s*(\w+|"[^"]*")\s*,\s*"([^"]*)"\s*\))re");
    const std::regex messageTopic(R"re(help topic:(?:\s|\\n)*\\"((?:[^\\]|\\n)+)\\")re");
    std::vector<HelpUse> uses;
    for (const char* folder : {"shell_common", "layout_shell", "schematic_editor", "components", "ordering",
                               "netlist_export", "drawing_window", "layout_document", "schematic_document",
                               "help_viewer"}) {
        for (const auto& entry : fs::recursive_directory_iterator(std::string(TEST_SOURCE_DIR) + "/" + folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string code = JoinedLiterals(ReadText(entry.path().string()));
            const std::string source = entry.path().filename().string();
            for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it) {
                std::string file = (*it)[1];
                if (file.front() == '"') {
                    file = file.substr(1, file.size() - 2);
                } else {
                    EXPECT_EQ(constants.count(file), 1u) << source << " names " << file;
                    file = constants.count(file) != 0 ? constants.at(file) : file;
                }
                uses.push_back({file, (*it)[2], FolderOf(entry.path()), source});
            }
            // Message boxes name a topic of the program's manual for the user to look up.
            for (auto it = std::sregex_iterator(code.begin(), code.end(), messageTopic); it != std::sregex_iterator();
                 ++it) {
                std::string topic = std::regex_replace((*it)[1].str(), std::regex(R"re((\\n|\s)+)re"), " ");
                const std::string folder = FolderOf(entry.path());
                uses.push_back({folder == kWiremillFolder ? "Wiremill.hlp" : "Tracemill.hlp", topic, folder, source});
            }
        }
    }
    return uses;
}

TEST(HelpTopics, EveryFileAndTopicTheProgramsOpenLiesBesideTheProgram) {
    const std::vector<HelpUse> uses = HelpUsesInSources();
    // The scan finds what it must: the menus, the component information dialogs, the filled-plane note
    // and the ordering messages.
    std::set<std::pair<std::string, std::string>> found;
    for (const HelpUse& use : uses) found.insert({use.File, use.Topic});
    for (const auto& expected : std::vector<std::pair<std::string, std::string>>{
             {"Tracemill.hlp", ""},
             {"TracemillPrimer.hlp", ""},
             {"Layoutadvice.hlp", ""},
             {"Fabguide.hlp", ""},
             {"Fabrules.hlp", ""},
             {"Wiremill.hlp", ""},
             {"WiremillPrimer.hlp", ""},
             {"Tracemill.hlp", "MakingCustomComponents"},
             {"Tracemill.hlp", "FilledPlanes"},
             {"Wiremill.hlp", "MakingCustomSchematicComponents"},
             {"Tracemill.hlp", "Updating The Pricing File"},
             {"Tracemill.hlp", "Tips if you have trouble submitting your order"},
             {"Tracemill.hlp", "How to get the most recent version of Tracemill"},
         }) {
        EXPECT_EQ(found.count(expected), 1u) << expected.first << " # " << expected.second;
    }
    for (const HelpUse& use : uses) {
        SCOPED_TRACE(use.Source + ": " + use.File + " # " + use.Topic);
        const std::string path = use.Folder + use.File;
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        if (!use.Topic.empty()) {
            EXPECT_EQ(Anchors(ReadText(path)).count(use.Topic), 1u);
        }
    }
}

TEST(HelpTopics, EveryLinkResolvesAndNoRetiredCommandIsNamed) {
    for (const std::string& folder : {kTracemillFolder, kWiremillFolder}) {
        int32_t files = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".hlp") continue;
            ++files;
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(folder + name);
            const std::string html = ReadText(entry.path().string());
            EXPECT_NE(html.find("<title>"), std::string::npos);
            // The spacing check is hidden and disabled; menu captions show one ampersand.
            EXPECT_EQ(html.find("Check Layout Spacing"), std::string::npos);
            EXPECT_EQ(html.find("&&"), std::string::npos);
            const std::regex link(R"re(<a href="([^"#]*)(#([^"]*))?")re");
            for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
                const std::string target = (*it)[1];
                const std::string topic = (*it)[3];
                SCOPED_TRACE(target + "#" + topic);
                const std::string linked = target.empty() ? html : ReadText(folder + target);
                ASSERT_FALSE(linked.empty());
                if (!topic.empty()) {
                    EXPECT_EQ(Anchors(linked).count(topic), 1u);
                }
            }
        }
        EXPECT_GE(files, 7);
        // The pictures the help shows lie beside it.
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".hlp") continue;
            const std::string html = ReadText(entry.path().string());
            const std::regex image(R"re(<img src="([^"]+)")re");
            for (auto it = std::sregex_iterator(html.begin(), html.end(), image); it != std::sregex_iterator(); ++it)
                EXPECT_TRUE(fs::is_regular_file(folder + (*it)[1].str())) << entry.path() << ": " << (*it)[1];
        }
    }
}

}  // namespace
