// The storage umbrella header declares the file panel's types as the
// platform's does, and a program built with it links against the storage kit
// alone (this test program has no interface or tracker kit).
#include <StorageKit.h>

#include "StorageTestSupport.h"

#include <string>
#include <vector>

namespace {

class NameFilter : public BRefFilter {
public:
	bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType) override
	{
		seen.push_back(ref->name);
		return node != NULL && node->InitCheck() == B_OK && S_ISREG(st->st_mode) &&
		       std::string(ref->name).find(".cpp") != std::string::npos;
	}
	std::vector<std::string> seen;
};

class StorageKitTest : public TempFolderTest {};

TEST_F(StorageKitTest, PanelTypesComeWithTheStorageKitAndNeedNoOtherKit)
{
	MakeFile("main.cpp", "int main() {}\n");
	MakeFile("notes.txt", "text\n");
	NameFilter filter;
	BRefFilter* asPanelSees = &filter;
	std::vector<bool> kept;
	for (const char* name : {"main.cpp", "notes.txt"}) {
		BEntry entry(Path(name).c_str());
		entry_ref ref;
		ASSERT_EQ(entry.GetRef(&ref), B_OK);
		BNode node(&ref);
		struct stat st;
		ASSERT_EQ(node.GetStat(&st), B_OK);
		kept.push_back(asPanelSees->Filter(&ref, &node, &st, "text/plain"));
	}
	EXPECT_EQ(kept, (std::vector<bool>{true, false}));
	EXPECT_EQ(filter.seen, (std::vector<std::string>{"main.cpp", "notes.txt"}));
}

} // namespace
