// Big-endian fields of the translation kit's streams, whatever the host.
#ifndef KIT_TRANSLATION_BIG_ENDIAN_H
#define KIT_TRANSLATION_BIG_ENDIAN_H

#include <SupportDefs.h>

#include <string.h>

namespace kit {

// The casts come before the shifts because a plain uint8 promotes to a signed int, where a shift
// by 24 can reach the sign bit.
inline uint32 BigEndian32(const uint8* p)
{
	return ((uint32)p[0] << 24) | ((uint32)p[1] << 16) | ((uint32)p[2] << 8) | p[3];
}

// memcpy carries the bit pattern over unchanged; a cast would convert the number.
inline float BigEndianFloat(const uint8* p)
{
	uint32 bits = BigEndian32(p);
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

inline void PutBigEndian32(uint8* p, uint32 value)
{
	p[0] = value >> 24;
	p[1] = value >> 16;
	p[2] = value >> 8;
	p[3] = value;
}

inline void PutBigEndianFloat(uint8* p, float value)
{
	uint32 bits;
	memcpy(&bits, &value, sizeof(bits));
	PutBigEndian32(p, bits);
}

} // namespace kit

#endif
