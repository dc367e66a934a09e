// The command line: --help and --version answer without a window, anything else is a usage
// error, no arguments runs the program. The README's controls table is the help's.
#include "app/command_line.h"
#include "app/controls.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TAnswer {
    // No value means that the arguments settled nothing, as with an empty list; that differs from
    // status 0.
    std::optional<int> status;
    std::string out, err;
};

TAnswer Answer(std::vector<const char*> arguments,
               const std::filesystem::path& dataDirectory = "/usr/share/vorrix") {
    std::ostringstream out, err;
    const auto status = AnswerCommandLine(arguments, out, err, dataDirectory);
    return {status, out.str(), err.str()};
}

std::string FirstLine(const std::string& text) {
    // Without a newline, find gives npos and substr keeps the whole text, so empty output gives an
    // empty first line.
    return text.substr(0, text.find('\n'));
}

} // namespace

// The two options are accepted only alone: with a second argument the error names that one, even
// if it is itself an option, while an unknown first argument is named before any later one.
TEST(CommandLine, EachArgumentGetsItsAnswerAndExitStatus) {
    const struct {
        std::vector<const char*> arguments;
        std::optional<int> status;
        std::string outFirstLine, errFirstLine;
    } cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--help"}, 0, "Usage: vorrix [--help | --version]", ""},
        {{"--version"}, 0, "vorrix " VORRIX_VERSION, ""},
        {{"--frobnicate"}, 2, "", "vorrix: unexpected argument \"--frobnicate\""},
        {{"-h"}, 2, "", "vorrix: unexpected argument \"-h\""},
        {{""}, 2, "", "vorrix: unexpected argument \"\""},
        {{"--help", "extra"}, 2, "", "vorrix: unexpected argument \"extra\""},
        {{"--version", "--help"}, 2, "", "vorrix: unexpected argument \"--help\""},
        {{"extra", "--help"}, 2, "", "vorrix: unexpected argument \"extra\""},
    };
    for (const auto& c : cases) {
        const TAnswer answer = Answer(c.arguments);
        // front() on an empty vector is undefined, so the case without arguments gets a label of
        // its own.
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(answer.status, c.status) << label;
        EXPECT_EQ(FirstLine(answer.out), c.outFirstLine) << label;
        EXPECT_EQ(FirstLine(answer.err), c.errFirstLine) << label;
        if (c.status == 2) { // the usage hint follows the error, and nothing else is said
            EXPECT_EQ(answer.err, c.errFirstLine + "\nUsage: vorrix [--help | --version]\n");
        }
    }
}

TEST(CommandLine, HelpListsEveryControlAndWhereImagesAreRead) {
    const TAnswer installed = Answer({"--help"});
    for (const TControl& control : Controls) {
        // The spaces around the input keep it from matching as part of a longer word; the
        // assertion below stops the test before substr could throw on npos.
        const auto at = installed.out.find("  " + std::string(control.Input) + " ");
        ASSERT_NE(at, std::string::npos) << control.Input;
        const auto lineEnd = installed.out.find('\n', at);
        // Only the control's own line is searched, so the same action text under another control
        // cannot satisfy the check.
        EXPECT_NE(installed.out.substr(at, lineEnd - at).find(control.Action), std::string::npos)
            << control.Input;
    }
    // The default data directory passed by Answer must come back with textures/ appended, as the
    // second place to look.
    EXPECT_NE(installed.out.find("data/textures/ below the working directory,\nor else from "
                                 "/usr/share/vorrix/textures/."),
              std::string::npos)
        << installed.out;

    // With an empty data directory the sentence must end after the working directory, naming no
    // fallback.
    const TAnswer uninstalled = Answer({"--help"}, {});
    EXPECT_NE(uninstalled.out.find("data/textures/ below the working directory.\n"),
              std::string::npos)
        << uninstalled.out;
}

TEST(CommandLine, ReadmeControlsTableMatchesTheControls) {
    std::ifstream readme(VORRIX_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme) << "README.md";
    std::vector<std::string> rows;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        // Each second-level heading sets the flag anew, so the next one closes the section. Within
        // it, the header row is skipped by its "| input " start, and a separator row starting "|-"
        // lacks the space needed to count.
        if (line.starts_with("## "))
            inSection = line == "## Controls";
        else if (inSection && line.starts_with("| ") && !line.starts_with("| input "))
            rows.push_back(line);
    }
    std::vector<std::string> expected;
    for (const TControl& control : Controls)
        expected.push_back("| " + std::string(control.Input) + " | " + std::string(control.Action) +
                           " |");
    // Comparing whole vectors makes a missing, extra or reordered row fail, as well as a changed
    // text or spacing.
    EXPECT_EQ(rows, expected);
}
