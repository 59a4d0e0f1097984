// Lines of C++ for checking the scanner against recorded output: a written
// corpus, every word of the keyword lists in context, and generated lines
// mixing every kind of token with stray bytes. ScannerRecords turns what the
// scanner makes of them into text records, one per line or block of lines.
#ifndef TESTS_SYNTAX_SCANNER_CORPUS_H
#define TESTS_SYNTAX_SCANNER_CORPUS_H

#include "syntax/LineScanner.h"
#include "syntax/Scanner.h"
#include "tests/syntax/TokenLists.h"

#include <stdio.h>

#include <random>
#include <string>
#include <vector>

namespace scanner_corpus {

inline std::string ReadCorpusFile(const char* name)
{
	return token_lists::ReadSourceFile(std::string("tests/syntax/data/") + name);
}

inline std::vector<std::string> SplitLines(const std::string& text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
		lines.push_back(text.substr(start, end - start));
	return lines;
}

// Each word of the three lists alone, inside code, and glued to other bytes.
inline std::vector<std::string> WordLines()
{
	std::vector<std::string> lines;
	for (const char* name : {"tokens_cpp.txt", "tokens_be.txt", "tokens_const.txt"}) {
		for (const std::string& word : token_lists::Words(token_lists::ReadListFile(name))) {
			lines.push_back(word);
			lines.push_back("\tx = " + word + "(a, b);");
			lines.push_back(word + "_" + word + "." + word.substr(0, word.size() / 2));
		}
	}
	return lines;
}

// A piece of code per line of scanner_pieces.txt, where \t is a tab, \s a
// space, \xhh the byte of that value and \\ a backslash.
inline std::vector<std::string> Pieces()
{
	std::vector<std::string> pieces;
	for (const std::string& line : SplitLines(ReadCorpusFile("scanner_pieces.txt"))) {
		std::string piece;
		for (size_t i = 0; i < line.size(); i++) {
			if (line[i] != '\\' || i + 1 == line.size()) {
				piece += line[i];
				continue;
			}
			const char code = line[++i];
			if (code == 'x' && i + 2 < line.size()) {
				piece += (char)std::stoi(line.substr(i + 1, 2), NULL, 16);
				i += 2;
			} else
				piece += code == 't' ? '\t' : code == 's' ? ' ' : code;
		}
		pieces.push_back(piece);
	}
	return pieces;
}

// count lines of up to 16 pieces, some starting with '#' or '>', some cut
// short; the same lines on every run.
inline std::vector<std::string> MixedLines(int count)
{
	std::mt19937 random(20261221);
	const std::vector<std::string> pieces = Pieces();
	std::vector<std::string> lines;
	for (int i = 0; i < count; i++) {
		std::string line;
		const uint32 lead = random() % 8;
		if (lead == 0)
			line = "#";
		else if (lead == 1)
			line = std::string(1 + random() % 4, '>');
		for (uint32 p = random() % 17; p > 0; p--) {
			line += pieces[random() % pieces.size()];
			if (random() % 3 == 0)
				line += ' ';
		}
		if (!line.empty() && random() % 5 == 0)
			line.resize(random() % line.size());
		lines.push_back(line);
	}
	return lines;
}

inline uint64 Mix(uint64 digest, int64 value)
{
	for (int i = 0; i < 8; i++) {
		digest ^= (value >> (8 * i)) & 0xff;
		digest *= 1099511628211ull;
	}
	return digest;
}

// The runs of text[0, length) as "start-end:colour" items.
inline std::string RunsOf(const char* text, int32 length)
{
	std::string runs;
	LineScanner scanner(text, length);
	ColourRun run;
	char item[48];
	while (scanner.Next(&run)) {
		snprintf(item, sizeof(item), "%s%d-%d:%d", runs.empty() ? "" : " ", (int)run.start,
		         (int)run.end, (int)run.colour);
		runs += item;
	}
	return runs;
}

// Folds in the runs of every prefix of the line and the first token that
// FindString finds from every offset of it.
inline uint64 DigestOf(uint64 digest, const std::string& line)
{
	const int32 length = line.size();
	for (int32 cut = 0; cut <= length; cut++) {
		LineScanner scanner(line.data(), cut);
		ColourRun run;
		while (scanner.Next(&run)) {
			digest = Mix(digest, run.start);
			digest = Mix(digest, run.end);
			digest = Mix(digest, run.colour);
		}
		digest = Mix(digest, -1);
	}
	for (int32 from = 0; from <= length; from++) {
		int32 start = -1;
		int32 end = -1;
		digest = Mix(digest, FindString(line.data() + from, length - from, &start, &end));
		digest = Mix(digest, start);
		digest = Mix(digest, end);
	}
	return digest;
}

// Lines are checked in blocks of this many when only a digest is kept.
const size_t kBlock = 32;

// What the scanner made of some lines, as one line of text.
struct Record {
	std::string text;
	std::vector<std::string> lines;
};

// One record per written line (its runs and a digest of its prefixes and
// offsets), and one digest per block of the word and generated lines.
inline std::vector<Record> ScannerRecords()
{
	std::vector<Record> records;
	const std::vector<std::string> written = SplitLines(ReadCorpusFile("scanner_corpus.txt"));
	char head[64];
	for (size_t i = 0; i < written.size(); i++) {
		const std::string& line = written[i];
		snprintf(head, sizeof(head), "line %zu %016llx: ", i + 1,
		         (unsigned long long)DigestOf(14695981039346656037ull, line));
		records.push_back({head + RunsOf(line.data(), line.size()), {line}});
	}
	const struct {
		const char* name;
		std::vector<std::string> lines;
	} sets[2] = {{"words", WordLines()}, {"mixed", MixedLines(6000)}};
	for (const auto& set : sets) {
		for (size_t first = 0; first < set.lines.size(); first += kBlock) {
			Record record;
			uint64 digest = 14695981039346656037ull;
			for (size_t i = first; i < first + kBlock && i < set.lines.size(); i++) {
				const std::string& line = set.lines[i];
				digest = DigestOf(digest, line);
				for (char c : RunsOf(line.data(), line.size()))
					digest = Mix(digest, c);
				record.lines.push_back(line);
			}
			snprintf(head, sizeof(head), "%s %zu %016llx", set.name, first / kBlock,
			         (unsigned long long)digest);
			record.text = head;
			records.push_back(record);
		}
	}
	return records;
}

} // namespace scanner_corpus

#endif
