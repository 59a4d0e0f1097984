// Any bytes given to BMessage::Unflatten give a message or an error; a message
// that was read flattens to bytes that read back to the same message.
#include <DataIO.h>
#include <Message.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace {

std::vector<char> Flat(const BMessage& message)
{
	std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
	if (message.Flatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
		abort();
	return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMemoryIO stream(data, size);
	BMessage message;
	if (message.Unflatten(&stream) != B_OK)
		return 0;
	// It read exactly the message, not what follows: in the kit's own form
	// that is its flattened size; a message in the platform's form ("HMF1")
	// is flattened in the kit's form, so there the bytes read must hold the
	// whole message and nothing else.
	off_t read = stream.Position();
	if (size >= 4 && memcmp(data, "HMF1", 4) == 0) {
		BMemoryIO exact(data, size_t(read));
		BMessage alone;
		if (alone.Unflatten(&exact) != B_OK || exact.Position() != read ||
		    !alone.HasSameData(message))
			abort();
	} else if (read != message.FlattenedSize())
		abort();

	std::vector<char> bytes = Flat(message);
	BMessage again;
	if (again.Unflatten(bytes.data()) != B_OK)
		abort();
	if (!again.HasSameData(message) || Flat(again) != bytes)
		abort();

	// The buffer form reads the same message when it has all the bytes.
	std::vector<char> copy(reinterpret_cast<const char*>(data),
	                       reinterpret_cast<const char*>(data) + size);
	BMessage fromBuffer;
	if (fromBuffer.Unflatten(copy.data()) != B_OK || !fromBuffer.HasSameData(message))
		abort();

	// Every value can be looked at.
	for (int32 i = 0; i < message.CountNames(B_ANY_TYPE); i++) {
		const char* name;
		type_code type;
		int32 count;
		if (message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) != B_OK)
			abort();
		for (int32 k = 0; k < count; k++) {
			const void* value;
			ssize_t valueSize;
			if (message.FindData(name, type, k, &value, &valueSize) != B_OK)
				abort();
			BMessage inner;
			if (type == B_MESSAGE_TYPE)
				message.FindMessage(name, k, &inner);
		}
	}
	return 0;
}
