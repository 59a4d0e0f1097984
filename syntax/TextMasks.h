#ifndef SYNTAX_TEXT_MASKS_H
#define SYNTAX_TEXT_MASKS_H

#include <SupportDefs.h>

// A text to scan with bit masks of what its bytes are, made for 64 bytes at a
// time as the scan comes to them: a scan finds the end of a word, or the next
// byte that matters, by counting bits instead of looking at every byte. A
// value to keep on the stack of one scan.
class TextMasks {
public:
	enum {
		WORD_BYTES,  // word characters
		TOKEN_BYTES, // those, punctuation, quotation mark, backslash, zero byte
		MASKS
	};

	// Bit i stands for byte block + i.
	struct Block {
		uint64 masks[MASKS];
	};

	TextMasks(const char* text, int32 length)
	    : fText((const uchar*)text), fLength(text != NULL && length > 0 ? length : 0), fBlock(-1)
	{
	}

	const char* Text() const { return (const char*)fText; }
	int32 Length() const { return fLength; }

	// The first position from from on whose byte is in mask, else Length().
	int32 NextIn(int32 mask, int32 from)
	{
		while (from < fLength) {
			const uint64 bits = MasksAt(from)[mask] >> (from & 63);
			if (bits != 0)
				return from + __builtin_ctzll(bits);
			from = (from | 63) + 1;
		}
		return fLength;
	}

	// The first position from from on whose byte is not in mask, else Length().
	int32 NextOutside(int32 mask, int32 from)
	{
		while (from < fLength) {
			// Past the end no byte is in a mask.
			const uint64 bits = ~MasksAt(from)[mask] >> (from & 63);
			if (bits != 0)
				return from + __builtin_ctzll(bits);
			from = (from | 63) + 1;
		}
		return fLength;
	}

	// The masks of text[block, block + 64) (block a multiple of 64 below length).
	static Block Classify(const uchar* text, int32 length, int32 block);

private:
	const uint64* MasksAt(int32 position)
	{
		const int32 block = position & ~63;
		if (block != fBlock) {
			fBlock = block;
			fMasks = Classify(fText, fLength, block);
		}
		return fMasks.masks;
	}

	const uchar* fText;
	int32 fLength;
	int32 fBlock;
	Block fMasks;
};

#endif
