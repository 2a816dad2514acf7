/*
 * Reads the reply header's fields from their fixed offsets in its 240 bytes, as 32-bit
 * little-endian integers and one little-endian double, and writes the status back in place.
 */
#include "remote/protocol/reply_header.h"

#include "remote/protocol/wire_bytes.h"

namespace orv {

int32_t ReplyHeader::CameraNumber() const { return ReadInt32LE(bytes_.data() + CameraOffset); }
int32_t ReplyHeader::Position() const { return ReadInt32LE(bytes_.data() + PositionOffset); }
int32_t ReplyHeader::Status() const { return ReadInt32LE(bytes_.data() + StatusOffset); }
// The write goes into the same bytes the reply callback later sees, so a status the client sets
// (828 to 836) replaces the host's own.
void ReplyHeader::SetStatus(int32_t status) { WriteInt32LE(bytes_.data() + StatusOffset, status); }
double ReplyHeader::FrameTime() const { return ReadDoubleLE(bytes_.data() + FrameTimeOffset); }
int32_t ReplyHeader::Echo1() const { return ReadInt32LE(bytes_.data() + Echo1Offset); }
int32_t ReplyHeader::Echo2() const { return ReadInt32LE(bytes_.data() + Echo2Offset); }
int32_t ReplyHeader::PayloadLength() const { return ReadInt32LE(bytes_.data() + PayloadLengthOffset); }

} // namespace orv
