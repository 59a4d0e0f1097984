/*
 * Implements BMessage as an ordered list of named fields, each holding values of one type as raw
 * bytes. The typed methods funnel into AddData, ReplaceData and FindData, which enforce the rules
 * on type, size and index; refs, rectangles and nested messages are turned into bytes first.
 * Fields and delivery state share a Data block made on first need, so a NULL fData reads as an
 * empty message that was not delivered. SendReply answers either a sender blocked in a ReplyWaiter
 * or the stored reply address. Copying takes the fields along but not the duty to answer a waiter.
 */
#include <Message.h>

#include <DataIO.h>
#include <Entry.h>
#include <Flattenable.h>
#include <Messenger.h>
#include <Point.h>
#include <Rect.h>
#include <String.h>

#include "platform/app/MessagePrivate.h"
#include "platform/app/MessengerPrivate.h"
#include "platform/app/TokenSpace.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "values are kept little-endian");

using kit::MessageField;

namespace kit {

// Returns 0 for types whose values vary in length, such as strings, refs and messages, and for
// types not listed. CheckValue then leaves the length to the caller.
size_t FixedSizeOf(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE:
		case B_INT8_TYPE:
		case B_UINT8_TYPE:
		case B_CHAR_TYPE:
			return 1;
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		case B_RGB_COLOR_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_OFF_T_TYPE:
		case B_TIME_TYPE:
		case B_SIZE_T_TYPE:
		case B_SSIZE_T_TYPE:
		case B_POINT_TYPE:
			return 8;
		case B_POINTER_TYPE:
			// The one size here that depends on the build.
			return sizeof(void*);
		case B_MESSENGER_TYPE:
			// Has to equal the length that BMessenger::Private::Bytes produces, or CheckValue
			// would turn down the values that AddMessenger passes on.
			return 12;
		case B_RECT_TYPE:
			return 16;
		default:
			return 0;
	}
}

} // namespace kit

namespace {

const std::vector<char> kNoBytes;

// A linear search, which yields one field at most as long as names are unique; AddData and Rename
// see to that. The pointer holds only until a field is added or removed, since the vector may move
// its elements.
MessageField* FieldNamed(BMessage::Data* data, const char* name)
{
	if (data == NULL)
		return NULL;
	for (MessageField& field : data->fields) {
		if (field.name == name)
			return &field;
	}
	return NULL;
}

// The checks every value must pass to be stored in a field of its type.
status_t CheckValue(type_code type, const void* bytes, ssize_t size)
{
	// NULL is accepted only together with size 0.
	if (size < 0 || (bytes == NULL && size > 0))
		return B_BAD_VALUE;
	size_t fixed = kit::FixedSizeOf(type);
	if (fixed != 0 && size_t(size) != fixed)
		return B_BAD_VALUE;
	// The terminator is part of the stored value, so "abc" takes 4 bytes and an empty string 1.
	// FindString depends on this, because it hands out the stored bytes as a C string.
	if (type == B_STRING_TYPE && (size == 0 || static_cast<const char*>(bytes)[size - 1] != '\0'))
		return B_BAD_VALUE;
	return B_OK;
}

std::vector<char> Bytes(const void* data, ssize_t size)
{
	const char* start = static_cast<const char*>(data);
	return std::vector<char>(start, start + size);
}

template <typename T>
std::vector<char> BytesOf(const T& value)
{
	return Bytes(&value, sizeof(T));
}

std::vector<char> RectBytes(const BRect& rect)
{
	// The array fixes the order left, top, right, bottom, whatever the layout of BRect. FindRect
	// and PrintValue read the four values back in this order.
	float values[4] = {rect.left, rect.top, rect.right, rect.bottom};
	return Bytes(values, sizeof(values));
}

std::vector<char> PointBytes(const BPoint& point)
{
	float values[2] = {point.x, point.y};
	return Bytes(values, sizeof(values));
}

// An empty result means that flattening failed; AddMessage turns it into B_ERROR.
std::vector<char> MessageBytes(const BMessage* message)
{
	ssize_t size = message->FlattenedSize();
	std::vector<char> bytes(static_cast<size_t>(size));
	if (message->Flatten(bytes.data(), size) != B_OK)
		bytes.clear();
	return bytes;
}

void AppendInt32(std::vector<char>& bytes, int32 value)
{
	const char* start = reinterpret_cast<const char*>(&value);
	bytes.insert(bytes.end(), start, start + sizeof(value));
}

void AppendText(std::vector<char>& bytes, const char* text)
{
	// No text is written as length -1 and an empty text as length 0, so ReadText can tell the two
	// apart.
	if (text == NULL) {
		AppendInt32(bytes, -1);
		return;
	}
	int32 length = int32(strlen(text));
	AppendInt32(bytes, length);
	bytes.insert(bytes.end(), text, text + length);
}

// A ref as bytes: device (int64), directory (int64), then the name and the
// path, each as an int32 length (-1 for none) and its bytes.
std::vector<char> RefBytes(const entry_ref& ref)
{
	// A ref with the name "a" and no path takes 8 + 8 for the numbers, 4 + 1 for the name and 4
	// for the missing path: 25 bytes.
	std::vector<char> bytes;
	int64 device = int64(ref.device);
	int64 directory = int64(ref.directory);
	bytes.insert(bytes.end(), reinterpret_cast<const char*>(&device),
	             reinterpret_cast<const char*>(&device) + sizeof(device));
	bytes.insert(bytes.end(), reinterpret_cast<const char*>(&directory),
	             reinterpret_cast<const char*>(&directory) + sizeof(directory));
	AppendText(bytes, ref.name);
	AppendText(bytes, ref.path());
	return bytes;
}

// Reads one length and its text and moves cursor past them. Returns false for malformed bytes; a
// missing text is no error but leaves present false.
bool ReadText(const char*& cursor, const char* end, std::string& text, bool& present)
{
	int32 length;
	if (end - cursor < ssize_t(sizeof(length)))
		return false;
	memcpy(&length, cursor, sizeof(length));
	cursor += sizeof(length);
	present = length >= 0;
	// Only -1 stands for a missing text; other negative lengths are malformed.
	if (length < 0)
		return length == -1;
	// The length is compared with the bytes that remain before anything is copied, so a length of
	// 100 with 10 bytes left is refused.
	if (end - cursor < length)
		return false;
	text.assign(cursor, size_t(length));
	cursor += length;
	// A zero byte inside would cut the text short once it is used as a C string.
	return text.find('\0') == std::string::npos;
}

status_t RefFromBytes(const void* data, ssize_t size, entry_ref* ref)
{
	const char* cursor = static_cast<const char*>(data);
	const char* end = cursor + size;
	int64 device;
	int64 directory;
	// Both numbers must be there before they are copied out, which takes at least 16 bytes.
	if (size < ssize_t(2 * sizeof(int64)))
		return B_BAD_DATA;
	memcpy(&device, cursor, sizeof(device));
	memcpy(&directory, cursor + sizeof(device), sizeof(directory));
	cursor += 2 * sizeof(int64);
	std::string name;
	std::string path;
	bool hasName;
	bool hasPath;
	// The path has to end exactly at the end of the data; bytes left over make the whole value
	// invalid.
	if (!ReadText(cursor, end, name, hasName) || !ReadText(cursor, end, path, hasPath) ||
	    cursor != end)
		return B_BAD_DATA;
	// The ref is assembled in a local, and the failures above return before it is assigned, so
	// *ref keeps its old value when decoding fails.
	entry_ref result(dev_t(device), ino_t(directory), hasName ? name.c_str() : NULL);
	if (hasPath)
		result.set_path(path.c_str());
	*ref = result;
	return B_OK;
}

template <typename T>
status_t FindValue(const BMessage* message, const char* name, type_code type, int32 index, T* value)
{
	if (value == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = message->FindData(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	// The copy takes sizeof(T) bytes, so an item of another length must not get that far. On
	// failure *value is left untouched.
	if (size != ssize_t(sizeof(T)))
		return B_BAD_DATA;
	memcpy(value, data, sizeof(T));
	return B_OK;
}

template <typename T>
T ValueOr(const BMessage* message, const char* name, type_code type, int32 index, T fallback)
{
	// Left uninitialized on purpose of the conditional below: it is read only after FindValue has
	// filled it.
	T value;
	return FindValue(message, name, type, index, &value) == B_OK ? value : fallback;
}

} // namespace

// #pragma mark - Private

BMessage::Data& BMessage::Private::Data()
{
	// Setters come through here and so create the block when it is missing. Getters test fData
	// themselves and answer with a default, which keeps a plain query from allocating.
	if (fMessage->fData == NULL)
		fMessage->fData = new BMessage::Data;
	return *fMessage->fData;
}

const std::vector<MessageField>* BMessage::Private::Fields() const
{
	// NULL means that there is no Data block; a message that has one may still have an empty list,
	// so callers have to deal with both.
	return fMessage->fData != NULL ? &fMessage->fData->fields : NULL;
}

void BMessage::Private::SetTarget(int32 token)
{
	Data().targetToken = token;
}

int32 BMessage::Private::Target() const
{
	return fMessage->fData != NULL ? fMessage->fData->targetToken : kit::kNullToken;
}

void BMessage::Private::SetReplyTo(const BMessenger& replyTo)
{
	Data().replyTo = replyTo;
}

void BMessage::Private::SetWaiter(std::shared_ptr<kit::ReplyWaiter> waiter)
{
	Data().waiter = std::move(waiter);
}

void BMessage::Private::SetDelivered()
{
	Data().wasDelivered = true;
}

void BMessage::Private::SetReply()
{
	Data().isReply = true;
}

// Takes the drop position and the offset that DropPoint returns later, and marks the message as
// dropped, which FilterMatches checks for filters that want only dropped or only programmed
// messages.
void BMessage::Private::SetDropped(float x, float y, float offsetX, float offsetY)
{
	BMessage::Data& data = Data();
	data.dropped = true;
	data.dropX = x;
	data.dropY = y;
	data.offsetX = offsetX;
	data.offsetY = offsetY;
}

void BMessage::Private::ClearDelivery()
{
	// Without a Data block there is no delivery state, and none is created just to be cleared.
	if (fMessage->fData == NULL)
		return;
	BMessage::Data& data = *fMessage->fData;
	data.targetToken = kit::kNullToken;
	data.replyTo = BMessenger();
	data.waiter.reset();
	data.wasDelivered = false;
	data.isReply = false;
	data.replied = false;
	data.dropped = false;
}

// #pragma mark - BMessage

BMessage::BMessage() : what(0), fData(NULL) {}

BMessage::BMessage(uint32 what) : what(what), fData(NULL) {}

// fData must be NULL before the assignment, since operator= looks at it to decide whether a block
// exists already.
BMessage::BMessage(const BMessage& other) : what(0), fData(NULL)
{
	*this = other;
}

BMessage::~BMessage()
{
	// SendReply works on fData, so this has to come before the delete. The local reply has no
	// waiter of its own, so its destruction sends nothing.
	if (fData != NULL && fData->waiter != nullptr && !fData->replied) {
		// The sender waits: tell it nobody will answer.
		BMessage noReply(B_NO_REPLY);
		SendReply(&noReply);
	}
	delete fData;
}

BMessage& BMessage::operator=(const BMessage& other)
{
	if (this == &other)
		return *this;
	what = other.what;
	// A source without a block makes this message empty too; an existing block is emptied and kept
	// for reuse.
	if (other.fData == NULL) {
		if (fData != NULL) {
			fData->fields.clear();
			Private(this).ClearDelivery();
		}
		return *this;
	}
	Private(this).Data();
	fData->fields = other.fData->fields;
	fData->targetToken = other.fData->targetToken;
	fData->replyTo = other.fData->replyTo;
	// One message alone is responsible for a waiter. If the copy shared it, destroying the copy
	// would tell the sender B_NO_REPLY while the original is still being handled.
	fData->waiter.reset();
	fData->wasDelivered = other.fData->wasDelivered;
	fData->isReply = other.fData->isReply;
	fData->replied = false;
	fData->dropped = other.fData->dropped;
	fData->dropX = other.fData->dropX;
	fData->dropY = other.fData->dropY;
	fData->offsetX = other.fData->offsetX;
	fData->offsetY = other.fData->offsetY;
	fData->currentSpecifier = other.fData->currentSpecifier;
	return *this;
}

status_t BMessage::GetInfo(type_code typeRequested, int32 index, const char** nameFound,
                           type_code* typeFound, int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	// The index counts only fields of the requested type. With an int32, a string and another
	// int32 field, B_INT32_TYPE and index 1 lead to the third field.
	int32 matches = 0;
	if (fData != NULL) {
		for (const MessageField& field : fData->fields) {
			if (typeRequested != B_ANY_TYPE && field.type != typeRequested)
				continue;
			if (matches++ != index)
				continue;
			// The name points into the field itself, so it holds only until the fields change.
			if (nameFound != NULL)
				*nameFound = field.name.c_str();
			if (typeFound != NULL)
				*typeFound = field.type;
			if (countFound != NULL)
				*countFound = int32(field.items.size());
			return B_OK;
		}
	}
	// With no match at all the type is to blame, otherwise the index was too high. An empty
	// message therefore gives B_BAD_TYPE, even for B_ANY_TYPE.
	return matches == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

status_t BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
                           type_code* typeFound, int32* countFound) const
{
	const char* name = NULL;
	status_t status = GetInfo(typeRequested, index, &name, typeFound, countFound);
	// The const version does the work; the name still belongs to the message and must not be
	// written to through this pointer.
	if (status == B_OK && nameFound != NULL)
		*nameFound = const_cast<char*>(name);
	return status;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	return GetInfo(name, typeFound, countFound, NULL);
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	return GetInfo(name, typeFound, NULL, fixedSize);
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound,
                           bool* fixedSize) const
{
	if (name == NULL)
		return B_BAD_VALUE;
	const MessageField* field = FieldNamed(fData, name);
	if (field == NULL) {
		// A missing field reports type 0 and count 0 besides the error, so a caller that looks
		// only at the count sees none. fixedSize is not touched.
		if (typeFound != NULL)
			*typeFound = 0;
		if (countFound != NULL)
			*countFound = 0;
		return B_NAME_NOT_FOUND;
	}
	if (typeFound != NULL)
		*typeFound = field->type;
	if (countFound != NULL)
		*countFound = int32(field->items.size());
	if (fixedSize != NULL)
		*fixedSize = field->fixedSize;
	return B_OK;
}

int32 BMessage::CountNames(type_code type) const
{
	if (fData == NULL)
		return 0;
	int32 count = 0;
	for (const MessageField& field : fData->fields) {
		if (type == B_ANY_TYPE || field.type == type)
			count++;
	}
	return count;
}

bool BMessage::IsEmpty() const
{
	return fData == NULL || fData->fields.empty();
}

bool BMessage::IsSystem() const
{
	// The first character of a four-character code is in the highest byte, so '_QIT' counts as a
	// system message.
	uint32 first = (what >> 24) & 0xff;
	return first == '_';
}

bool BMessage::IsReply() const
{
	return fData != NULL && fData->isReply;
}

namespace {

void PrintValue(type_code type, const std::vector<char>& item, int indent)
{
	const char* bytes = item.data();
	switch (type) {
		case B_STRING_TYPE:
			printf("string(\"%s\", %zu bytes)\n", bytes, item.size());
			return;
		case B_INT8_TYPE:
			printf("int8(%d)\n", int(*reinterpret_cast<const int8*>(bytes)));
			return;
		case B_INT16_TYPE: {
			int16 value;
			memcpy(&value, bytes, sizeof(value));
			printf("int16(%d)\n", int(value));
			return;
		}
		case B_INT32_TYPE: {
			int32 value;
			memcpy(&value, bytes, sizeof(value));
			printf("int32(%" B_PRId32 " or 0x%" B_PRIx32 ")\n", value, uint32(value));
			return;
		}
		case B_INT64_TYPE: {
			int64 value;
			memcpy(&value, bytes, sizeof(value));
			printf("int64(%" B_PRId64 ")\n", value);
			return;
		}
		case B_BOOL_TYPE:
			printf("bool(%s)\n", bytes[0] != 0 ? "true" : "false");
			return;
		case B_FLOAT_TYPE: {
			float value;
			memcpy(&value, bytes, sizeof(value));
			printf("float(%.4f)\n", double(value));
			return;
		}
		case B_DOUBLE_TYPE: {
			double value;
			memcpy(&value, bytes, sizeof(value));
			printf("double(%.8f)\n", value);
			return;
		}
		case B_POINTER_TYPE: {
			void* value;
			memcpy(&value, bytes, sizeof(value));
			printf("pointer(%p)\n", value);
			return;
		}
		case B_RECT_TYPE: {
			float v[4];
			memcpy(v, bytes, sizeof(v));
			printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", double(v[0]), double(v[1]),
			       double(v[2]), double(v[3]));
			return;
		}
		case B_POINT_TYPE: {
			float v[2];
			memcpy(v, bytes, sizeof(v));
			printf("BPoint(x:%.1f, y:%.1f)\n", double(v[0]), double(v[1]));
			return;
		}
		case B_MESSAGE_TYPE: {
			// Nesting is only as deep as the bytes allow; print a few levels.
			thread_local int depth = 0;
			BMemoryIO stream(bytes, item.size());
			BMessage message;
			// depth counts the nested messages being printed on this thread. From the 16th level
			// on, or when the bytes do not unflatten, the case falls out to the generic line with
			// type and size.
			if (depth < 16 && message.Unflatten(&stream) == B_OK) {
				printf("message\n%*s", indent, "");
				depth++;
				message.PrintToStream();
				depth--;
				return;
			}
			break;
		}
		default:
			break;
	}
	printf("(type 0x%" B_PRIx32 ", %zu bytes)\n", type, item.size());
}

} // namespace

void BMessage::PrintToStream() const
{
	// Splits the code into characters from the highest byte down, so 0x61626364 prints as 'abcd'.
	// A single byte outside 0x20 to 0x7e makes the whole code print as a hexadecimal number.
	char code[5] = {char(what >> 24), char(what >> 16), char(what >> 8), char(what), '\0'};
	bool printable = true;
	for (int i = 0; i < 4; i++)
		printable = printable && code[i] >= 0x20 && code[i] < 0x7f;
	if (printable)
		printf("BMessage('%s') {\n", code);
	else
		printf("BMessage(0x%" B_PRIx32 ") {\n", what);
	if (fData != NULL) {
		for (const MessageField& field : fData->fields) {
			for (size_t i = 0; i < field.items.size(); i++) {
				// Only fields with several values show an index.
				if (field.items.size() > 1)
					printf("        %s[%zu] = ", field.name.c_str(), i);
				else
					printf("        %s = ", field.name.c_str());
				PrintValue(field.type, field.items[i], 8);
			}
		}
	}
	printf("}\n");
}

status_t BMessage::Rename(const char* oldEntry, const char* newEntry)
{
	if (oldEntry == NULL || newEntry == NULL)
		return B_BAD_VALUE;
	MessageField* field = FieldNamed(fData, oldEntry);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	// This has to come before the next check, which would otherwise find the field itself and
	// report B_NAME_IN_USE. It comes after the lookup, so a missing field is reported even when
	// both names are equal.
	if (strcmp(oldEntry, newEntry) == 0)
		return B_OK;
	if (FieldNamed(fData, newEntry) != NULL)
		return B_NAME_IN_USE;
	field->name = newEntry;
	return B_OK;
}

bool BMessage::WasDelivered() const
{
	return fData != NULL && fData->wasDelivered;
}

bool BMessage::IsSourceWaiting() const
{
	// True from the time the waiter is set until the first reply; later replies get
	// B_DUPLICATE_REPLY.
	return fData != NULL && fData->waiter != nullptr && !fData->replied;
}

bool BMessage::IsSourceRemote() const
{
	return false;
}

BMessenger BMessage::ReturnAddress() const
{
	return fData != NULL ? fData->replyTo : BMessenger();
}

const BMessage* BMessage::Previous() const
{
	return NULL;
}

bool BMessage::WasDropped() const
{
	return fData != NULL && fData->dropped;
}

BPoint BMessage::DropPoint(BPoint* offset) const
{
	// A message that was not dropped yields default points, for the offset too, so the caller's
	// variable is set in both cases.
	if (fData == NULL || !fData->dropped) {
		if (offset != NULL)
			*offset = BPoint();
		return BPoint();
	}
	if (offset != NULL)
		*offset = BPoint(fData->offsetX, fData->offsetY);
	return BPoint(fData->dropX, fData->dropY);
}

status_t BMessage::SendReply(uint32 command, BHandler* replyTo)
{
	BMessage reply(command);
	return SendReply(&reply, replyTo);
}

status_t BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
	// Without a handler the messenger stays as constructed, with no target, and is passed on as
	// the reply address like that.
	BMessenger messenger;
	if (replyTo != NULL)
		messenger.SetTo(replyTo);
	return SendReply(reply, messenger, timeout);
}

status_t BMessage::SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout)
{
	if (reply == NULL)
		return B_BAD_VALUE;
	if (fData == NULL)
		return B_BAD_REPLY;
	// A sender blocked on a waiter gets the reply straight into the waiter's message, with no
	// queue involved, and the timeout plays no part. Without a waiter the reply is sent to the
	// stored address as an ordinary message.
	if (fData->waiter != nullptr) {
		if (fData->replied)
			return B_DUPLICATE_REPLY;
		// Set before the handover, so that a second reply is refused and the destructor does not
		// send B_NO_REPLY as well.
		fData->replied = true;
		std::shared_ptr<kit::ReplyWaiter> waiter = fData->waiter;
		{
			std::lock_guard<std::mutex> guard(waiter->lock);
			// The assignment also copies the reply's own delivery state, so the reply mark and the
			// reply address have to be set after it. The flag comes last, and all of it happens
			// under the lock, so a waiting thread that sees replied also sees the complete reply.
			waiter->reply = *reply;
			BMessage::Private(&waiter->reply).SetReply();
			BMessage::Private(&waiter->reply).SetReplyTo(replyTo);
			waiter->replied = true;
		}
		waiter->done.notify_all();
		return B_OK;
	}
	// Without a waiter, only a message that a looper has delivered can be answered.
	if (!fData->wasDelivered)
		return B_BAD_REPLY;
	BMessenger target = fData->replyTo;
	if (!target.IsValid())
		return B_BAD_REPLY;
	// The reply mark goes on a copy, so the caller's message stays unmarked and can be used again.
	BMessage copy(*reply);
	BMessage::Private(&copy).SetReply();
	return target.SendMessage(&copy, replyTo, timeout);
}

status_t BMessage::SendReply(uint32 command, BMessage* replyToReply)
{
	BMessage reply(command);
	return SendReply(&reply, replyToReply);
}

status_t BMessage::SendReply(BMessage* reply, BMessage* replyToReply, bigtime_t sendTimeout,
                             bigtime_t replyTimeout)
{
	if (reply == NULL || replyToReply == NULL)
		return B_BAD_VALUE;
	// This form sends the reply and waits for an answer to it, which takes a reply address. A
	// sender blocked on a waiter is refused, as the waiter has room for just one reply.
	if (fData == NULL || fData->waiter != nullptr || !fData->replyTo.IsValid())
		return B_BAD_REPLY;
	BMessage copy(*reply);
	BMessage::Private(&copy).SetReply();
	return fData->replyTo.SendMessage(&copy, replyToReply, sendTimeout, replyTimeout);
}

// #pragma mark - Specifiers

status_t BMessage::AddSpecifier(const char* property)
{
	BMessage specifier(B_DIRECT_SPECIFIER);
	specifier.AddString("property", property);
	return AddSpecifier(&specifier);
}

status_t BMessage::AddSpecifier(const char* property, int32 index)
{
	BMessage specifier(B_INDEX_SPECIFIER);
	specifier.AddString("property", property);
	specifier.AddInt32("index", index);
	return AddSpecifier(&specifier);
}

status_t BMessage::AddSpecifier(const char* property, int32 index, int32 range)
{
	// Only the range is checked; the index is stored as given.
	if (range < 0)
		return B_BAD_VALUE;
	BMessage specifier(B_RANGE_SPECIFIER);
	specifier.AddString("property", property);
	specifier.AddInt32("index", index);
	specifier.AddInt32("range", range);
	return AddSpecifier(&specifier);
}

status_t BMessage::AddSpecifier(const char* property, const char* name)
{
	BMessage specifier(B_NAME_SPECIFIER);
	specifier.AddString("property", property);
	specifier.AddString("name", name);
	return AddSpecifier(&specifier);
}

status_t BMessage::AddSpecifier(const BMessage* specifier)
{
	if (specifier == NULL)
		return B_BAD_VALUE;
	status_t status = AddMessage("specifiers", specifier);
	if (status != B_OK)
		return status;
	int32 count = 0;
	GetInfo("specifiers", NULL, &count);
	// The newest specifier becomes the current one: after the third is added the index is 2.
	// AddMessage succeeded, so the Data block exists.
	fData->currentSpecifier = count - 1;
	return B_OK;
}

status_t BMessage::SetCurrentSpecifier(int32 index)
{
	int32 count = 0;
	if (GetInfo("specifiers", NULL, &count) != B_OK)
		return B_BAD_INDEX;
	if (index < 0 || index >= count)
		return B_BAD_INDEX;
	// The count above came from an existing field, so fData cannot be NULL here.
	fData->currentSpecifier = index;
	return B_OK;
}

status_t BMessage::GetCurrentSpecifier(int32* index, BMessage* specifier, int32* what,
                                       const char** property) const
{
	if (fData == NULL || fData->currentSpecifier < 0)
		return B_BAD_SCRIPT_SYNTAX;
	if (index != NULL)
		*index = fData->currentSpecifier;
	// The property is returned as a pointer into the specifier message. If the caller supplies
	// none, this one keeps the text alive after the return, until the next such call on the same
	// thread.
	thread_local BMessage scratch;
	BMessage* target = specifier != NULL ? specifier : &scratch;
	status_t status = FindMessage("specifiers", fData->currentSpecifier, target);
	if (status != B_OK)
		return status;
	if (what != NULL)
		*what = int32(target->what);
	if (property != NULL)
		*property = target->GetString("property", (const char*)NULL);
	return B_OK;
}

bool BMessage::HasSpecifiers() const
{
	return fData != NULL && fData->currentSpecifier >= 0;
}

status_t BMessage::PopSpecifier()
{
	if (fData == NULL || fData->currentSpecifier < 0 || !fData->wasDelivered)
		return B_BAD_VALUE;
	// The specifier stays in its field; only the index moves down. After the last one it is -1,
	// and HasSpecifiers turns false.
	fData->currentSpecifier--;
	return B_OK;
}

// #pragma mark - Adding

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 count)
{
	// B_ANY_TYPE is the wildcard for lookups, so it cannot be the type of a field.
	if (name == NULL || type == B_ANY_TYPE)
		return B_BAD_VALUE;
	status_t status = CheckValue(type, data, numBytes);
	if (status != B_OK)
		return status;
	// For types of known size the caller's flag is overruled.
	if (kit::FixedSizeOf(type) != 0)
		isFixedSize = true;
	// CheckValue lets a zero size through only for types without a fixed size, so this stops a
	// caller from declaring such a field fixed at 0 bytes.
	if (isFixedSize && numBytes == 0)
		return B_BAD_VALUE;
	MessageField* field = FieldNamed(fData, name);
	if (field != NULL) {
		if (field->type != type)
			return B_BAD_TYPE;
		// The first item sets the size for a fixed-size field: after one of 6 bytes, one of 8 is
		// refused. Reading items[0] relies on a field having at least one item, which RemoveData
		// preserves.
		if (field->fixedSize && field->items[0].size() != size_t(numBytes))
			return B_BAD_VALUE;
	} else {
		// The first value settles type and fixedSize for the field; the flag passed with later
		// values does not change them.
		Private(this).Data().fields.push_back(MessageField{name, type, isFixedSize, {}});
		field = &fData->fields.back();
		// count is only a hint for how much room to reserve. It is capped, so 5000 reserves 1024,
		// and zero or a negative number reserves 1; more values can still be added.
		field->items.reserve(count > 0 ? size_t(std::min(count, 1024)) : 1);
	}
	field->items.push_back(Bytes(data, numBytes));
	return B_OK;
}

status_t BMessage::AddRect(const char* name, BRect rect)
{
	std::vector<char> bytes = RectBytes(rect);
	return AddData(name, B_RECT_TYPE, bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::AddPoint(const char* name, BPoint point)
{
	std::vector<char> bytes = PointBytes(point);
	return AddData(name, B_POINT_TYPE, bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::AddString(const char* name, const char* string)
{
	if (string == NULL)
		return B_BAD_VALUE;
	// Added as not fixed in size, so strings of different lengths can share a field. The extra
	// byte is the terminator that CheckValue asks for.
	return AddData(name, B_STRING_TYPE, string, ssize_t(strlen(string) + 1), false);
}

status_t BMessage::AddString(const char* name, const BString& string)
{
	return AddData(name, B_STRING_TYPE, string.String(), string.Length() + 1, false);
}

// Each use defines one Add method. The size of Type has to agree with FixedSizeOf(Code), or
// AddData would refuse each value.
#define KIT_ADD_VALUE(Name, Type, Code)                                                            \
	status_t BMessage::Add##Name(const char* name, Type value)                                     \
	{                                                                                              \
		return AddData(name, Code, &value, sizeof(value));                                         \
	}

KIT_ADD_VALUE(Int8, int8, B_INT8_TYPE)
KIT_ADD_VALUE(UInt8, uint8, B_UINT8_TYPE)
KIT_ADD_VALUE(Int16, int16, B_INT16_TYPE)
KIT_ADD_VALUE(UInt16, uint16, B_UINT16_TYPE)
KIT_ADD_VALUE(Int32, int32, B_INT32_TYPE)
KIT_ADD_VALUE(UInt32, uint32, B_UINT32_TYPE)
KIT_ADD_VALUE(Int64, int64, B_INT64_TYPE)
KIT_ADD_VALUE(UInt64, uint64, B_UINT64_TYPE)
KIT_ADD_VALUE(Float, float, B_FLOAT_TYPE)
KIT_ADD_VALUE(Double, double, B_DOUBLE_TYPE)

#undef KIT_ADD_VALUE

status_t BMessage::AddBool(const char* name, bool value)
{
	// Stored as one byte of 0 or 1, which does not depend on the size of bool.
	uint8 byte = value ? 1 : 0;
	return AddData(name, B_BOOL_TYPE, &byte, sizeof(byte));
}

status_t BMessage::AddPointer(const char* name, const void* pointer)
{
	// Stores the address itself, not what it points to, so the target must live as long as someone
	// may use the value.
	return AddData(name, B_POINTER_TYPE, &pointer, sizeof(pointer));
}

status_t BMessage::AddMessenger(const char* name, BMessenger messenger)
{
	std::vector<char> bytes = BMessenger::Private(&messenger).Bytes();
	return AddData(name, B_MESSENGER_TYPE, bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	std::vector<char> bytes = RefBytes(*ref);
	return AddData(name, B_REF_TYPE, bytes.data(), ssize_t(bytes.size()), false);
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == NULL)
		return B_BAD_VALUE;
	// The message is flattened now, so later changes to it do not show in the stored copy.
	std::vector<char> bytes = MessageBytes(message);
	if (bytes.empty())
		return B_ERROR;
	return AddData(name, B_MESSAGE_TYPE, bytes.data(), ssize_t(bytes.size()), false);
}

status_t BMessage::AddFlat(const char* name, const BFlattenable* object, int32 count)
{
	if (object == NULL)
		return B_BAD_VALUE;
	ssize_t size = object->FlattenedSize();
	// A negative size is an error code and is returned as such.
	if (size < 0)
		return status_t(size);
	std::vector<char> bytes(static_cast<size_t>(size));
	status_t status = object->Flatten(bytes.data(), size);
	if (status != B_OK)
		return status;
	// An object that flattens to 0 bytes is added as variable in size, since AddData refuses an
	// empty value for a fixed-size field.
	return AddData(name, object->TypeCode(), bytes.data(), size, object->IsFixedSize() && size > 0,
	               count);
}

status_t BMessage::AddFlat(const char* name, BFlattenable* object, int32 count)
{
	// The cast picks the const overload; without it this method would call itself without end.
	return AddFlat(name, static_cast<const BFlattenable*>(object), count);
}

// #pragma mark - Removing

status_t BMessage::RemoveData(const char* name, int32 index)
{
	if (name == NULL)
		return B_BAD_VALUE;
	if (index < 0)
		return B_BAD_INDEX;
	MessageField* field = FieldNamed(fData, name);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	if (size_t(index) >= field->items.size())
		return B_BAD_INDEX;
	field->items.erase(field->items.begin() + index);
	// A field goes together with its last value. AddData and ReplaceData read items[0] of an
	// existing field and count on this. Later values move down by one index.
	if (field->items.empty())
		return RemoveName(name);
	return B_OK;
}

status_t BMessage::RemoveName(const char* name)
{
	if (name == NULL)
		return B_BAD_VALUE;
	if (fData == NULL)
		return B_NAME_NOT_FOUND;
	auto& fields = fData->fields;
	auto found = std::find_if(fields.begin(), fields.end(),
	                          [&](const MessageField& f) { return f.name == name; });
	if (found == fields.end())
		return B_NAME_NOT_FOUND;
	fields.erase(found);
	return B_OK;
}

status_t BMessage::MakeEmpty()
{
	// Only the fields and the specifier position are reset. The code and the delivery state stay,
	// so a received message can still be answered after it was emptied.
	if (fData != NULL) {
		fData->fields.clear();
		fData->currentSpecifier = -1;
	}
	return B_OK;
}

// #pragma mark - Finding

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
	if (name == NULL)
		return B_BAD_VALUE;
	// A missing name is reported first, then a wrong type, then an index out of range.
	const MessageField* field = FieldNamed(fData, name);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || size_t(index) >= field->items.size())
		return B_BAD_INDEX;
	const std::vector<char>& item = field->items[size_t(index)];
	// The result points into the message: it holds until the value is replaced or removed or the
	// message is destroyed. Both outputs may be NULL, which HasData uses to test for presence
	// alone.
	if (data != NULL)
		*data = item.empty() ? kNoBytes.data() : item.data();
	if (numBytes != NULL)
		*numBytes = ssize_t(item.size());
	return B_OK;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	float values[4];
	if (rect == NULL)
		return B_BAD_VALUE;
	// The whole array is the value here, so FindValue copies 4 * 4 = 16 bytes, the fixed size of a
	// rectangle. rect is changed only on success.
	status_t status = FindValue(this, name, B_RECT_TYPE, index, &values);
	if (status == B_OK)
		rect->Set(values[0], values[1], values[2], values[3]);
	return status;
}

status_t BMessage::FindRect(const char* name, BRect* rect) const
{
	return FindRect(name, 0, rect);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	float values[2];
	if (point == NULL)
		return B_BAD_VALUE;
	status_t status = FindValue(this, name, B_POINT_TYPE, index, &values);
	if (status == B_OK)
		point->Set(values[0], values[1]);
	return status;
}

status_t BMessage::FindPoint(const char* name, BPoint* point) const
{
	return FindPoint(name, 0, point);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	const void* data;
	status_t status = FindData(name, B_STRING_TYPE, index, &data, NULL);
	// The string belongs to the message; the overload for BString copies it instead.
	if (status == B_OK)
		*string = static_cast<const char*>(data);
	return status;
}

status_t BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, BString* string) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_STRING_TYPE, index, &data, &size);
	// The stored size includes the terminator, so "abc" with 4 bytes gives a length of 3.
	// CheckValue refuses strings of size 0, so the result does not go below 0.
	if (status == B_OK)
		string->SetTo(static_cast<const char*>(data), int32(size - 1));
	return status;
}

status_t BMessage::FindString(const char* name, BString* string) const
{
	return FindString(name, 0, string);
}

// Each use defines a pair of methods, one with an index and one for the first value.
#define KIT_FIND_VALUE(Name, Type, Code)                                                           \
	status_t BMessage::Find##Name(const char* name, int32 index, Type* value) const                \
	{                                                                                              \
		return FindValue(this, name, Code, index, value);                                          \
	}                                                                                              \
	status_t BMessage::Find##Name(const char* name, Type* value) const                             \
	{                                                                                              \
		return FindValue(this, name, Code, 0, value);                                              \
	}

KIT_FIND_VALUE(Int8, int8, B_INT8_TYPE)
KIT_FIND_VALUE(UInt8, uint8, B_UINT8_TYPE)
KIT_FIND_VALUE(Int16, int16, B_INT16_TYPE)
KIT_FIND_VALUE(UInt16, uint16, B_UINT16_TYPE)
KIT_FIND_VALUE(Int32, int32, B_INT32_TYPE)
KIT_FIND_VALUE(UInt32, uint32, B_UINT32_TYPE)
KIT_FIND_VALUE(Int64, int64, B_INT64_TYPE)
KIT_FIND_VALUE(UInt64, uint64, B_UINT64_TYPE)
KIT_FIND_VALUE(Float, float, B_FLOAT_TYPE)
KIT_FIND_VALUE(Double, double, B_DOUBLE_TYPE)
KIT_FIND_VALUE(Pointer, void*, B_POINTER_TYPE)

#undef KIT_FIND_VALUE

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	// Read as a byte and then converted, so a nonzero byte other than 1 also counts as true.
	uint8 byte;
	if (value == NULL)
		return B_BAD_VALUE;
	status_t status = FindValue(this, name, B_BOOL_TYPE, index, &byte);
	if (status == B_OK)
		*value = byte != 0;
	return status;
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}

status_t BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const
{
	if (messenger == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_MESSENGER_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	return BMessenger::Private(messenger).SetBytes(data, size);
}

status_t BMessage::FindMessenger(const char* name, BMessenger* messenger) const
{
	return FindMessenger(name, 0, messenger);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
	if (ref == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_REF_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	return RefFromBytes(data, size, ref);
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
	return FindRef(name, 0, ref);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_MESSAGE_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	// The stream reads the stored bytes in place; Unflatten then builds a message of its own from
	// them.
	BMemoryIO stream(data, size_t(size));
	return message->Unflatten(&stream);
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}

status_t BMessage::FindFlat(const char* name, int32 index, BFlattenable* object) const
{
	if (name == NULL || object == NULL)
		return B_BAD_VALUE;
	type_code type;
	// The type comes from the field, and the object decides whether it can read it. An object may
	// accept several types, which is why its own TypeCode is not used for the lookup.
	if (GetInfo(name, &type) != B_OK)
		return B_NAME_NOT_FOUND;
	if (!object->AllowsTypeCode(type))
		return B_BAD_TYPE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	return object->Unflatten(type, data, size);
}

status_t BMessage::FindFlat(const char* name, BFlattenable* object) const
{
	return FindFlat(name, 0, object);
}

// #pragma mark - Replacing

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes)
{
	if (name == NULL || type == B_ANY_TYPE)
		return B_BAD_VALUE;
	MessageField* field = FieldNamed(fData, name);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	if (field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || size_t(index) >= field->items.size())
		return B_BAD_INDEX;
	status_t status = CheckValue(type, data, numBytes);
	if (status != B_OK)
		return status;
	// The size is compared with the first item even when that is the one being replaced, so a
	// fixed-size field keeps its size for good.
	if (field->fixedSize && field->items[0].size() != size_t(numBytes))
		return B_BAD_VALUE;
	// The new bytes are copied before the old ones are released, so data may point into the very
	// value that is replaced. Pointers from an earlier FindData on it are invalid afterwards.
	field->items[size_t(index)] = Bytes(data, numBytes);
	return B_OK;
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
	std::vector<char> bytes = RectBytes(rect);
	return ReplaceData(name, B_RECT_TYPE, index, bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::ReplaceRect(const char* name, BRect rect)
{
	return ReplaceRect(name, 0, rect);
}

status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
	std::vector<char> bytes = PointBytes(point);
	return ReplaceData(name, B_POINT_TYPE, index, bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::ReplacePoint(const char* name, BPoint point)
{
	return ReplacePoint(name, 0, point);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	if (string == NULL)
		return B_BAD_VALUE;
	// A string of another length is fine, because AddString does not make its field fixed in size.
	return ReplaceData(name, B_STRING_TYPE, index, string, ssize_t(strlen(string) + 1));
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const BString& string)
{
	return ReplaceData(name, B_STRING_TYPE, index, string.String(), string.Length() + 1);
}

status_t BMessage::ReplaceString(const char* name, const BString& string)
{
	return ReplaceString(name, 0, string);
}

// Like the Find methods these come in pairs. They do not create a field: a missing name gives
// B_NAME_NOT_FOUND.
#define KIT_REPLACE_VALUE(Name, Type, Code)                                                        \
	status_t BMessage::Replace##Name(const char* name, int32 index, Type value)                    \
	{                                                                                              \
		return ReplaceData(name, Code, index, &value, sizeof(value));                              \
	}                                                                                              \
	status_t BMessage::Replace##Name(const char* name, Type value)                                 \
	{                                                                                              \
		return ReplaceData(name, Code, 0, &value, sizeof(value));                                  \
	}

KIT_REPLACE_VALUE(Int8, int8, B_INT8_TYPE)
KIT_REPLACE_VALUE(UInt8, uint8, B_UINT8_TYPE)
KIT_REPLACE_VALUE(Int16, int16, B_INT16_TYPE)
KIT_REPLACE_VALUE(UInt16, uint16, B_UINT16_TYPE)
KIT_REPLACE_VALUE(Int32, int32, B_INT32_TYPE)
KIT_REPLACE_VALUE(UInt32, uint32, B_UINT32_TYPE)
KIT_REPLACE_VALUE(Int64, int64, B_INT64_TYPE)
KIT_REPLACE_VALUE(UInt64, uint64, B_UINT64_TYPE)
KIT_REPLACE_VALUE(Float, float, B_FLOAT_TYPE)
KIT_REPLACE_VALUE(Double, double, B_DOUBLE_TYPE)
KIT_REPLACE_VALUE(Pointer, const void*, B_POINTER_TYPE)

#undef KIT_REPLACE_VALUE

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	uint8 byte = value ? 1 : 0;
	return ReplaceData(name, B_BOOL_TYPE, index, &byte, sizeof(byte));
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
	return ReplaceBool(name, 0, value);
}

status_t BMessage::ReplaceMessenger(const char* name, int32 index, BMessenger messenger)
{
	std::vector<char> bytes = BMessenger::Private(&messenger).Bytes();
	return ReplaceData(name, B_MESSENGER_TYPE, index, bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::ReplaceMessenger(const char* name, BMessenger messenger)
{
	return ReplaceMessenger(name, 0, messenger);
}

status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	std::vector<char> bytes = RefBytes(*ref);
	return ReplaceData(name, B_REF_TYPE, index, bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
	return ReplaceRef(name, 0, ref);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	if (message == NULL)
		return B_BAD_VALUE;
	std::vector<char> bytes = MessageBytes(message);
	return ReplaceData(name, B_MESSAGE_TYPE, index, bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return ReplaceMessage(name, 0, message);
}

status_t BMessage::ReplaceFlat(const char* name, int32 index, BFlattenable* object)
{
	if (object == NULL)
		return B_BAD_VALUE;
	ssize_t size = object->FlattenedSize();
	// As in AddFlat, a negative size is an error code.
	if (size < 0)
		return status_t(size);
	std::vector<char> bytes(static_cast<size_t>(size));
	status_t status = object->Flatten(bytes.data(), size);
	if (status != B_OK)
		return status;
	// The object's type must be the field's type here; what AllowsTypeCode would accept does not
	// matter when writing.
	return ReplaceData(name, object->TypeCode(), index, bytes.data(), size);
}

status_t BMessage::ReplaceFlat(const char* name, BFlattenable* object)
{
	return ReplaceFlat(name, 0, object);
}

// #pragma mark - Presence

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
	// True only if name, type and index all fit. B_ANY_TYPE leaves out the type check.
	return FindData(name, type, index, NULL, NULL) == B_OK;
}

#define KIT_HAS_VALUE(Name, Code)                                                                  \
	bool BMessage::Has##Name(const char* name, int32 index) const                                  \
	{                                                                                              \
		return HasData(name, Code, index);                                                         \
	}

KIT_HAS_VALUE(Rect, B_RECT_TYPE)
KIT_HAS_VALUE(Point, B_POINT_TYPE)
KIT_HAS_VALUE(String, B_STRING_TYPE)
KIT_HAS_VALUE(Int8, B_INT8_TYPE)
KIT_HAS_VALUE(UInt8, B_UINT8_TYPE)
KIT_HAS_VALUE(Int16, B_INT16_TYPE)
KIT_HAS_VALUE(UInt16, B_UINT16_TYPE)
KIT_HAS_VALUE(Int32, B_INT32_TYPE)
KIT_HAS_VALUE(UInt32, B_UINT32_TYPE)
KIT_HAS_VALUE(Int64, B_INT64_TYPE)
KIT_HAS_VALUE(UInt64, B_UINT64_TYPE)
KIT_HAS_VALUE(Bool, B_BOOL_TYPE)
KIT_HAS_VALUE(Float, B_FLOAT_TYPE)
KIT_HAS_VALUE(Double, B_DOUBLE_TYPE)
KIT_HAS_VALUE(Color, B_RGB_COLOR_TYPE)
KIT_HAS_VALUE(Pointer, B_POINTER_TYPE)
KIT_HAS_VALUE(Messenger, B_MESSENGER_TYPE)
KIT_HAS_VALUE(Ref, B_REF_TYPE)
KIT_HAS_VALUE(Message, B_MESSAGE_TYPE)

#undef KIT_HAS_VALUE

bool BMessage::HasFlat(const char* name, const BFlattenable* object) const
{
	return HasFlat(name, 0, object);
}

bool BMessage::HasFlat(const char* name, int32 index, const BFlattenable* object) const
{
	type_code type;
	// The object only vets the type; its contents are not compared with the field.
	if (object == NULL || GetInfo(name, &type) != B_OK || !object->AllowsTypeCode(type))
		return false;
	// The type was just read from the field, so this comes down to checking the index.
	return HasData(name, type, index);
}

// #pragma mark - Values with defaults

#define KIT_GET_VALUE(Name, Type, Code)                                                            \
	Type BMessage::Get##Name(const char* name, Type defaultValue) const                            \
	{                                                                                              \
		return ValueOr(this, name, Code, 0, defaultValue);                                         \
	}                                                                                              \
	Type BMessage::Get##Name(const char* name, int32 index, Type defaultValue) const               \
	{                                                                                              \
		return ValueOr(this, name, Code, index, defaultValue);                                     \
	}

// The default is returned for a missing name, another type and a bad index alike, so a result
// equal to the default does not tell whether a value was stored.
KIT_GET_VALUE(Int8, int8, B_INT8_TYPE)
KIT_GET_VALUE(UInt8, uint8, B_UINT8_TYPE)
KIT_GET_VALUE(Int16, int16, B_INT16_TYPE)
KIT_GET_VALUE(UInt16, uint16, B_UINT16_TYPE)
KIT_GET_VALUE(Int32, int32, B_INT32_TYPE)
KIT_GET_VALUE(UInt32, uint32, B_UINT32_TYPE)
KIT_GET_VALUE(Int64, int64, B_INT64_TYPE)
KIT_GET_VALUE(UInt64, uint64, B_UINT64_TYPE)
KIT_GET_VALUE(Float, float, B_FLOAT_TYPE)
KIT_GET_VALUE(Double, double, B_DOUBLE_TYPE)
KIT_GET_VALUE(Pointer, const void*, B_POINTER_TYPE)

#undef KIT_GET_VALUE

bool BMessage::GetBool(const char* name, bool defaultValue) const
{
	return GetBool(name, 0, defaultValue);
}

bool BMessage::GetBool(const char* name, int32 index, bool defaultValue) const
{
	bool value;
	return FindBool(name, index, &value) == B_OK ? value : defaultValue;
}

const char* BMessage::GetString(const char* name, const char* defaultValue) const
{
	return GetString(name, 0, defaultValue);
}

const char* BMessage::GetString(const char* name, int32 index, const char* defaultValue) const
{
	const char* value;
	// The default is returned as the pointer that was passed in, not as a copy, so it must live as
	// long as the result is used.
	return FindString(name, index, &value) == B_OK ? value : defaultValue;
}

BRect BMessage::GetRect(const char* name, const BRect& defaultValue) const
{
	return GetRect(name, 0, defaultValue);
}

BRect BMessage::GetRect(const char* name, int32 index, const BRect& defaultValue) const
{
	BRect value;
	// The local is returned only after FindRect has filled it; on failure the caller's default is
	// copied.
	return FindRect(name, index, &value) == B_OK ? value : defaultValue;
}

BPoint BMessage::GetPoint(const char* name, const BPoint& defaultValue) const
{
	return GetPoint(name, 0, defaultValue);
}

BPoint BMessage::GetPoint(const char* name, int32 index, const BPoint& defaultValue) const
{
	BPoint value;
	return FindPoint(name, index, &value) == B_OK ? value : defaultValue;
}

// #pragma mark - Old style finders

BRect BMessage::FindRect(const char* name, int32 index) const
{
	// These finders return the value itself and have no way to report an error; a missing
	// rectangle comes back as a default BRect.
	return GetRect(name, index, BRect());
}

BPoint BMessage::FindPoint(const char* name, int32 index) const
{
	return GetPoint(name, index, BPoint());
}

const char* BMessage::FindString(const char* name, int32 index) const
{
	// NULL for a missing string differs from a stored empty one, which gives a pointer to its
	// terminator.
	return GetString(name, index, NULL);
}

int8 BMessage::FindInt8(const char* name, int32 index) const
{
	return GetInt8(name, index, 0);
}

int16 BMessage::FindInt16(const char* name, int32 index) const
{
	return GetInt16(name, index, 0);
}

int32 BMessage::FindInt32(const char* name, int32 index) const
{
	// A stored 0 and a missing field look the same here; FindInt32 with an output pointer tells
	// them apart.
	return GetInt32(name, index, 0);
}

int64 BMessage::FindInt64(const char* name, int32 index) const
{
	return GetInt64(name, index, 0);
}

bool BMessage::FindBool(const char* name, int32 index) const
{
	return GetBool(name, index, false);
}

float BMessage::FindFloat(const char* name, int32 index) const
{
	return GetFloat(name, index, 0.0f);
}

double BMessage::FindDouble(const char* name, int32 index) const
{
	return GetDouble(name, index, 0.0);
}

// #pragma mark - Comparing

bool BMessage::HasSameData(const BMessage& other, bool ignoreFieldOrder, bool deep) const
{
	// Codes and fields are compared; the delivery state, such as target or reply address, plays no
	// part.
	if (what != other.what)
		return false;
	// Stands in for a missing Data block, so a message that never had fields equals one whose
	// fields were removed.
	static const std::vector<MessageField> kNone;
	const std::vector<MessageField>& mine = fData != NULL ? fData->fields : kNone;
	const std::vector<MessageField>& theirs = other.fData != NULL ? other.fData->fields : kNone;
	if (mine.size() != theirs.size())
		return false;
	for (size_t i = 0; i < mine.size(); i++) {
		// With names unique and the number of fields equal, finding each of this message's fields
		// in the other one is enough; no second pass in the opposite direction is needed.
		// Otherwise the field at the same position has to match.
		const MessageField* match =
		    ignoreFieldOrder ? FieldNamed(other.fData, mine[i].name.c_str()) : &theirs[i];
		if (match == NULL || match->name != mine[i].name || match->type != mine[i].type ||
		    match->items.size() != mine[i].items.size())
			return false;
		// The order of values within a field counts even when the order of fields is ignored.
		for (size_t k = 0; k < mine[i].items.size(); k++) {
			// Past a few levels the bytes are compared instead.
			thread_local int depth = 0;
			// Nested messages with the same fields in another order have different bytes, so a
			// deep comparison unpacks them and applies the same rules inside.
			if (deep && mine[i].type == B_MESSAGE_TYPE && depth < 64) {
				BMessage a;
				BMessage b;
				// If either side does not unflatten, equal bytes still count as equal.
				if (FindMessage(mine[i].name.c_str(), int32(k), &a) != B_OK ||
				    other.FindMessage(mine[i].name.c_str(), int32(k), &b) != B_OK) {
					if (mine[i].items[k] != match->items[k])
						return false;
					continue;
				}
				// Raised only around the recursive call, so it is back at its old value before the
				// early return below.
				depth++;
				bool same = a.HasSameData(b, ignoreFieldOrder, deep);
				depth--;
				if (!same)
					return false;
			} else if (mine[i].items[k] != match->items[k])
				return false;
		}
	}
	return true;
}
