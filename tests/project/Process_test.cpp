/*
 * Runs real shell commands through RunProcess and checks the returned status and the collected
 * output. One test sends names through ShellQuote and back out of a shell; the others cover the
 * options for the folder, the error stream and the process group.
 */
#include "project/Process.h"
#include "project/ShellQuote.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Every quoted name reaches the shell as exactly one argument, unchanged.
TEST(ShellQuote, HostileNamesReachTheShellAsOneArgument)
{
	const char* names[] = {"plain",     "a'b;rm -rf x", "-n",   "$(touch pwned)", "with space",
	                       "new\nline", "''",           "`id`", "back\\slash",    ""};
	char folder[] = "/tmp/vorn-quoteXXXXXX";
	ASSERT_NE(mkdtemp(folder), nullptr);
	for (const char* name : names) {
		// The shell's printf repeats its format for further arguments, so a name split in two
		// would show: "with space" has to print "with space|", not "with|space|".
		BString line("printf '%s|' ");
		line << ShellQuote(name);
		std::string output;
		ProcessOptions options;
		options.directory = folder;
		EXPECT_EQ(RunProcess({"/bin/sh", "-c", line.String()}, options, &output), 0);
		EXPECT_EQ(output, std::string(name) + "|") << name;
	}
	EXPECT_FALSE(std::filesystem::exists(std::string(folder) + "/pwned"));
	std::filesystem::remove_all(folder);
}

TEST(Process, StatusOutputFolderAndStandardInput)
{
	std::string output;
	EXPECT_EQ(RunProcess({"sh", "-c", "echo out; echo err >&2; exit 3"}, {}, &output), 3);
	EXPECT_EQ(output, "out\nerr\n");

	output.clear();
	ProcessOptions apart;
	apart.joinErrors = false;
	EXPECT_EQ(RunProcess({"sh", "-c", "echo out; echo err >&2"}, apart, &output), 0);
	EXPECT_EQ(output, "out\n");

	// Standard input is /dev/null: cat ends at once instead of waiting.
	output.clear();
	EXPECT_EQ(RunProcess({"cat"}, {}, &output), 0);
	EXPECT_EQ(output, "");

	output.clear();
	ProcessOptions inTmp;
	inTmp.directory = "/";
	EXPECT_EQ(RunProcess({"pwd"}, inTmp, &output), 0);
	EXPECT_EQ(output, "/\n");

	// Death by a signal is reported as 128 plus its number, here 137. A program that can't be
	// started and an empty argument list both give -1.
	EXPECT_EQ(RunProcess({"sh", "-c", "kill -9 $$"}), 128 + 9);
	EXPECT_EQ(RunProcess({"/nonexistent/program"}), -1);
	EXPECT_EQ(RunProcess({}), -1);
}

TEST(Process, OwnGroupLeadsItsGroup)
{
	std::string output;
	ProcessOptions grouped;
	grouped.ownGroup = true;
	EXPECT_EQ(RunProcess({"sh", "-c", "ps -o pgid= -p $$; echo $$"}, grouped, &output), 0);
	std::istringstream lines(output);
	// The start values differ, so the comparison also fails when the command prints nothing.
	long group = 0, pid = -1;
	lines >> group >> pid;
	EXPECT_EQ(group, pid);
	EXPECT_NE(group, (long)getpgrp());
}

} // namespace
