// The predicates of queries: comparisons of the attribute "name" with strings,
// joined with &&, || and !.
#ifndef VORN_STORAGE_QUERY_PREDICATE_H
#define VORN_STORAGE_QUERY_PREDICATE_H

#include <Query.h>

#include <memory>
#include <string>
#include <vector>

namespace kit {

struct QueryNode {
	enum Kind { kCompare, kAnd, kOr, kNot };
	Kind kind = kCompare;
	// Comparisons: attribute op value; == and != match shell patterns.
	std::string attribute;
	query_op op = B_EQ;
	std::string value;
	bool isString = true;
	std::unique_ptr<QueryNode> left, right;
};

// Builds predicates from pushed terms (postfix order).
class QueryBuilder {
public:
	void PushAttr(const std::string& name);
	void PushValue(const std::string& value, bool isString);
	status_t PushOp(query_op op);
	void Clear() { fStack.clear(); }
	bool Empty() const { return fStack.empty(); }
	// The whole predicate, when the pushed terms form exactly one.
	status_t Take(std::unique_ptr<QueryNode>& out);
	// Text of the predicate pushed so far, when it is complete.
	status_t Text(std::string& out) const;

private:
	struct Term {
		enum Kind { kAttr, kValue, kNode } kind;
		std::string text;
		bool isString = true;
		std::unique_ptr<QueryNode> node;
	};
	std::vector<Term> fStack;
};

// Parses a predicate such as name == "makefile" || (name == "*.cpp" && name != "a*").
status_t parse_query(const std::string& text, std::unique_ptr<QueryNode>& out);

// The predicate as text, in the form parse_query reads.
std::string query_text(const QueryNode& node);

// Checks that only "name" is compared, with strings.
status_t check_query(const QueryNode& node);

bool query_matches(const QueryNode& node, const char* name);

} // namespace kit

#endif
