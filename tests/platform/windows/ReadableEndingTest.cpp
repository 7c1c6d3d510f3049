#include <gtest/gtest.h>

#include "platform/windows/ReadableEnding.h"

namespace v5 {
namespace {

struct EndingCase {
  const char* name;
  ConsoleWindowFacts facts;
  bool closes;
};

class ReadableEndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ReadableEndingTest, WaitsOnlyWhereTheWindowClosesWithTheProgram) {
  EXPECT_EQ(WindowClosesWithProgram(GetParam().facts), GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(
    Consoles, ReadableEndingTest,
    ::testing::Values(
        // A double-click: a console window made for the program.
        EndingCase{"DoubleClicked", {1, true, true}, true},
        // Wine's console window names no window for its console.
        EndingCase{"WindowUnnamed", {1, false, false}, true},
        // Started from cmd or PowerShell, which share the console and keep it open.
        EndingCase{"FromAShell", {2, true, true}, false},
        // A terminal's pseudo console: the terminal keeps the text.
        EndingCase{"PseudoConsole", {1, true, false}, false},
        // No console at all.
        EndingCase{"NoConsole", {0, false, false}, false}),
    [](const ::testing::TestParamInfo<EndingCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace v5
