// Shared by the e2e tests: the session's server, screenshots kept as test
// artefacts in the build folder under e2e-artifacts/, and waiting.
#ifndef VORN_TESTS_E2E_ARTIFACTS_H
#define VORN_TESTS_E2E_ARTIFACTS_H

#include "tests/e2e/XvfbSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace e2e {

inline XvfbSession& Session()
{
	return SharedSession();
}

inline std::string ArtifactDir()
{
	std::string dir = std::string(VORN_BINARY_DIR) + "/e2e-artifacts";
	std::filesystem::create_directories(dir);
	return dir;
}

// Takes a screenshot and keeps a copy as an artefact.
inline Screenshot Shot(const std::string& name)
{
	Screenshot shot;
	EXPECT_TRUE(Session().TakeScreenshot(&shot, name));
	std::filesystem::copy_file(Session().Folder() + "/" + name, ArtifactDir() + "/" + name,
	                           std::filesystem::copy_options::overwrite_existing);
	return shot;
}

// Generous by default: it returns as soon as the condition holds, and CI machines are loaded.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 20000)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
	while (std::chrono::steady_clock::now() < deadline) {
		if (condition())
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	return condition();
}

inline void Pause()
{
	std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

} // namespace e2e

#endif
