// Randomized model test of a document: typing, deleting, caret moves and
// undo, against a plain string and the history of its states.
#include "tests/core/DocHarness.h"

#include "core/ntree.h"
#include "tests/core/TreeCheck.h"

#include <optional>
#include <random>
#include <sstream>

namespace {

using harness::Command;
using harness::Text;
using harness::TextCommand;

// Undo walks back through the states the document went through; an undo is
// itself a change that a later undo (after a new edit) walks back through.
struct History {
	std::vector<std::string> states{""};
	size_t current = 0;

	void Edited(const std::string& text)
	{
		states.push_back(text);
		current = states.size() - 1;
	}

	// The text after an undo, or false when there is nothing to undo.
	bool Undo(std::string& text)
	{
		if (current == 0)
			return false;
		current--;
		text = states[current];
		states.push_back(text);
		return true;
	}
};

// A seed, whether the document starts as a file read in (whose leaves point
// into the buffers it was read into) or empty, and whether its leaves are
// small (so that they split and merge often) or of the document's own size.
struct ModelRun {
	unsigned seed;
	bool loaded;
	bool small = true;
};

class DocModelTest : public harness::DocTest, public testing::WithParamInterface<ModelRun> {
protected:
	int Pick(int low, int high)
	{
		return high <= low ? low : std::uniform_int_distribution<int>(low, high)(fRandom);
	}

	void Handle(Buff* buff, BMessage message) { buff->MessageReceived2(&message); }

	std::mt19937 fRandom{GetParam().seed};
	std::optional<treecheck::SmallLeaves> fSmallLeaves;
};

TEST_P(DocModelTest, DocumentFollowsTheModel)
{
	if (GetParam().small)
		fSmallLeaves.emplace();
	Buff* buff = NewBuff();
	History history;
	std::string text;
	harness::TempDir dir;
	int steps = 1500;
	if (GetParam().loaded) {
		// Longer than one piece of reading.
		while (text.size() < 540000)
			text += "line " + std::to_string(text.size()) + (text.size() % 7 ? "\n" : "\r\n");
		std::string path = dir.File("loaded.txt");
		FILE* file = fopen(path.c_str(), "wb");
		ASSERT_NE(file, nullptr);
		fwrite(text.data(), 1, text.size(), file);
		fclose(file);
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
		ASSERT_TRUE(buff->GetFromEnt(&ref));
		history.states[0] = text;
		steps = 250;
	}
	std::vector<std::string> log;
	for (int step = 0; step < steps; step++) {
		long caret = buff->Pos(DEFAULT_CURSOR);
		long end = buff->Size() - 1;
		int choice = Pick(0, 99);
		std::string what;
		int32 beeps = Beeps();
		bool beepExpected = false;
		if (choice < 40) {
			static const char kAlphabet[] = "abcxyz \n";
			std::string typed;
			for (int i = Pick(1, 3); i > 0; i--)
				typed += kAlphabet[Pick(0, sizeof(kAlphabet) - 2)];
			what = "type \"" + typed + "\" at " + std::to_string(caret);
			Handle(buff, TextCommand(TYPE_TEXT_MSG, typed.c_str()));
			text.insert(caret - 1, typed);
			history.Edited(text);
		} else if (choice < 55 && caret > 1) {
			what = "backspace at " + std::to_string(caret);
			Handle(buff, Command(BACKSPACE_MSG));
			text.erase(caret - 2, 1);
			history.Edited(text);
		} else if (choice < 65 && caret < end) {
			what = "delete at " + std::to_string(caret);
			Handle(buff, Command(DELETE_FORWARD_MSG));
			text.erase(caret - 1, 1);
			history.Edited(text);
		} else if (choice < 80) {
			long place = Pick(0, end + 2);
			what = "caret to " + std::to_string(place);
			BMessage set = Command(SET_PLACE_MSG);
			set.AddInt32("Place", place);
			set.AddInt32("Code", 4);
			Handle(buff, set);
		} else {
			what = "undo";
			beepExpected = !history.Undo(text);
			Handle(buff, Command(UNDO_MSG));
		}
		log.push_back(what);
		if (log.size() > 10)
			log.erase(log.begin());

		std::ostringstream faults;
		if (Text(buff) != text)
			faults << "text \"" << Text(buff) << "\", expected \"" << text << "\"\n";
		if ((Beeps() > beeps) != beepExpected)
			faults << "beep " << (beepExpected ? "missing" : "unexpected") << "\n";
		if ((buff->modified != 0) != (history.current != 0))
			faults << "modified state " << (buff->modified != 0) << "\n";
		long pos = buff->Pos(DEFAULT_CURSOR);
		if (pos < 1 || pos > buff->Size() - 1)
			faults << "caret at " << pos << "\n";
		treecheck::Report report = treecheck::Check(buff->root);
		if (!report.Ok())
			faults << report.Text();
		if (!faults.str().empty()) {
			std::ostringstream recent;
			for (const std::string& line : log)
				recent << "  " << line << "\n";
			FAIL() << "seed " << GetParam().seed << ", step " << step << ":\n"
			       << faults.str() << "last operations:\n"
			       << recent.str();
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Seeds, DocModelTest,
                         testing::Values(ModelRun{1, false}, ModelRun{5, false},
                                         ModelRun{23, false}, ModelRun{77, false},
                                         ModelRun{404, false}, ModelRun{2, true},
                                         ModelRun{31, true}, ModelRun{8, false, false},
                                         ModelRun{9, true, false}));

} // namespace
