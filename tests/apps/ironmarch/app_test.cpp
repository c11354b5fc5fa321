// The program's command line: help, version, bad flags, headless runs, scripts.
#include <gtest/gtest.h>

#include "tests/apps/ironmarch/run_program.h"

namespace ironmarch::testing {
namespace {

// Each case gets its own empty data folder, so nothing one run saves can change the outcome of the
// next. A flag that cannot be accepted ends with exit code 2, an input script that cannot be used
// with 1.
TEST(AppTest, CommandLineOutcomes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* output;
    };
    // The twenty nines exceed what 64 bits can hold (at most 18446744073709551615), so that case
    // shows an overflowing number being refused with the range message, not wrapped or cut.
    // /dev/zero opens but never ends, so it has to be refused by its kind before it is read
    // through.
    const Case cases[] = {
        {{"--help"}, 0, "--headless"},
        {{"--version"}, 0, "ironmarch 0."},
        {{"--bogus"}, 2, "--bogus"},
        {{"--frames", "-3", "--headless"}, 2, "--frames"},
        {{"--frames", "99999999999999999999", "--headless"}, 2, "--frames: expected a whole number from 0 to"},
        {{"--seed", "-1", "--headless"}, 2, "--seed: expected a whole number from 0 to"},
        {{"--headless", "--input-script", "/dev/zero"}, 1, "/dev/zero: the input script must be a regular file"},
        {{"--window", "tall", "--headless"}, 2, "expected WxH"},
        {{"--headless", "--frames", "5"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        TempDir data;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data.path()});
        const ProgramResult r = runProgram(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
    }
}

TEST(AppTest, HelpListsEveryScriptCommandWithItsArguments) {
    TempDir data;
    const ProgramResult r = runProgram({"--help", "--data-dir", data.path()});
    EXPECT_EQ(r.exitCode, 0);
    // The two spaces in front and the one behind pin the whole usage: "dump FILE" is not satisfied
    // by a line for "dump-battle FILE", nor by a longer argument list run on without a gap.
    for (const char* usage :
         {"press X Y", "release", "hold KEY SECONDS", "dump FILE", "screenshot FILE", "press-world X Y Z",
          "drag-world X0 Y0 Z0 X1 Y1 Z1 SECONDS", "drag-cell FROM TO SECONDS", "drag-cell-destroy FROM SECONDS"})
        EXPECT_NE(r.output.find(std::string("  ") + usage + " "), std::string::npos) << usage << "\n" << r.output;
}

TEST(AppTest, ABadInputScriptIsReportedWithItsLine) {
    TempDir dir;
    // The first line is valid, so the reported 2 shows that lines are counted from 1 and that the
    // message names the faulty line, not the start of the script.
    dir.write("bad.script", "at 0.1 key B\nat 0.2 jump\n");
    const ProgramResult r =
        runProgram({"--headless", "--data-dir", dir.path(), "--input-script", dir.file("bad.script")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("bad.script:2: unknown command \"jump\""), std::string::npos) << r.output;
}

TEST(AppTest, AScriptedRunEndsAtItsQuitLine) {
    TempDir dir;
    // No --frames is given, so the script alone has to bring the run to its end.
    dir.write("quit.script", "at 0.5 quit\n");
    const ProgramResult r =
        runProgram({"--headless", "--data-dir", dir.path(), "--input-script", dir.file("quit.script")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(AppTest, AScriptedRunWithoutQuitEndsAfterItsLastLine) {
    TempDir dir;
    dir.write("noquit.script", "at 0.5 key B\n");
    const ProgramResult r =
        runProgram({"--headless", "--data-dir", dir.path(), "--input-script", dir.file("noquit.script")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("noquit.script: the script has no quit line"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace ironmarch::testing
