// Flattening of messages.
//
// Format, version 1. All integers are little-endian.
//
//   header (20 bytes)
//     uint32  magic, the bytes "VMsg"
//     uint32  version, 1
//     uint32  total size in bytes, this header included
//     uint32  what
//     uint32  field count
//   fields, one after the other:
//     uint32  type code
//     uint32  flags: bit 0 set when every value has the same size
//     uint32  name length, then the name's bytes (no NUL)
//     uint32  value count, at least 1
//     fixed size:  uint32 value size (not 0), then count values of that size
//     otherwise:   for each value a uint32 size, then its bytes
//
// The total size ends the message exactly, so a message can be followed by
// other bytes. Values of the types with a known size (int32, rect, ...) must
// have that size and strings must end with a NUL. Every length is checked
// against what is left of the input before anything is allocated.
#include <Message.h>

#include <DataIO.h>

#include "platform/app/MessagePrivate.h"

#include <string.h>

#include <algorithm>
#include <string>
#include <unordered_set>

using kit::MessageField;

namespace {

const char kMagic[4] = {'V', 'M', 's', 'g'};
const uint32 kVersion = 1;
const size_t kHeaderSize = 20;
const uint32 kFixedSizeFlag = 0x1;
// Large enough for any message worth keeping; protects a reader of a stream.
const uint32 kMaxMessageSize = 0x40000000;

void Put32(char*& out, uint32 value)
{
	memcpy(out, &value, sizeof(value));
	out += sizeof(value);
}

void PutBytes(char*& out, const void* bytes, size_t size)
{
	if (size > 0)
		memcpy(out, bytes, size);
	out += size;
}

uint32 Get32(const char* in)
{
	uint32 value;
	memcpy(&value, in, sizeof(value));
	return value;
}

size_t FieldSize(const MessageField& field)
{
	size_t size = 4 * sizeof(uint32) + field.name.size();
	if (field.fixedSize)
		return size + sizeof(uint32) + field.items.size() * field.items[0].size();
	for (const std::vector<char>& item : field.items)
		size += sizeof(uint32) + item.size();
	return size;
}

// Reads the input front to back, never past its end.
class Reader {
public:
	Reader(const char* data, size_t size) : fData(data), fLeft(size) {}

	size_t Left() const { return fLeft; }

	bool Read32(uint32* value)
	{
		if (fLeft < sizeof(uint32))
			return false;
		*value = Get32(fData);
		Skip(sizeof(uint32));
		return true;
	}

	bool ReadBytes(size_t size, const char** bytes)
	{
		if (fLeft < size)
			return false;
		*bytes = fData;
		Skip(size);
		return true;
	}

private:
	void Skip(size_t size)
	{
		fData += size;
		fLeft -= size;
	}

	const char* fData;
	size_t fLeft;
};

bool ValidValue(type_code type, const char* bytes, size_t size)
{
	size_t fixed = kit::FixedSizeOf(type);
	if (fixed != 0 && size != fixed)
		return false;
	if (type == B_STRING_TYPE && (size == 0 || bytes[size - 1] != '\0'))
		return false;
	return true;
}

status_t ParseField(Reader& reader, MessageField& field)
{
	uint32 type;
	uint32 flags;
	uint32 nameLength;
	const char* name;
	uint32 count;
	if (!reader.Read32(&type) || !reader.Read32(&flags) || !reader.Read32(&nameLength) ||
	    !reader.ReadBytes(nameLength, &name) || !reader.Read32(&count))
		return B_BAD_DATA;
	if ((flags & ~kFixedSizeFlag) != 0 || count == 0 || type == B_ANY_TYPE ||
	    memchr(name, '\0', nameLength) != NULL)
		return B_BAD_DATA;
	bool fixedSize = (flags & kFixedSizeFlag) != 0;
	if (kit::FixedSizeOf(type) != 0 && !fixedSize)
		return B_BAD_DATA;
	field.name.assign(name, nameLength);
	field.type = type;
	field.fixedSize = fixedSize;

	if (fixedSize) {
		uint32 size;
		if (!reader.Read32(&size) || size == 0)
			return B_BAD_DATA;
		if (uint64(size) * count > reader.Left())
			return B_BAD_DATA;
		field.items.reserve(count);
		for (uint32 i = 0; i < count; i++) {
			const char* bytes = NULL;
			reader.ReadBytes(size, &bytes);
			if (!ValidValue(type, bytes, size))
				return B_BAD_DATA;
			field.items.emplace_back(bytes, bytes + size);
		}
		return B_OK;
	}

	// Each value needs at least its size word.
	if (uint64(count) * sizeof(uint32) > reader.Left())
		return B_BAD_DATA;
	field.items.reserve(count);
	for (uint32 i = 0; i < count; i++) {
		uint32 size;
		const char* bytes;
		if (!reader.Read32(&size) || !reader.ReadBytes(size, &bytes) ||
		    !ValidValue(type, bytes, size))
			return B_BAD_DATA;
		field.items.emplace_back(bytes, bytes + size);
	}
	return B_OK;
}

// The total size a header announces, or 0 when it is not a header.
uint32 TotalSize(const char* header)
{
	if (memcmp(header, kMagic, sizeof(kMagic)) != 0 || Get32(header + 4) != kVersion)
		return 0;
	uint32 total = Get32(header + 8);
	if (total < kHeaderSize || total > kMaxMessageSize)
		return 0;
	return total;
}

// Parses a whole flattened message of exactly size bytes.
status_t Parse(const char* data, size_t size, uint32* what, std::vector<MessageField>& fields)
{
	if (size < kHeaderSize || TotalSize(data) != size)
		return B_BAD_DATA;
	*what = Get32(data + 12);
	uint32 count = Get32(data + 16);
	Reader reader(data + kHeaderSize, size - kHeaderSize);
	// The smallest field takes 20 bytes: type, flags, name length, count
	// and one value's size, with an empty name and value.
	if (uint64(count) * 20 > reader.Left())
		return B_BAD_DATA;
	fields.reserve(count);
	std::unordered_set<std::string> names;
	names.reserve(count);
	for (uint32 i = 0; i < count; i++) {
		MessageField field;
		status_t status = ParseField(reader, field);
		if (status != B_OK)
			return status;
		if (!names.insert(field.name).second)
			return B_BAD_DATA;
		fields.push_back(std::move(field));
	}
	return reader.Left() == 0 ? B_OK : B_BAD_DATA;
}

// The platform's own form ("HMF1", little-endian), as resource files and
// attributes written there carry it: a header of 12 words and a hash table,
// 24-byte field headers, then each field's name and items in a data area.
const char kPlatformMagic[4] = {'H', 'M', 'F', '1'};
const size_t kPlatformFixedHeader = 48;
const uint32 kPlatformMaxBuckets = 1 << 16;

// The size of the header with its hash table, or 0 when it is not one.
uint32 PlatformHeaderSize(const char* header)
{
	if (memcmp(header, kPlatformMagic, sizeof(kPlatformMagic)) != 0 || (Get32(header + 8) & 1) == 0)
		return 0;
	uint32 buckets = Get32(header + 44);
	return buckets > kPlatformMaxBuckets ? 0 : uint32(kPlatformFixedHeader + 4 * buckets);
}

// The total size announced by a whole header, or 0.
uint32 PlatformTotalSize(const char* header, uint32 headerSize)
{
	uint64 total = uint64(headerSize) + uint64(Get32(header + 40)) * 24 + Get32(header + 36);
	return total > kMaxMessageSize ? 0 : uint32(total);
}

status_t ParsePlatform(const char* data, size_t size, uint32* what,
                       std::vector<MessageField>& fields)
{
	uint32 headerSize = PlatformHeaderSize(data);
	if (headerSize == 0 || size < headerSize || PlatformTotalSize(data, headerSize) != size)
		return B_BAD_DATA;
	*what = Get32(data + 4);
	uint32 count = Get32(data + 40);
	const char* headers = data + headerSize;
	const char* area = headers + size_t(count) * 24;
	size_t areaSize = Get32(data + 36);
	std::unordered_set<std::string> names;
	for (uint32 i = 0; i < count; i++) {
		const char* h = headers + size_t(i) * 24;
		uint16 flags = uint16(uint8(h[0]) | uint8(h[1]) << 8);
		uint16 nameLength = uint16(uint8(h[2]) | uint8(h[3]) << 8);
		MessageField field;
		field.type = Get32(h + 4);
		uint32 items = Get32(h + 8), dataSize = Get32(h + 12), offset = Get32(h + 16);
		if ((flags & 1) == 0 || items == 0)
			continue;
		if (nameLength == 0 || offset > areaSize || nameLength > areaSize - offset ||
		    dataSize > areaSize - offset - nameLength || area[offset + nameLength - 1] != '\0' ||
		    field.type == B_ANY_TYPE)
			return B_BAD_DATA;
		field.name.assign(area + offset, nameLength - 1);
		if (field.name.find('\0') != std::string::npos || !names.insert(field.name).second)
			return B_BAD_DATA;
		bool fixed = (flags & 2) != 0;
		field.fixedSize = fixed || kit::FixedSizeOf(field.type) != 0;
		Reader reader(area + offset + nameLength, dataSize);
		// Items of a fixed size are not empty, so their count is bounded by the
		// bytes there are.
		if (fixed && (dataSize % items != 0 || dataSize < items))
			return B_BAD_DATA;
		if (!fixed && uint64(items) * sizeof(uint32) > dataSize)
			return B_BAD_DATA;
		field.items.reserve(items);
		for (uint32 k = 0; k < items; k++) {
			uint32 itemSize = fixed ? dataSize / items : 0;
			const char* bytes;
			if ((!fixed && !reader.Read32(&itemSize)) || !reader.ReadBytes(itemSize, &bytes) ||
			    !ValidValue(field.type, bytes, itemSize))
				return B_BAD_DATA;
			field.items.emplace_back(bytes, bytes + itemSize);
		}
		if (field.fixedSize) {
			for (const std::vector<char>& item : field.items) {
				if (item.size() != field.items[0].size() || item.empty())
					return B_BAD_DATA;
			}
		}
		fields.push_back(std::move(field));
	}
	return B_OK;
}

} // namespace

ssize_t BMessage::FlattenedSize() const
{
	size_t size = kHeaderSize;
	if (fData != NULL) {
		for (const MessageField& field : fData->fields)
			size += FieldSize(field);
	}
	return ssize_t(size);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == NULL)
		return B_BAD_VALUE;
	ssize_t needed = FlattenedSize();
	if (size < needed)
		return B_BUFFER_OVERFLOW;
	if (needed > ssize_t(kMaxMessageSize))
		return B_NO_MEMORY;
	char* out = buffer;
	PutBytes(out, kMagic, sizeof(kMagic));
	Put32(out, kVersion);
	Put32(out, uint32(needed));
	Put32(out, what);
	Put32(out, fData != NULL ? uint32(fData->fields.size()) : 0);
	if (fData == NULL)
		return B_OK;
	for (const MessageField& field : fData->fields) {
		Put32(out, field.type);
		Put32(out, field.fixedSize ? kFixedSizeFlag : 0);
		Put32(out, uint32(field.name.size()));
		PutBytes(out, field.name.data(), field.name.size());
		Put32(out, uint32(field.items.size()));
		if (field.fixedSize)
			Put32(out, uint32(field.items[0].size()));
		for (const std::vector<char>& item : field.items) {
			if (!field.fixedSize)
				Put32(out, uint32(item.size()));
			PutBytes(out, item.data(), item.size());
		}
	}
	return B_OK;
}

status_t BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	if (stream == NULL)
		return B_BAD_VALUE;
	ssize_t needed = FlattenedSize();
	std::vector<char> buffer(static_cast<size_t>(needed));
	status_t status = Flatten(buffer.data(), needed);
	if (status != B_OK)
		return status;
	status = stream->WriteExactly(buffer.data(), buffer.size());
	if (status != B_OK)
		return status;
	if (size != NULL)
		*size = needed;
	return B_OK;
}

namespace {

status_t Adopt(BMessage* message, uint32 what, std::vector<MessageField>& fields)
{
	message->MakeEmpty();
	BMessage::Private(message).ClearDelivery();
	message->what = what;
	if (!fields.empty())
		BMessage::Private(message).Data().fields = std::move(fields);
	return B_OK;
}

} // namespace

status_t BMessage::Unflatten(const char* flatBuffer)
{
	if (flatBuffer == NULL)
		return B_BAD_VALUE;
	uint32 newWhat;
	std::vector<MessageField> fields;
	status_t status;
	if (uint32 headerSize = PlatformHeaderSize(flatBuffer)) {
		uint32 total = PlatformTotalSize(flatBuffer, headerSize);
		if (total == 0)
			return B_BAD_DATA;
		status = ParsePlatform(flatBuffer, total, &newWhat, fields);
	} else {
		uint32 total = TotalSize(flatBuffer);
		if (total == 0)
			return B_NOT_A_MESSAGE;
		status = Parse(flatBuffer, total, &newWhat, fields);
	}
	if (status != B_OK)
		return status;
	return Adopt(this, newWhat, fields);
}

status_t BMessage::Unflatten(BDataIO* stream)
{
	if (stream == NULL)
		return B_BAD_VALUE;
	char header[kHeaderSize];
	status_t status = stream->ReadExactly(header, sizeof(header));
	if (status != B_OK)
		return status == B_IO_ERROR ? B_BAD_DATA : status;
	// Grow the buffer only as the bytes arrive, so a lying header cannot
	// make us allocate much.
	std::vector<char> buffer(header, header + sizeof(header));
	auto readTo = [&](size_t total) {
		const size_t kChunk = 64 * 1024;
		while (buffer.size() < total) {
			size_t size = std::min(kChunk, total - buffer.size());
			size_t offset = buffer.size();
			buffer.resize(offset + size);
			if (stream->ReadExactly(buffer.data() + offset, size) != B_OK)
				return false;
		}
		return true;
	};
	bool platform = memcmp(header, kPlatformMagic, sizeof(kPlatformMagic)) == 0;
	uint32 total = platform ? 0 : TotalSize(header);
	if (platform) {
		if (!readTo(kPlatformFixedHeader))
			return B_BAD_DATA;
		uint32 headerSize = PlatformHeaderSize(buffer.data());
		if (headerSize == 0 || !readTo(headerSize))
			return B_BAD_DATA;
		total = PlatformTotalSize(buffer.data(), headerSize);
		if (total == 0)
			return B_BAD_DATA;
	} else if (total == 0) {
		return B_NOT_A_MESSAGE;
	}
	if (!readTo(total))
		return B_BAD_DATA;
	uint32 newWhat;
	std::vector<MessageField> fields;
	status = platform ? ParsePlatform(buffer.data(), buffer.size(), &newWhat, fields)
	                  : Parse(buffer.data(), buffer.size(), &newWhat, fields);
	if (status != B_OK)
		return status;
	return Adopt(this, newWhat, fields);
}
