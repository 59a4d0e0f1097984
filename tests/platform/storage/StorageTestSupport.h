// A fresh temporary folder per test, removed afterwards.
#ifndef VORN_TESTS_STORAGE_TEST_SUPPORT_H
#define VORN_TESTS_STORAGE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class TempFolderTest : public ::testing::Test {
protected:
	// Fails the test before its body runs if the folder can't be made; fRoot then stays empty.
	void SetUp() override
	{
		const char* tmp = getenv("TMPDIR");
		// A relative or unset TMPDIR is ignored in favour of /tmp, so the folder doesn't depend on
		// the working directory.
		std::string pattern =
		    std::string(tmp != NULL && tmp[0] == '/' ? tmp : "/tmp") + "/vorn-storage-XXXXXX";
		char buffer[4096];
		snprintf(buffer, sizeof(buffer), "%s", pattern.c_str());
		ASSERT_NE(mkdtemp(buffer), nullptr);
		char resolved[4096];
		// Links in the temporary path are resolved here, because tests compare Path() with the
		// resolved paths the kit returns.
		ASSERT_NE(realpath(buffer, resolved), nullptr);
		fRoot = resolved;
	}

	void TearDown() override
	{
		// FTW_DEPTH visits a folder's contents before the folder, so remove finds it empty.
		// FTW_PHYS keeps the walk from following links out of the test folder.
		if (!fRoot.empty())
			nftw(fRoot.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
	}

	std::string Path(const std::string& relative) const { return fRoot + "/" + relative; }

	void MakeFile(const std::string& relative, const std::string& content = "")
	{
		FILE* file = fopen(Path(relative).c_str(), "wb");
		ASSERT_NE(file, nullptr) << relative;
		fwrite(content.data(), 1, content.size(), file);
		fclose(file);
	}

	void MakeFolder(const std::string& relative)
	{
		ASSERT_EQ(mkdir(Path(relative).c_str(), 0755), 0) << relative;
	}

	std::string ReadFile(const std::string& path) const
	{
		std::string content;
		FILE* file = fopen(path.c_str(), "rb");
		// A marker instead of an empty string, so a missing file and an empty one compare
		// differently.
		if (file == NULL)
			return "<missing>";
		char buffer[4096];
		size_t got;
		while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
			content.append(buffer, got);
		fclose(file);
		return content;
	}

	bool Exists(const std::string& path) const
	{
		struct stat st;
		// lstat doesn't follow links, so a dangling link still exists.
		return lstat(path.c_str(), &st) == 0;
	}

	std::string fRoot;

private:
	static int RemoveOne(const char* path, const struct stat*, int, struct FTW*)
	{
		remove(path);
		return 0;
	}
};

#endif
