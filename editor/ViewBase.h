#ifndef VORN_EDITOR_VIEW_BASE_H
#define VORN_EDITOR_VIEW_BASE_H

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

class BView;
class Buff;
class ntree;

// The editor's layout engine and painter. Lines are lh apart, line k (from 1)
// having its baseline at k * lh; text starts 4 pixels in and is measured
// with the target view's font. Callers hold the document's lock and call
// Target before anything else.
class ViewBase {
public:
	enum { PAINTED_BYTES = 200, LOCATED_BYTES = 250, COLUMN_BYTES = 200 };
	static constexpr float LEFT_MARGIN = 4;
	// Stands for the right edge of any view.
	static constexpr float RIGHT_EDGE = 40000;

	explicit ViewBase(rgb_color* scheme);

	void Target(BView* view, float lh, float fh, Buff* document);
	// Paints clip (target coordinates); the target point (tx, ty) shows the
	// document point (tx + ox, ty + oy).
	void Draw(BRect clip, float ox, float oy);
	// The top-left point of the character at pos, in document coordinates.
	void Locate(long pos, float& x, float& y);
	// The 0-based line and the display column of pos.
	void Locate2(int32& column, int32& line, long pos);
	// The document position nearest to the point.
	long Place(float x, float y);
	void SHC(rgb_color colour);
	// Tabs become four spaces and control bytes are dropped; dest must hold
	// 4 bytes per source byte. Returns the length of the display text.
	static long MassageTxt(const char* source, long length, char* dest);

	rgb_color* scheme;
	Buff* document;
	BView* target;
	float lineHeight;
	float textHeight;
	ntree* storage;

private:
	void DrawTxt(BRect clip, float ox, float oy);
	// The position of the line marker that starts line k (from 1), or -1.
	long LineStart(long k);
	long MarkerAfter(long pos);
	long MarkerBefore(long pos);
	bool IsContinuation(long pos);
	// The first byte of the UTF-8 character that holds pos, not before floor.
	long CharacterStart(long pos, long floor);
	// The first byte of the character after the one at pos, at most ceiling.
	long NextCharacter(long pos, long ceiling);
	// Width of the display text of the n bytes at pos.
	float DisplayWidth(long pos, long n);
};

#endif
