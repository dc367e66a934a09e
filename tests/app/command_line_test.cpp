// The command line: --help and --version answer without a window, no arguments or --limit N and
// a file runs the program, anything else is a usage error. The README's controls table is the
// help's.
#include "app/command_line.h"
#include "app/controls.h"
#include "app/video_arguments.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one call gave, flattened for comparison. An empty status means the program is to run; a
// number is the exit status to end with at once.
struct TAnswer {
    std::optional<int> status;
    std::string out, err;
    std::size_t limit = 0;
    std::string file; // to open; empty for none
};

// Stands both as the first line of the help and as the last line of each usage error, so a change
// of its wording shows up in both kinds of test.
constexpr const char* UsageLine = "Usage: vorrix [--limit N] [FILE] | --help | --version";

// The arguments come without the program's name. The directory has a default so that only the test
// of the help's image folders has to name one.
TAnswer Answer(std::vector<const char*> arguments,
               const std::filesystem::path& dataDirectory = "/usr/share/vorrix") {
    std::ostringstream out, err;
    const TCommandLineAnswer answer = AnswerCommandLine(arguments, out, err, dataDirectory);
    // No file and a file with an empty name both come out as "", so the tests here cannot tell
    // those two apart.
    return {answer.ExitStatus, out.str(), err.str(), answer.Options.RagDollLimit,
            answer.Options.File ? answer.Options.File->string() : ""};
}

// Without a newline find gives npos and substr returns the whole text, so empty output compares
// equal to "".
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

} // namespace

// The rows fix which argument gets the blame: in "--limit 5 6 7" the 6 is taken as the file and
// the 7 is one too many, while "extra --help" blames --help because it does not stand alone.
TEST(CommandLine, EachArgumentGetsItsAnswerAndExitStatus) {
    const struct {
        std::vector<const char*> arguments;
        std::optional<int> status;
        std::string outFirstLine, errFirstLine;
    } cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--help"}, 0, UsageLine, ""},
        {{"--version"}, 0, "vorrix " VORRIX_VERSION, ""},
        {{"--frobnicate"}, 2, "", "vorrix: unexpected argument \"--frobnicate\""},
        {{"-h"}, 2, "", "vorrix: unexpected argument \"-h\""},
        {{""}, 2, "", "vorrix: unexpected argument \"\""},
        {{"--help", "extra"}, 2, "", "vorrix: unexpected argument \"extra\""},
        {{"--version", "--help"}, 2, "", "vorrix: unexpected argument \"--help\""},
        {{"extra", "--help"}, 2, "", "vorrix: unexpected argument \"--help\""},
        {{"a.vorrix", "b.vorrix"}, 2, "", "vorrix: unexpected argument \"b.vorrix\""},
        {{"--limit", "5", "--help"}, 2, "", "vorrix: unexpected argument \"--help\""},
        {{"--help", "--limit", "5"}, 2, "", "vorrix: unexpected argument \"--limit\""},
        {{"--limit", "5", "--limit", "6"}, 2, "", "vorrix: unexpected argument \"--limit\""},
        {{"--limit", "5", "6", "7"}, 2, "", "vorrix: unexpected argument \"7\""},
        {{"--limit=5"}, 2, "", "vorrix: unexpected argument \"--limit=5\""},
    };
    for (const auto& c : cases) {
        const TAnswer answer = Answer(c.arguments);
        // front() on an empty vector is undefined, hence the placeholder. Rows that begin with the
        // same argument share a label.
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(answer.status, c.status) << label;
        EXPECT_EQ(FirstLine(answer.out), c.outFirstLine) << label;
        EXPECT_EQ(FirstLine(answer.err), c.errFirstLine) << label;
        if (c.status == 2) { // the usage hint follows the error, and nothing else is said
            EXPECT_EQ(answer.err, c.errFirstLine + "\n" + UsageLine + "\n");
        }
    }
}

TEST(CommandLine, AFileNamedRunsTheProgramToOpenIt) {
    // The option may stand before or after the file, and a name with a space stays one argument.
    for (const auto& arguments :
         std::vector<std::vector<const char*>>{{"a file.vorrix"},
                                               {"--limit", "5", "a file.vorrix"},
                                               {"a file.vorrix", "--limit", "5"}}) {
        const TAnswer answer = Answer(arguments);
        EXPECT_EQ(answer.status, std::nullopt);
        EXPECT_EQ(answer.file, "a file.vorrix");
        // Joined, the two streams are empty only if both are.
        EXPECT_EQ(answer.out + answer.err, "");
    }
    EXPECT_EQ(Answer({"--limit", "5"}).file, "");
}

TEST(CommandLine, LimitTakesAWholeNumberFrom1To1000AndRunsWithIt) {
    const struct {
        const char* value;
        // Zero is free to serve as the marker because it lies outside the accepted 1 to 1000.
        std::size_t limit; // 0: a usage error
    } cases[] = {
        {"1", 1},
        {"100", 100},
        {"300", 300},
        {"1000", 1000},
        {"0100", 100},
        {"0", 0},
        {"1001", 0},
        {"abc", 0},
        {"-5", 0},
        {"+5", 0},
        {"1e3", 0},
        {"", 0},
        {" 5", 0},
        {"5 ", 0},
        {"2.5", 0},
        {"0x10", 0},
        {"18446744073709551617", 0},
    };
    // Two rows catch careless parsing: "0100" is decimal 100, not octal 64, and
    // 18446744073709551617 is 2^64 + 1, which would wrap to a valid 1 in 64 bits.
    for (const auto& c : cases) {
        const TAnswer answer = Answer({"--limit", c.value});
        SCOPED_TRACE(std::string("--limit \"") + c.value + "\"");
        if (c.limit != 0) {
            EXPECT_EQ(answer.status, std::nullopt);
            EXPECT_EQ(answer.limit, c.limit);
            EXPECT_EQ(answer.out + answer.err, "");
        } else {
            EXPECT_EQ(answer.status, 2);
            EXPECT_EQ(answer.out, "");
            EXPECT_EQ(answer.err, std::string("vorrix: --limit needs a whole number from 1 to "
                                              "1000, not \"") +
                                      c.value + "\"\n" + UsageLine + "\n");
        }
    }
    // Without a value, and without the option.
    const TAnswer bare = Answer({"--limit"});
    // With no value to quote, the message ends after the range and leaves out the 'not "..."'
    // part.
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.err, std::string("vorrix: --limit needs a whole number from 1 to 1000\n") +
                            UsageLine + "\n");
    EXPECT_EQ(Answer({}).limit, 100u);
}

TEST(CommandLine, HelpListsEveryControlWhereImagesAreReadAndHowVideosAreMade) {
    const TAnswer installed = Answer({"--help"});
    for (const TControl& control : Controls) {
        // The two spaces before and the one after keep a short input from matching inside a longer
        // word.
        const auto at = installed.out.find("  " + std::string(control.Input) + " ");
        // Has to stop the test here: substr throws when it starts at npos.
        ASSERT_NE(at, std::string::npos) << control.Input;
        const auto lineEnd = installed.out.find('\n', at);
        // Cutting at the line's end makes the action stand beside its own input, not just
        // somewhere in the help.
        EXPECT_NE(installed.out.substr(at, lineEnd - at).find(control.Action), std::string::npos)
            << control.Input;
    }
    EXPECT_NE(installed.out.find("data/textures/ below the working directory,\nor else from "
                                 "/usr/share/vorrix/textures/."),
              std::string::npos)
        << installed.out;

    EXPECT_NE(installed.out.find("  --limit N  let Enter drop figures until there are N (1 to "
                                 "1000; 100 if not given)\n"),
              std::string::npos)
        << installed.out;
    EXPECT_NE(installed.out.find("\n  " + std::string(VideoUsage) + "\n"), std::string::npos)
        << installed.out;

    // With an empty data directory the sentence ends after the working directory and offers no
    // second place.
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
        // Any second-level heading opens or closes the section; a "### " line does not, its third
        // character being no space. The header row is skipped by its text, and a "|---" separator
        // fails the "| " test.
        if (line.starts_with("## "))
            inSection = line == "## Controls";
        else if (inSection && line.starts_with("| ") && !line.starts_with("| input "))
            rows.push_back(line);
    }
    std::vector<std::string> expected;
    // Built with single spaces around each cell, so padding the README's columns would break the
    // match.
    for (const TControl& control : Controls)
        expected.push_back("| " + std::string(control.Input) + " | " + std::string(control.Action) +
                           " |");
    // Compares order and number as well as text, so a missing, extra or moved row fails.
    EXPECT_EQ(rows, expected);
}
