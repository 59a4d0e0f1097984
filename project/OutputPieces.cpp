/*
 * Buffers command output and hands it out from the front in pieces of at most 255 bytes. Add
 * appends to the buffer; Next picks the cut, preferring a line feed, and is called repeatedly
 * until it returns false.
 */
#include "project/OutputPieces.h"

namespace {

bool IsContinuation(unsigned char byte)
{
	return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts, or 1 for anything else.
size_t SequenceLength(unsigned char byte)
{
	if ((byte & 0xE0) == 0xC0)
		return 2;
	if ((byte & 0xF0) == 0xE0)
		return 3;
	if ((byte & 0xF8) == 0xF0)
		return 4;
	return 1;
}

} // namespace

size_t OutputPieces::WholeCharacters(const char* text, size_t length)
{
	// Back over at most three continuation bytes to the byte that leads them.
	size_t lead = length;
	// Four steps cover the longest sequence: three continuation bytes and their lead.
	for (int i = 0; i < 4 && lead > 0; i++) {
		lead--;
		if (!IsContinuation((unsigned char)text[lead]))
			break;
	}
	// Empty text, or continuation bytes without a lead in reach, leave nothing to hold back.
	if (lead == length || IsContinuation((unsigned char)text[lead]))
		return length;
	size_t needed = SequenceLength((unsigned char)text[lead]);
	// For "a" followed by E2 82, lead is 1 and 3 bytes are needed but 2 are there, so the result
	// is 1.
	return length - lead < needed ? lead : length;
}

void OutputPieces::Add(const char* bytes, size_t length)
{
	pending.append(bytes, length);
}

bool OutputPieces::Next(std::string* piece, bool atEnd)
{
	if (pending.empty())
		return false;
	size_t window = pending.size() < kMaxPiece ? pending.size() : kMaxPiece;
	size_t cut = pending.find('\n');
	if (cut != std::string::npos && cut < window) {
		// Takes the line feed into the piece.
		cut++;
	} else if (pending.size() >= kMaxPiece) {
		cut = WholeCharacters(pending.data(), kMaxPiece);
		if (cut == 0)
			cut = kMaxPiece;
	} else if (atEnd) {
		cut = pending.size();
	} else {
		cut = WholeCharacters(pending.data(), pending.size());
		// Only the start of one character is there, so it waits for more bytes.
		if (cut == 0)
			return false;
	}
	piece->assign(pending, 0, cut);
	pending.erase(0, cut);
	return true;
}
