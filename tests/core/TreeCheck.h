// Structural checks of a storage tree, shared by the tree tests.
#ifndef VORN_TESTS_CORE_TREE_CHECK_H
#define VORN_TESTS_CORE_TREE_CHECK_H

#include "core/CList.h"
#include "core/ntree.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace treecheck {

// Leaf sizes small enough that short texts split and merge often, for as
// long as it lives.
struct SmallLeaves {
	// The sizes apply to all trees, not to one. The destructor sets the standard constants and not
	// the sizes found before, so two of these should not overlap.
	SmallLeaves() { SetLeafSizes(96, 15); }
	~SmallLeaves() { SetLeafSizes(LEAF_SPLIT_SIZE, SUBTREE_MERGE_SIZE); }
};

// A document's empty tree: a root holding the two-newline leaf.
inline ntree* NewTree()
{
	// Only the left child is set; the root alone may have a missing child. Resize comes after the
	// leaf is attached so that the root's totals include it.
	ntree* root = new ntree(nullptr);
	root->left = new ndata(root, 1);
	root->Resize();
	return root;
}

inline std::string Text(nnode* root)
{
	std::string text(root->length, '\0');
	// Fetch reports how many bytes it copied; a negative result becomes an empty string, and a
	// short one is trimmed so that it shows up as a difference.
	int copied = root->Fetch(text.data(), root->length, 0);
	text.resize(copied < 0 ? 0 : copied);
	return text;
}

inline nplace* MarkerAt(ndata* leaf, int i)
{
	// The list stores untyped pointers, so the cast relies on places holding nothing but nplace
	// objects.
	return static_cast<nplace*>(leaf->places->ItemV(i));
}

struct Report {
	std::vector<std::string> faults;
	std::vector<int> linePositions; // CalcPlace of every line marker, sorted
	int height = 0;

	void Fault(const std::string& what) { faults.push_back(what); }
	bool Ok() const { return faults.empty(); }
	std::string Text() const
	{
		std::ostringstream out;
		// Prints at most eight faults, since one broken link can set off many more; Ok() still
		// considers them all.
		for (size_t i = 0; i < faults.size() && i < 8; i++)
			out << faults[i] << "\n";
		return out.str();
	}
};

inline bool Unbalanced(int a, int b)
{
	// A side with one leaf or none is never too heavy. Counts 2 and 1 pass, 3 and 1 fail because 3
	// > 2 * 1, and 2 and 0 fail as well.
	return (b > 1 && b > 2 * a) || (a > 1 && a > 2 * b);
}

struct Options {
	bool leafSizes = true;   // no leaf above the split size
	// Off by default because a sound tree can break this rule after single rotations.
	bool weightRule = false; // no inner node breaks the rotation rule
};

// Checks a node against its parent and its direct children, then recurses. Faults are collected
// and the walk goes on, so one pass reports them all. Returns the leaf count of the subtree.
inline int Walk(nnode* node, nnode* parent, bool root, int depth, Report& report,
                const Options& options)
{
	std::ostringstream where;
	where << "node at depth " << depth << " (length " << node->length << ")";
	if (node->parent != parent)
		report.Fault(where.str() + ": wrong parent");
	report.height = std::max(report.height, depth);
	if (!node->branch) {
		ndata* leaf = static_cast<ndata*>(node);
		if (leaf->leaves != 1)
			report.Fault(where.str() + ": leaf count of a leaf is not 1");
		if (options.leafSizes && leaf->length > LeafSplitSize())
			report.Fault(where.str() + ": leaf longer than the split size");
		// Capacity comes in steps of 16 and must cover the text: a leaf of 17 bytes needs at least
		// 32.
		if (leaf->capacity % 16 != 0 || leaf->capacity < leaf->length)
			report.Fault(where.str() + ": bad capacity");
		for (int i = 0; i < leaf->places->CountItems(); i++) {
			nplace* place = MarkerAt(leaf, i);
			if (place->leaf != leaf)
				report.Fault(where.str() + ": marker names another leaf");
			// A marker sits on a character, so an offset equal to the length is already outside.
			if (place->offset < 0 || place->offset >= leaf->length)
				report.Fault(where.str() + ": marker offset outside the leaf");
			// Line markers are handed out by FindNext on request and must not be stored among the
			// other places.
			if (place->kind == LINE_MARKER)
				report.Fault(where.str() + ": a line marker on the place list");
		}
		int lineEnds = 0;
		// Each '\r' and each '\n' counts by itself, so "\r\n" makes two line ends.
		for (int i = 0; i < leaf->length; i++)
			lineEnds += leaf->text[i] == '\n' || leaf->text[i] == '\r';
		if (lineEnds != leaf->lines)
			report.Fault(where.str() + ": leaf line count differs from its line ends");
		// Every line marker the leaf gives out sits on a line end of its own.
		int previous = -1;
		for (int k = 1; k <= leaf->lines; k++) {
			// Each search starts one past the previous hit, from 0 at first, so the markers must
			// strictly advance. Within a leaf, found and offset are both relative to the leaf and
			// must be equal.
			nplace* line = leaf->FindNext(LINE_MARKER, previous + 1, 1);
			if (line == nullptr || line->leaf != leaf || line->found <= previous ||
			    line->found != line->offset) {
				report.Fault(where.str() + ": line marker " + std::to_string(k) + " missing");
				// Without a valid hit there is no position to search on from.
				break;
			}
			char c = leaf->text[line->offset];
			if (c != '\n' && c != '\r')
				report.Fault(where.str() + ": line marker not on a line end");
			previous = line->offset;
			// CalcPlace turns the leaf offset into a position in the whole text.
			report.linePositions.push_back(line->CalcPlace());
		}
		return 1;
	}
	ntree* tree = static_cast<ntree*>(node);
	if (!root && (tree->left == nullptr || tree->right == nullptr))
		report.Fault(where.str() + ": inner node with one child below the root");
	int length = 0, lines = 0, leaves = 0;
	int childLeaves[2] = {0, 0};
	int side = 0;
	for (nnode* child : {tree->left, tree->right}) {
		if (child != nullptr) {
			// The result is not needed: the sums below use the totals stored in each child, which
			// this call has just checked against the level beneath. Right leaves and right sums at
			// every level make the root's totals right.
			Walk(child, node, false, depth + 1, report, options);
			length += child->length;
			lines += child->lines;
			leaves += child->leaves;
			childLeaves[side] = child->leaves;
		}
		side++;
	}
	if (length != tree->length || lines != tree->lines || leaves != tree->leaves) {
		std::ostringstream totals;
		totals << ": totals " << tree->length << "/" << tree->lines << "/" << tree->leaves
		       << " but children sum to " << length << "/" << lines << "/" << leaves;
		report.Fault(where.str() + totals.str());
	}
	// The limit itself counts as small: with a merge size of 15, an inner node of 15 bytes is a
	// fault and one of 16 is not.
	if (!root && tree->length <= SubtreeMergeSize())
		report.Fault(where.str() + ": small subtree not collapsed into a leaf");
	if (options.weightRule && Unbalanced(childLeaves[0], childLeaves[1]))
		report.Fault(where.str() + ": leaf counts break the rotation rule");
	return leaves;
}

inline Report Check(ntree* root, const Options& options = Options())
{
	Report report;
	if (!root->branch)
		report.Fault("root is a leaf");
	if (root->parent != nullptr)
		report.Fault("root has a parent");
	Walk(root, nullptr, true, 0, report, options);
	// Sorted so that a test can compare the list directly with the line ends of a plain string.
	std::sort(report.linePositions.begin(), report.linePositions.end());
	return report;
}

// Every leaf of the tree in text order.
inline void Leaves(nnode* node, std::vector<ndata*>& leaves)
{
	// A root with a single child passes a null pointer here.
	if (node == nullptr)
		return;
	if (!node->branch) {
		leaves.push_back(static_cast<ndata*>(node));
		return;
	}
	// Left before right gives text order. Leaves are appended, so the caller should pass an empty
	// vector.
	Leaves(static_cast<ntree*>(node)->left, leaves);
	Leaves(static_cast<ntree*>(node)->right, leaves);
}

} // namespace treecheck

#endif
