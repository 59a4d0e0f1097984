/*
 * Carries a command code and a set of typed, named values between handlers, and can turn itself
 * into a byte stream and back. Values go in through the Add calls and come out through the Find,
 * Get and Has calls, with the type being part of each method's name. A field is a list, so the
 * same name can hold several values told apart by index. The delivery calls concern a message that
 * has been sent and let its receiver answer the sender. Everything except the command code sits
 * behind the single pointer fData.
 */
#ifndef _MESSAGE_H
#define _MESSAGE_H
#include <KitHeaderBegin.h>

#include <AppDefs.h>
#include <OS.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

// Declarations are enough here even for types passed or returned by value, such as BPoint and
// BMessenger. Code that calls those methods needs the full class, so it must include the matching
// header as well.
class BDataIO;
class BFlattenable;
class BHandler;
class BLooper;
class BMessenger;
class BPoint;
class BRect;
class BString;
struct entry_ref;
struct rgb_color;

// Name of the field that carries the command of a reply.
#define B_FIELD_NAME_LENGTH 255
#define B_PROPERTY_NAME_LENGTH 255

// The values run on from B_DIRECT_SPECIFIER, so B_INDEX_SPECIFIER is 2 and B_ID_SPECIFIER is 7.
// The end is fixed at 128, which leaves 8 to 127 unused by this list; inserting an entry in the
// middle would renumber those after it.
enum {
	B_NO_SPECIFIER = 0,
	B_DIRECT_SPECIFIER = 1,
	B_INDEX_SPECIFIER,
	B_REVERSE_INDEX_SPECIFIER,
	B_RANGE_SPECIFIER,
	B_REVERSE_RANGE_SPECIFIER,
	B_NAME_SPECIFIER,
	B_ID_SPECIFIER,
	B_SPECIFIERS_END = 128
};

// A command code with named fields; each field holds one or more values of
// one type. Pointers returned by Find calls stay valid until the field is
// changed or the message is emptied or deleted.
class BMessage {
public:
	// Public and without a setter: senders assign it and receivers switch on it directly.
	uint32 what;

	BMessage();
	// Not explicit, so a bare command code converts to a message wherever a const BMessage& is
	// expected. Parameters of type BMessage* get no such conversion.
	BMessage(uint32 what);
	// The copy constructor, the assignment operator and the destructor belong together: the ones
	// the compiler generates would copy or drop just the pointer fData, leaving two messages with
	// the same data.
	BMessage(const BMessage& other);
	virtual ~BMessage();

	BMessage& operator=(const BMessage& other);

	// Fields by type and index (B_ANY_TYPE for all), or by name.
	status_t GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
	                 int32* countFound = NULL) const;
	// Needed beside the char** form because C++ does not convert a char** to a const char**.
	// Prefer this one, since it does not offer the name for writing.
	status_t GetInfo(type_code typeRequested, int32 index, const char** nameFound,
	                 type_code* typeFound, int32* countFound = NULL) const;
	// With two arguments only this overload fits, because the bool* forms have no defaults. With
	// three, the pointer type decides between count and fixedSize, so a bare NULL there is
	// ambiguous.
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = NULL) const;
	status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound,
	                 bool* fixedSize) const;

	// Gives the number of fields to walk with GetInfo by index. With 3 matching fields the indexes
	// are 0, 1 and 2; pass the same type to both calls.
	int32 CountNames(type_code type) const;
	bool IsEmpty() const;
	bool IsSystem() const;
	bool IsReply() const;
	void PrintToStream() const;

	status_t Rename(const char* oldEntry, const char* newEntry);

	// Delivery.
	bool WasDelivered() const;
	bool IsSourceWaiting() const;
	bool IsSourceRemote() const;
	BMessenger ReturnAddress() const;
	const BMessage* Previous() const;
	bool WasDropped() const;
	BPoint DropPoint(BPoint* offset = NULL) const;

	// SendReply with a command alone lands here, because the BMessage* form has no default for its
	// second argument. A bare NULL as second argument would fit both.
	status_t SendReply(uint32 command, BHandler* replyTo = NULL);
	status_t SendReply(BMessage* reply, BHandler* replyTo = NULL,
	                   bigtime_t timeout = B_INFINITE_TIMEOUT);
	status_t SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout = B_INFINITE_TIMEOUT);
	status_t SendReply(uint32 command, BMessage* replyToReply);
	// Of the two limits the first is for delivering the reply and the second for waiting for the
	// answer, which is placed in replyToReply. Both default to infinite, so a caller that must not
	// block for long has to pass both.
	status_t SendReply(BMessage* reply, BMessage* replyToReply,
	                   bigtime_t sendTimeout = B_INFINITE_TIMEOUT,
	                   bigtime_t replyTimeout = B_INFINITE_TIMEOUT);

	// Flattening. The format is self-delimiting: Unflatten reads exactly one
	// message and stops at its end.
	ssize_t FlattenedSize() const;
	// Size the buffer with FlattenedSize, and do not change the message between the two calls,
	// since adding a field changes the size needed.
	status_t Flatten(char* buffer, ssize_t size) const;
	status_t Flatten(BDataIO* stream, ssize_t* size = NULL) const;
	// No length is passed, so the extent comes from the data itself: the buffer must hold one
	// whole flattened message.
	status_t Unflatten(const char* flatBuffer);
	status_t Unflatten(BDataIO* stream);

	// Scripting specifiers.
	status_t AddSpecifier(const char* property);
	status_t AddSpecifier(const char* property, int32 index);
	// The third argument turns an index into a range: 2 alone names the item at index 2, while 2
	// and 3 give a range of 3 starting at index 2.
	status_t AddSpecifier(const char* property, int32 index, int32 range);
	status_t AddSpecifier(const char* property, const char* name);
	// Takes a specifier built by the caller, for kinds without a helper here, such as
	// B_REVERSE_INDEX_SPECIFIER or B_ID_SPECIFIER.
	status_t AddSpecifier(const BMessage* specifier);
	status_t SetCurrentSpecifier(int32 index);
	// The outputs with a NULL default are optional; index is the only one that has to be passed.
	status_t GetCurrentSpecifier(int32* index, BMessage* specifier = NULL, int32* what = NULL,
	                             const char** property = NULL) const;
	bool HasSpecifiers() const;
	status_t PopSpecifier();

	// Adding values.
	status_t AddRect(const char* name, BRect rect);
	status_t AddPoint(const char* name, BPoint point);
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const BString& string);
	status_t AddInt8(const char* name, int8 value);
	status_t AddUInt8(const char* name, uint8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddUInt16(const char* name, uint16 value);
	// Types are not converted on the way out. A value added here is not found by FindInt64 or
	// FindUInt32, which answer B_BAD_TYPE, so sender and receiver must agree on the exact width
	// and sign.
	status_t AddInt32(const char* name, int32 value);
	status_t AddUInt32(const char* name, uint32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddUInt64(const char* name, uint64 value);
	status_t AddBool(const char* name, bool value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	status_t AddColor(const char* name, rgb_color value);
	// Takes no size, so only the address is carried, not what it points to. The receiver must
	// share the sender's address space, and the object must still exist when the message is
	// handled.
	status_t AddPointer(const char* name, const void* pointer);
	status_t AddMessenger(const char* name, BMessenger messenger);
	status_t AddRef(const char* name, const entry_ref* ref);
	status_t AddMessage(const char* name, const BMessage* message);
	status_t AddFlat(const char* name, BFlattenable* object, int32 count = 1);
	status_t AddFlat(const char* name, const BFlattenable* object, int32 count = 1);
	// The general form, for types without a method of their own. The default isFixedSize = true
	// suits values of equal size; pass false when they differ, such as one of 3 bytes and another
	// of 9.
	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	                 bool isFixedSize = true, int32 count = 1);

	// Removing values.
	status_t RemoveData(const char* name, int32 index = 0);
	// Removes the field with all its values, where RemoveData takes out the one at an index. After
	// either call, pointers got earlier from FindString or FindData for this field must not be
	// used.
	status_t RemoveName(const char* name);
	status_t MakeEmpty();

	// Finding values: B_NAME_NOT_FOUND when the field is missing, B_BAD_TYPE
	// when it holds another type, B_BAD_INDEX when the index is out of range.
	status_t FindRect(const char* name, BRect* rect) const;
	// The index counts the values under one name, starting at 0, and not the fields of the
	// message.
	status_t FindRect(const char* name, int32 index, BRect* rect) const;
	status_t FindPoint(const char* name, BPoint* point) const;
	status_t FindPoint(const char* name, int32 index, BPoint* point) const;
	// Gives a pointer into the message, so copy the text if it has to outlive the field. The
	// BString forms fill an object of the caller's instead.
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, BString* string) const;
	status_t FindString(const char* name, int32 index, BString* string) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindUInt8(const char* name, uint8* value) const;
	status_t FindUInt8(const char* name, int32 index, uint8* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindUInt16(const char* name, uint16* value) const;
	status_t FindUInt16(const char* name, int32 index, uint16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindUInt32(const char* name, uint32* value) const;
	status_t FindUInt32(const char* name, int32 index, uint32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindUInt64(const char* name, uint64* value) const;
	status_t FindUInt64(const char* name, int32 index, uint64* value) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindDouble(const char* name, double* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	status_t FindColor(const char* name, rgb_color* value) const;
	status_t FindColor(const char* name, int32 index, rgb_color* value) const;
	// AddPointer accepts a const void*, but the pointer found here is not const. The compiler no
	// longer guards an object that was const for the sender.
	status_t FindPointer(const char* name, void** pointer) const;
	status_t FindPointer(const char* name, int32 index, void** pointer) const;
	status_t FindMessenger(const char* name, BMessenger* messenger) const;
	status_t FindMessenger(const char* name, int32 index, BMessenger* messenger) const;
	status_t FindRef(const char* name, entry_ref* ref) const;
	status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
	// Fills a message supplied by the caller, so unlike FindString it leaves no pointer to keep
	// valid.
	status_t FindMessage(const char* name, BMessage* message) const;
	status_t FindMessage(const char* name, int32 index, BMessage* message) const;
	status_t FindFlat(const char* name, BFlattenable* object) const;
	status_t FindFlat(const char* name, int32 index, BFlattenable* object) const;
	// The bytes carry no terminator by contract, so use numBytes to bound every read. The type
	// must be named because the method's name does not imply one.
	status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, int32 index, const void** data,
	                  ssize_t* numBytes) const;

	// Replacing values.
	status_t ReplaceRect(const char* name, BRect rect);
	status_t ReplaceRect(const char* name, int32 index, BRect rect);
	status_t ReplacePoint(const char* name, BPoint point);
	status_t ReplacePoint(const char* name, int32 index, BPoint point);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t ReplaceString(const char* name, const BString& string);
	status_t ReplaceString(const char* name, int32 index, const BString& string);
	status_t ReplaceInt8(const char* name, int8 value);
	status_t ReplaceInt8(const char* name, int32 index, int8 value);
	status_t ReplaceUInt8(const char* name, uint8 value);
	status_t ReplaceUInt8(const char* name, int32 index, uint8 value);
	status_t ReplaceInt16(const char* name, int16 value);
	status_t ReplaceInt16(const char* name, int32 index, int16 value);
	status_t ReplaceUInt16(const char* name, uint16 value);
	status_t ReplaceUInt16(const char* name, int32 index, uint16 value);
	status_t ReplaceInt32(const char* name, int32 value);
	// The middle argument is the index and the last the new value: 3, 7 stores 7 in the value at
	// index 3. Both are int32, so swapping them still compiles.
	status_t ReplaceInt32(const char* name, int32 index, int32 value);
	status_t ReplaceUInt32(const char* name, uint32 value);
	status_t ReplaceUInt32(const char* name, int32 index, uint32 value);
	status_t ReplaceInt64(const char* name, int64 value);
	status_t ReplaceInt64(const char* name, int32 index, int64 value);
	status_t ReplaceUInt64(const char* name, uint64 value);
	status_t ReplaceUInt64(const char* name, int32 index, uint64 value);
	status_t ReplaceBool(const char* name, bool value);
	status_t ReplaceBool(const char* name, int32 index, bool value);
	status_t ReplaceFloat(const char* name, float value);
	status_t ReplaceFloat(const char* name, int32 index, float value);
	status_t ReplaceDouble(const char* name, double value);
	status_t ReplaceDouble(const char* name, int32 index, double value);
	status_t ReplaceColor(const char* name, rgb_color value);
	status_t ReplaceColor(const char* name, int32 index, rgb_color value);
	status_t ReplacePointer(const char* name, const void* pointer);
	status_t ReplacePointer(const char* name, int32 index, const void* pointer);
	status_t ReplaceMessenger(const char* name, BMessenger messenger);
	status_t ReplaceMessenger(const char* name, int32 index, BMessenger messenger);
	status_t ReplaceRef(const char* name, const entry_ref* ref);
	status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);
	status_t ReplaceMessage(const char* name, const BMessage* message);
	status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
	status_t ReplaceFlat(const char* name, BFlattenable* object);
	status_t ReplaceFlat(const char* name, int32 index, BFlattenable* object);
	// Has no isFixedSize parameter, unlike AddData, so whether sizes may vary is settled when the
	// field is added.
	status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
	status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
	                     ssize_t numBytes);

	// Presence of a value of the field's type at an index.
	bool HasRect(const char* name, int32 index = 0) const;
	bool HasPoint(const char* name, int32 index = 0) const;
	bool HasString(const char* name, int32 index = 0) const;
	bool HasInt8(const char* name, int32 index = 0) const;
	bool HasUInt8(const char* name, int32 index = 0) const;
	bool HasInt16(const char* name, int32 index = 0) const;
	bool HasUInt16(const char* name, int32 index = 0) const;
	bool HasInt32(const char* name, int32 index = 0) const;
	bool HasUInt32(const char* name, int32 index = 0) const;
	bool HasInt64(const char* name, int32 index = 0) const;
	bool HasUInt64(const char* name, int32 index = 0) const;
	bool HasBool(const char* name, int32 index = 0) const;
	bool HasFloat(const char* name, int32 index = 0) const;
	bool HasDouble(const char* name, int32 index = 0) const;
	bool HasColor(const char* name, int32 index = 0) const;
	bool HasPointer(const char* name, int32 index = 0) const;
	bool HasMessenger(const char* name, int32 index = 0) const;
	bool HasRef(const char* name, int32 index = 0) const;
	bool HasMessage(const char* name, int32 index = 0) const;
	// Needs an object because the name HasFlat does not fix a type; the flattenable object stands
	// for the type to look for.
	bool HasFlat(const char* name, const BFlattenable* object) const;
	bool HasFlat(const char* name, int32 index, const BFlattenable* object) const;
	bool HasData(const char* name, type_code type, int32 index = 0) const;

	// Values with a default for a missing or mistyped field.
	bool GetBool(const char* name, bool defaultValue = false) const;
	// The index form has no default, so it takes all three arguments. GetBool with a name and 1
	// calls the form above, where 1 becomes the default true and not an index.
	bool GetBool(const char* name, int32 index, bool defaultValue) const;
	int8 GetInt8(const char* name, int8 defaultValue) const;
	int8 GetInt8(const char* name, int32 index, int8 defaultValue) const;
	uint8 GetUInt8(const char* name, uint8 defaultValue) const;
	uint8 GetUInt8(const char* name, int32 index, uint8 defaultValue) const;
	int16 GetInt16(const char* name, int16 defaultValue) const;
	int16 GetInt16(const char* name, int32 index, int16 defaultValue) const;
	uint16 GetUInt16(const char* name, uint16 defaultValue) const;
	uint16 GetUInt16(const char* name, int32 index, uint16 defaultValue) const;
	// The second argument is the default, not an index. GetInt32 with a name and 5 answers 5 when
	// the field is missing, whereas FindInt32 with the same arguments reads the value at index 5.
	int32 GetInt32(const char* name, int32 defaultValue) const;
	int32 GetInt32(const char* name, int32 index, int32 defaultValue) const;
	uint32 GetUInt32(const char* name, uint32 defaultValue) const;
	uint32 GetUInt32(const char* name, int32 index, uint32 defaultValue) const;
	int64 GetInt64(const char* name, int64 defaultValue) const;
	int64 GetInt64(const char* name, int32 index, int64 defaultValue) const;
	uint64 GetUInt64(const char* name, uint64 defaultValue) const;
	uint64 GetUInt64(const char* name, int32 index, uint64 defaultValue) const;
	float GetFloat(const char* name, float defaultValue) const;
	float GetFloat(const char* name, int32 index, float defaultValue) const;
	double GetDouble(const char* name, double defaultValue) const;
	double GetDouble(const char* name, int32 index, double defaultValue) const;
	const void* GetPointer(const char* name, const void* defaultValue = NULL) const;
	const void* GetPointer(const char* name, int32 index, const void* defaultValue) const;
	// The result is either text inside the message or the caller's own default pointer, so it is
	// valid only as long as whichever was returned. Without a default, check for NULL.
	const char* GetString(const char* name, const char* defaultValue = NULL) const;
	const char* GetString(const char* name, int32 index, const char* defaultValue) const;
	// The default comes in by reference but the result is a value, so passing a temporary
	// rectangle is fine.
	BRect GetRect(const char* name, const BRect& defaultValue) const;
	BRect GetRect(const char* name, int32 index, const BRect& defaultValue) const;
	BPoint GetPoint(const char* name, const BPoint& defaultValue) const;
	BPoint GetPoint(const char* name, int32 index, const BPoint& defaultValue) const;

	// Old style finders that return the value (zero, NULL or an empty
	// rectangle when missing).
	BRect FindRect(const char* name, int32 index = 0) const;
	BPoint FindPoint(const char* name, int32 index = 0) const;
	const char* FindString(const char* name, int32 index = 0) const;
	int8 FindInt8(const char* name, int32 index = 0) const;
	int16 FindInt16(const char* name, int32 index = 0) const;
	// A stored 0 and a missing field look the same here. Use the form with an int32* output, which
	// returns a status, or ask HasInt32 first. The argument after the name separates the two: an
	// int32 selects this form, an int32* the other.
	int32 FindInt32(const char* name, int32 index = 0) const;
	int64 FindInt64(const char* name, int32 index = 0) const;
	bool FindBool(const char* name, int32 index = 0) const;
	float FindFloat(const char* name, int32 index = 0) const;
	double FindDouble(const char* name, int32 index = 0) const;

	// Equal codes and equal fields (names, types, values, in order).
	bool HasSameData(const BMessage& other, bool ignoreFieldOrder = false, bool deep = false) const;

	// Nested and named as a friend below, so this class can reach fData while other code is
	// limited to the public methods.
	class Private;
	struct Data;

private:
	friend class BMessage::Private;

	// Data is only declared in this header, so the storage can change without altering the size of
	// BMessage or the code that uses it.
	Data* fData;
};

#include <KitHeaderEnd.h>
#endif
