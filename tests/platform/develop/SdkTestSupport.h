// A temporary folder in which the SDK's tools run, and where nothing may be
// written to "/boot".
#ifndef VORN_TESTS_SDK_TEST_SUPPORT_H
#define VORN_TESTS_SDK_TEST_SUPPORT_H

#include <File.h>
#include <Resources.h>

#include "project/Process.h"
#include "tests/platform/storage/StorageTestSupport.h"

#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

class SdkTest : public TempFolderTest {
protected:
	void SetUp() override
	{
		TempFolderTest::SetUp();
		// The outer build's make must not reach the inner one.
		for (const char* name :
		     {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "LD_LIBRARY_PATH", "BUILDHOME"})
			unsetenv(name);
		// Programs built against a sanitized libbe keep checking for leaks
		// but say nothing when there are none.
		const char* leaks = getenv("LSAN_OPTIONS");
		if (leaks != nullptr && strstr(leaks, "print_suppressions") == nullptr) {
			std::string quiet = std::string(leaks) + ":print_suppressions=0";
			setenv("LSAN_OPTIONS", quiet.c_str(), 1);
		}
		fBootExisted = Exists("/boot");
	}

	void TearDown() override
	{
		EXPECT_EQ(Exists("/boot"), fBootExisted) << "something was written to /boot";
		TempFolderTest::TearDown();
	}

	static std::string Sdk() { return std::string(VORN_BINARY_DIR) + "/sdk"; }

	struct Result {
		int status;
		std::string output;
	};

	// Runs argv in a folder of the test's (output and errors together).
	Result Run(std::vector<std::string> argv, const std::string& folder)
	{
		Result result;
		std::string where = Path(folder);
		ProcessOptions options;
		options.directory = where.c_str();
		result.status = RunProcess(argv, options, &result.output);
		return result;
	}

	Result Tool(const std::string& name, std::vector<std::string> args,
	            const std::string& folder = "")
	{
		args.insert(args.begin(), Sdk() + "/bin/" + name);
		return Run(args, folder);
	}

	// A resource of a file, or "<none>".
	std::string Resource(const std::string& file, type_code type, int32 id,
	                     std::string* name = nullptr)
	{
		BFile f(Path(file).c_str(), B_READ_ONLY);
		BResources resources(&f);
		size_t size = 0;
		const void* data = resources.LoadResource(type, id, &size);
		const char* found = nullptr;
		if (name != nullptr && resources.GetResourceInfo(type, id, &found, &size))
			*name = found;
		return data != nullptr ? std::string(static_cast<const char*>(data), size) : "<none>";
	}

	bool fBootExisted = false;
};

#endif
