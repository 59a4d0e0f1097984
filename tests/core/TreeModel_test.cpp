// Randomized model test of the storage tree: long sequences of inserts,
// removes and marker moves run on a tree and on a plain string side by side.
#include <gtest/gtest.h>

#include "tests/core/TreeCheck.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Marker {
	nplace* place;
	int pos;
	int kind; // kept here: the tree deletes fragile markers itself
};

class TreeModel {
public:
	explicit TreeModel(unsigned seed) : fRandom(seed), fRoot(treecheck::NewTree()), fText("\n\n") {}

	~TreeModel()
	{
		for (Marker& marker : fMarkers) {
			marker.place->Detach();
			delete marker.place;
		}
		FreeNodes(fRoot);
	}

	// One random operation; the document's own limits hold: at most 64 bytes
	// per insertion, and neither the first nor the last newline is removed.
	// The text grows for a while and then shrinks again, so that leaves are
	// split, subtrees rotated and small subtrees merged over and over.
	void Step()
	{
		if (++fSteps % 600 == 0)
			fGrowing = !fGrowing;
		int choice = Pick(0, 99);
		if (choice < (fGrowing ? 60 : 30))
			Insert();
		else if (choice < 85)
			Remove();
		else
			MoveMarker();
	}

	// Empty when tree and model agree.
	std::string Compare()
	{
		std::ostringstream out;
		treecheck::Options options;
		treecheck::Report report = treecheck::Check(fRoot, options);
		if (!report.Ok())
			out << report.Text();
		// Single rotations cannot keep the rotation rule at every node (leaf
		// counts 1 and 2+1 rotate into 3 and 1), but they keep the height
		// logarithmic in the leaf count.
		if (report.height > 2 * std::log2(double(fRoot->leaves)) + 2)
			out << "height " << report.height << " for " << fRoot->leaves << " leaves\n";
		if (treecheck::Text(fRoot) != fText)
			out << "text differs\n";
		std::vector<int> lineEnds;
		for (int i = 0; i < int(fText.size()); i++) {
			if (fText[i] == '\n' || fText[i] == '\r')
				lineEnds.push_back(i);
		}
		if (report.linePositions != lineEnds)
			out << "line markers differ from the line ends of the text\n";
		if (fRoot->lines != int(lineEnds.size()))
			out << "root line count " << fRoot->lines << ", text has " << lineEnds.size() << "\n";
		for (Marker& marker : fMarkers) {
			int place = marker.place->CalcPlace();
			if (place != marker.pos) {
				out << "marker of kind " << marker.kind << " at " << place << ", expected "
				    << marker.pos << "\n";
			}
		}
		CompareQueries(lineEnds, out);
		return out.str();
	}

	const std::deque<std::string>& Log() const { return fLog; }

private:
	int Pick(int low, int high)
	{
		return high <= low ? low : std::uniform_int_distribution<int>(low, high)(fRandom);
	}

	int Size() const { return int(fText.size()); }

	// Edits happen near markers more often than anywhere else, as a
	// document's edits happen at its cursors.
	int SomePosition(int high)
	{
		if (!fMarkers.empty() && Pick(0, 2) > 0)
			return std::min(fMarkers[Pick(0, int(fMarkers.size()) - 1)].pos, high);
		return Pick(0, high);
	}

	void Note(const std::string& what)
	{
		fLog.push_back(what);
		if (fLog.size() > 12)
			fLog.pop_front();
	}

	void Insert()
	{
		static const char kAlphabet[] = "abcdefghij \t\n\r";
		int limit = Size() > 4000 ? 4 : 64;
		int n = Pick(1, Pick(0, 3) == 0 ? limit : 8);
		std::string bytes;
		for (int i = 0; i < n; i++)
			bytes += kAlphabet[Pick(0, sizeof(kAlphabet) - 2)];
		int pos = SomePosition(Size() - 1);
		Note("insert " + std::to_string(n) + " at " + std::to_string(pos));
		EXPECT_EQ(fRoot->Insert(bytes.data(), n, pos), n);
		Balance(&fRoot, 0);
		fText.insert(pos, bytes);
		for (Marker& marker : fMarkers) {
			if (marker.pos >= pos)
				marker.pos += n;
		}
	}

	void Remove()
	{
		int from = SomePosition(Size() - 2);
		int span = Pick(0, fGrowing ? 30 : 6) == 0 ? Pick(1, 600) : Pick(1, 20);
		if (Pick(0, 1) == 0)
			from -= span;
		from = std::max(1, from);
		int to = std::min(from + span, Size() - 1);
		if (to <= from)
			return;
		Note("remove " + std::to_string(from) + ".." + std::to_string(to));
		EXPECT_EQ(fRoot->Remove(from, to), to - from);
		Balance(&fRoot, 0);
		fText.erase(from, to - from);
		std::vector<Marker> kept;
		for (Marker& marker : fMarkers) {
			if (marker.pos >= to)
				marker.pos -= to - from;
			else if (marker.pos >= from) {
				if (marker.kind < FIRST_STICKY_MARKER)
					continue; // deleted by the tree with its character
				marker.pos = from;
			}
			kept.push_back(marker);
		}
		fMarkers = kept;
	}

	void MoveMarker()
	{
		int pos = Pick(0, Size() - 1);
		if (fMarkers.size() < 12 && (fMarkers.empty() || Pick(0, 3) == 0)) {
			int kind = Pick(0, 2) == 0 ? 20 + Pick(0, 5) : FIRST_STICKY_MARKER + fCursors++;
			fMarkers.push_back({new nplace(kind), -1, kind});
		}
		Marker& marker =
		    fMarkers.back().pos < 0 ? fMarkers.back() : fMarkers[Pick(0, int(fMarkers.size()) - 1)];
		Note("attach kind " + std::to_string(marker.kind) + " at " + std::to_string(pos));
		EXPECT_EQ(fRoot->Attach(marker.place, pos), 1);
		marker.pos = pos;
	}

	void CompareQueries(const std::vector<int>& lineEnds, std::ostringstream& out)
	{
		int size = Size();
		int a = Pick(-2, size + 1), b = Pick(-2, size + 1);
		if (a > b)
			std::swap(a, b);
		int inside = 0;
		for (int end : lineEnds)
			inside += end > a && end < b;
		if (fRoot->Count(LINE_MARKER, a, b) != inside)
			out << "Count(10, " << a << ", " << b << ") wrong\n";

		int p = Pick(0, size), n = Pick(1, 4);
		auto next = std::lower_bound(lineEnds.begin(), lineEnds.end(), p);
		int expected = lineEnds.end() - next >= n ? *(next + n - 1) : -1;
		nplace* found = fRoot->FindNext(LINE_MARKER, p, n);
		int got = found != nullptr ? found->found : -1;
		if (got != expected || (found != nullptr && found->CalcPlace() != got))
			out << "FindNext(10, " << p << ", " << n << ") gave " << got << ", expected "
			    << expected << "\n";

		auto prev = std::upper_bound(lineEnds.begin(), lineEnds.end(), p);
		expected = prev == lineEnds.begin() ? -1 : *(prev - 1);
		found = fRoot->FindPrev(LINE_MARKER, p);
		got = found != nullptr ? found->found : -1;
		if (got != expected)
			out << "FindPrev(10, " << p << ") gave " << got << ", expected " << expected << "\n";

		for (Marker& marker : fMarkers) {
			int kind = marker.kind;
			if (kind < FIRST_STICKY_MARKER)
				continue;
			nplace* hit = fRoot->FindNext(kind, marker.pos, 1);
			if (hit != marker.place || hit->found != marker.pos)
				out << "FindNext(" << kind << ") does not find its cursor\n";
		}

		int from = Pick(0, size), count = Pick(0, 300);
		std::string buf(count, '\0');
		int copied = fRoot->Fetch(buf.data(), count, from);
		if (buf.substr(0, copied) != fText.substr(from, count))
			out << "Fetch(" << count << ", " << from << ") wrong\n";
	}

	std::mt19937 fRandom;
	ntree* fRoot;
	std::string fText;
	std::vector<Marker> fMarkers;
	std::deque<std::string> fLog;
	int fCursors = 0;
	int fSteps = 0;
	bool fGrowing = true;
};

// A seed, and whether the leaves are small (so that splits, rotations and
// merges happen all the time) or of the document's own size.
struct ModelRun {
	unsigned seed;
	bool small;
};

class TreeModelTest : public testing::TestWithParam<ModelRun> {};

TEST_P(TreeModelTest, TreeFollowsThePlainText)
{
	std::optional<treecheck::SmallLeaves> small;
	if (GetParam().small)
		small.emplace();
	TreeModel model(GetParam().seed);
	for (int step = 0; step < 4000; step++) {
		model.Step();
		std::string difference = model.Compare();
		if (!difference.empty()) {
			std::ostringstream recent;
			for (const std::string& line : model.Log())
				recent << "  " << line << "\n";
			FAIL() << "seed " << GetParam().seed << (GetParam().small ? " (small leaves)" : "")
			       << ", step " << step << ":\n"
			       << difference << "last operations:\n"
			       << recent.str();
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Seeds, TreeModelTest,
                         testing::Values(ModelRun{1, true}, ModelRun{2, true}, ModelRun{3, true},
                                         ModelRun{17, true}, ModelRun{99, true},
                                         ModelRun{2024, true}, ModelRun{5, false},
                                         ModelRun{61, false}));

} // namespace
