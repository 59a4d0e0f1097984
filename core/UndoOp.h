#ifndef VORN_CORE_UNDO_OP_H
#define VORN_CORE_UNDO_OP_H

#include <SupportDefs.h>

// One undo record: the action that undoes an edit, or a group marker.
struct UndoOp {
	enum {
		MARKER = -1,
		REMOVE = 0, // remove [position, extent)
		INSERT = 1  // insert text (extent bytes) at position
	};

	UndoOp(int32 type, int32 position, int32 extent, char* text = NULL)
	    : text(text), position(position), extent(extent), type(type)
	{
	}
	~UndoOp() { delete[] text; }

	char* text;     // owned
	int32 position; // a marker's weight
	int32 extent;
	int32 type;

private:
	UndoOp(const UndoOp&);
	UndoOp& operator=(const UndoOp&);
};

#endif
