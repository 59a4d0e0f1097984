#ifndef VORN_PROJECT_OUTPUT_PIECES_H
#define VORN_PROJECT_OUTPUT_PIECES_H

#include <stddef.h>

#include <string>

// Cuts a command's output into the pieces the output pane appends: a piece
// ends after a line feed or at kMaxPiece bytes, and never inside a UTF-8
// character, so no piece shows half a character.
class OutputPieces {
public:
	static const size_t kMaxPiece = 255;

	void Add(const char* bytes, size_t length);
	// Takes the next piece. Until atEnd, the bytes of a character that has not
	// fully arrived stay for a later piece; atEnd gives everything left.
	bool Next(std::string* piece, bool atEnd = false);

	// The length of the longest prefix of text[0, length) that does not end
	// inside a UTF-8 character.
	static size_t WholeCharacters(const char* text, size_t length);

private:
	std::string pending;
};

#endif
