/*
 * Turns query predicates into QueryNode trees, back into text, and evaluates them against a file
 * name. Trees come from two sides: QueryBuilder reduces a stack of pushed postfix terms, and
 * Parser reads text by recursive descent. Both end in the same node form, so check_query,
 * query_text and query_matches need not know the source. Those three walk the tree recursively and
 * expect the children that a node's kind calls for to be set, which both sources ensure when they
 * return B_OK.
 */
#include "platform/storage/QueryPredicate.h"

#include <ctype.h>
#include <fnmatch.h>
#include <string.h>

namespace kit {

namespace {

// A comparison with B_CONTAINS, B_BEGINS_WITH or B_ENDS_WITH becomes an
// equality with a pattern.
void to_pattern(QueryNode& node)
{
	switch (node.op) {
		// With B_CONTAINS "mak" becomes "*mak*", which fnmatch finds in "makefile".
		case B_CONTAINS:
			node.value = "*" + node.value + "*";
			node.op = B_EQ;
			break;
		case B_BEGINS_WITH:
			node.value += "*";
			node.op = B_EQ;
			break;
		case B_ENDS_WITH:
			node.value = "*" + node.value;
			node.op = B_EQ;
			break;
		default:
			break;
	}
}

const char* op_text(query_op op)
{
	switch (op) {
		case B_EQ:
			return "==";
		case B_NE:
			return "!=";
		case B_GT:
			return ">";
		case B_GE:
			return ">=";
		case B_LT:
			return "<";
		case B_LE:
			return "<=";
		// Not reached for trees built here: to_pattern has replaced the three pattern operators,
		// and the parser sets none of them.
		default:
			return "?";
	}
}

std::string quoted(const std::string& value)
{
	std::string out = "\"";
	for (char c : value) {
		// Escapes the two characters that Word treats specially inside quotes, so a"b is written
		// as "a\"b" and read back unchanged.
		if (c == '"' || c == '\\')
			out += '\\';
		out += c;
	}
	return out + "\"";
}

// Lowest precedence comes first: Or calls And, And calls Unary, and Unary ends in Compare or a
// parenthesis. fAt only moves forward, and out may hold a partial tree when a step fails.
class Parser {
public:
	explicit Parser(const std::string& text) : fText(text), fAt(0) {}

	status_t Parse(std::unique_ptr<QueryNode>& out)
	{
		status_t status = Or(out);
		if (status != B_OK)
			return status;
		Skip();
		// Leftover text is an error, as in name==a), where the parenthesis has no partner.
		return fAt == fText.size() ? B_OK : B_BAD_VALUE;
	}

private:
	void Skip()
	{
		while (fAt < fText.size() && isspace((unsigned char)fText[fAt]))
			fAt++;
	}

	bool Take(const char* token)
	{
		Skip();
		size_t length = strlen(token);
		// Near the end fewer characters are compared, which gives a mismatch rather than a read
		// past the text.
		if (fText.compare(fAt, length, token) != 0)
			return false;
		fAt += length;
		return true;
	}

	status_t Join(QueryNode::Kind kind, const char* token,
	              status_t (Parser::*next)(std::unique_ptr<QueryNode>&),
	              std::unique_ptr<QueryNode>& out)
	{
		status_t status = (this->*next)(out);
		while (status == B_OK && Take(token)) {
			auto node = std::make_unique<QueryNode>();
			node->kind = kind;
			// The tree so far becomes the left side, so a||b||c groups as (a||b)||c.
			node->left = std::move(out);
			status = (this->*next)(node->right);
			out = std::move(node);
		}
		return status;
	}

	status_t Or(std::unique_ptr<QueryNode>& out)
	{
		return Join(QueryNode::kOr, "||", &Parser::And, out);
	}

	status_t And(std::unique_ptr<QueryNode>& out)
	{
		return Join(QueryNode::kAnd, "&&", &Parser::Unary, out);
	}

	status_t Unary(std::unique_ptr<QueryNode>& out)
	{
		// A "!" followed by "=" is no negation; it falls through to Compare, which finds no word
		// there and fails.
		if (Take("!") && !(fAt < fText.size() && fText[fAt] == '=')) {
			auto node = std::make_unique<QueryNode>();
			node->kind = QueryNode::kNot;
			status_t status = Unary(node->left);
			out = std::move(node);
			return status;
		}
		if (Take("(")) {
			status_t status = Or(out);
			if (status == B_OK && !Take(")"))
				status = B_BAD_VALUE;
			return status;
		}
		return Compare(out);
	}

	status_t Word(std::string& out, bool& isString)
	{
		Skip();
		out.clear();
		isString = true;
		if (fAt < fText.size() && fText[fAt] == '"') {
			for (fAt++; fAt < fText.size() && fText[fAt] != '"'; fAt++) {
				if (fText[fAt] == '\\' && fAt + 1 < fText.size())
					fAt++;
				out += fText[fAt];
			}
			if (fAt >= fText.size())
				return B_BAD_VALUE;
			fAt++;
			return B_OK;
		}
		while (fAt < fText.size() && !isspace((unsigned char)fText[fAt]) &&
		       strchr("()&|=!<>", fText[fAt]) == NULL)
			out += fText[fAt++];
		if (out.empty())
			return B_BAD_VALUE;
		char* end;
		// The word is a number only if strtod uses all of it: 12 is one, 12a is a string.
		strtod(out.c_str(), &end);
		isString = *end != '\0';
		return B_OK;
	}

	status_t Compare(std::unique_ptr<QueryNode>& out)
	{
		auto node = std::make_unique<QueryNode>();
		bool isString;
		status_t status = Word(node->attribute, isString);
		if (status != B_OK)
			return status;
		// Attribute names are plain words.
		if (node->attribute.empty() || fText[fAt - 1] == '"')
			return B_BAD_VALUE;
		// Longer operators come first; otherwise >=b would be taken as > with a value starting at
		// =, which Word rejects.
		static const struct {
			const char* text;
			query_op op;
		} ops[] = {{"==", B_EQ}, {"!=", B_NE}, {">=", B_GE}, {"<=", B_LE},
		           {">", B_GT},  {"<", B_LT},  {"=", B_EQ}};
		bool found = false;
		for (const auto& op : ops) {
			if (Take(op.text)) {
				node->op = op.op;
				found = true;
				break;
			}
		}
		if (!found)
			return B_BAD_VALUE;
		status = Word(node->value, node->isString);
		if (status != B_OK)
			return status;
		out = std::move(node);
		return B_OK;
	}

	// A reference, so the text must outlive the parser.
	const std::string& fText;
	size_t fAt;
};

} // namespace

void QueryBuilder::PushAttr(const std::string& name)
{
	Term term;
	term.kind = Term::kAttr;
	term.text = name;
	fStack.push_back(std::move(term));
}

void QueryBuilder::PushValue(const std::string& value, bool isString)
{
	Term term;
	term.kind = Term::kValue;
	term.text = value;
	term.isString = isString;
	fStack.push_back(std::move(term));
}

status_t QueryBuilder::PushOp(query_op op)
{
	auto node = std::make_unique<QueryNode>();
	// Each branch checks the kinds on top of the stack before popping, so a refused operator
	// leaves the stack as it was. Pushing name, a, B_EQ, name, b, B_EQ, B_OR first gives two nodes
	// and then joins them into one.
	if (op == B_AND || op == B_OR) {
		if (fStack.size() < 2 || fStack[fStack.size() - 1].kind != Term::kNode ||
		    fStack[fStack.size() - 2].kind != Term::kNode)
			return B_BAD_VALUE;
		node->kind = op == B_AND ? QueryNode::kAnd : QueryNode::kOr;
		// The last pushed operand is on top, so right is taken before left.
		node->right = std::move(fStack.back().node);
		fStack.pop_back();
		node->left = std::move(fStack.back().node);
		fStack.pop_back();
	} else if (op == B_NOT) {
		if (fStack.empty() || fStack.back().kind != Term::kNode)
			return B_BAD_VALUE;
		node->kind = QueryNode::kNot;
		node->left = std::move(fStack.back().node);
		fStack.pop_back();
	} else if (op >= B_EQ && op <= B_ENDS_WITH) {
		if (fStack.size() < 2 || fStack[fStack.size() - 1].kind != Term::kValue ||
		    fStack[fStack.size() - 2].kind != Term::kAttr)
			return B_BAD_VALUE;
		node->kind = QueryNode::kCompare;
		node->op = op;
		node->value = fStack.back().text;
		node->isString = fStack.back().isString;
		fStack.pop_back();
		node->attribute = fStack.back().text;
		fStack.pop_back();
		to_pattern(*node);
	} else {
		return B_BAD_VALUE;
	}
	Term term;
	term.kind = Term::kNode;
	term.node = std::move(node);
	fStack.push_back(std::move(term));
	return B_OK;
}

status_t QueryBuilder::Take(std::unique_ptr<QueryNode>& out)
{
	// More than one term means operators are still missing; success empties the builder.
	if (fStack.size() != 1 || fStack[0].kind != Term::kNode)
		return B_BAD_VALUE;
	out = std::move(fStack[0].node);
	fStack.clear();
	return B_OK;
}

status_t QueryBuilder::Text(std::string& out) const
{
	if (fStack.size() != 1 || fStack[0].kind != Term::kNode)
		return B_BAD_VALUE;
	out = query_text(*fStack[0].node);
	return B_OK;
}

status_t parse_query(const std::string& text, std::unique_ptr<QueryNode>& out)
{
	Parser parser(text);
	return parser.Parse(out);
}

std::string query_text(const QueryNode& node)
{
	// Parentheses around every node keep the grouping without regard to precedence: !name==a is
	// written as (!(name=="a")).
	switch (node.kind) {
		case QueryNode::kAnd:
			return "(" + query_text(*node.left) + "&&" + query_text(*node.right) + ")";
		case QueryNode::kOr:
			return "(" + query_text(*node.left) + "||" + query_text(*node.right) + ")";
		case QueryNode::kNot:
			return "(!" + query_text(*node.left) + ")";
		case QueryNode::kCompare:
			return "(" + node.attribute + op_text(node.op) +
			       (node.isString ? quoted(node.value) : node.value) + ")";
	}
	return std::string();
}

status_t check_query(const QueryNode& node)
{
	switch (node.kind) {
		case QueryNode::kAnd:
		case QueryNode::kOr: {
			status_t status = check_query(*node.left);
			return status == B_OK ? check_query(*node.right) : status;
		}
		case QueryNode::kNot:
			return check_query(*node.left);
		case QueryNode::kCompare:
			return node.attribute == "name" ? B_OK : B_BAD_VALUE;
	}
	return B_BAD_VALUE;
}

bool query_matches(const QueryNode& node, const char* name)
{
	switch (node.kind) {
		case QueryNode::kAnd:
			return query_matches(*node.left, name) && query_matches(*node.right, name);
		case QueryNode::kOr:
			return query_matches(*node.left, name) || query_matches(*node.right, name);
		case QueryNode::kNot:
			return !query_matches(*node.left, name);
		case QueryNode::kCompare:
			break;
	}
	// Byte order, for the four ordering operators, which take the value literally.
	int order = strcmp(name, node.value.c_str());
	switch (node.op) {
		case B_EQ:
			// Without flags * also matches a leading dot, so *.cpp accepts ".cpp".
			return fnmatch(node.value.c_str(), name, 0) == 0;
		case B_NE:
			return fnmatch(node.value.c_str(), name, 0) != 0;
		case B_GT:
			return order > 0;
		case B_GE:
			return order >= 0;
		case B_LT:
			return order < 0;
		case B_LE:
			return order <= 0;
		default:
			return false;
	}
}

} // namespace kit
