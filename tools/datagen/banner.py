"""The banner movie readme.swf: a small valid SWF that carries the panel's
marker at byte offset 9163 (followed by a zero byte)."""
import struct

BANNER_MARKER = b"MST"          # the panel compares the three bytes at MARKER_OFFSET with this
MARKER_OFFSET = 9163


def _tag(code, body):
    if len(body) < 0x3F:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


def _bits(values, nbits):
    """Pack signed values of nbits each, after a 5-bit count, MSB first."""
    s = format(nbits, "05b") + "".join(format(v & ((1 << nbits) - 1), "0%db" % nbits)
                                      for v in values)
    s += "0" * (-len(s) % 8)
    return bytes(int(s[i:i + 8], 2) for i in range(0, len(s), 8))


def _rect(xmin, xmax, ymin, ymax):
    return _bits([xmin, xmax, ymin, ymax], 15)


def _shape(width, height, rgb):
    """DefineShape 1: a filled rectangle, width x height twips."""
    body = struct.pack("<H", 1) + _rect(0, width, 0, height)
    body += bytes([1, 0x00]) + bytes(rgb)          # one solid fill
    body += bytes([0])                               # no line styles
    body += bytes([0x10])                            # 1 fill bit, 0 line bits
    # records as a bit string: style change (moveto + fill0), 4 straight edges, end
    bits = ""
    # StyleChangeRecord: TypeFlag 0, StateNewStyles 0, StateLineStyle 0,
    # StateFillStyle1 1, StateFillStyle0 0, StateMoveTo 1
    bits += "0" + "0" + "0" + "1" + "0" + "1"
    nb = 15
    bits += format(nb, "05b") + format(0, "015b") + format(0, "015b")
    bits += "1"                                      # FillStyle1 index (1 bit)

    def line(dx, dy):
        # StraightEdge: TypeFlag 1, StraightFlag 1, NumBits-2 (4 bits), general/vert
        n = 15
        b = "1" + "1" + format(n - 2, "04b")
        if dx and dy:
            return b + "1" + format(dx & 0x7FFF, "015b") + format(dy & 0x7FFF, "015b")
        if dx:
            return b + "0" + "0" + format(dx & 0x7FFF, "015b")
        return b + "0" + "1" + format(dy & 0x7FFF, "015b")
    bits += line(width, 0) + line(0, height) + line(-width, 0) + line(0, -height)
    bits += "000000"                                 # EndShapeRecord
    bits += "0" * (-len(bits) % 8)
    body += bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return _tag(2, body)


def movie():
    w, h = 129 * 20, 58 * 20
    header_rest = _rect(0, w, 0, h) + struct.pack("<HH", 12 << 8, 1)
    tags = _tag(69, struct.pack("<I", 0))                       # FileAttributes
    tags += _tag(9, bytes((0x20, 0x20, 0x20)))                   # SetBackgroundColor
    tags += _shape(w, h, (0xC0, 0x20, 0x20))
    tags += _tag(26, bytes([0x06]) + struct.pack("<HH", 1, 1) + bytes([0x00]))  # PlaceObject2 id 1 depth 1, identity matrix
    # DefineBinaryData holds padding and the marker at the fixed offset
    prefix = 8 + len(header_rest) + len(tags) + 6 + 6       # tag header + id + reserved
    pad = MARKER_OFFSET - prefix
    if pad < 0:
        raise ValueError("marker offset too small for the movie's tags")
    data = b"\0" * pad + BANNER_MARKER + b"\0" * 13
    tags += _tag(87, struct.pack("<HI", 2, 0) + data)
    tags += _tag(1, b"")                                      # ShowFrame
    tags += _tag(0, b"")                                      # End
    body = header_rest + tags
    return b"FWS" + bytes([9]) + struct.pack("<I", 8 + len(body)) + body


def marker_of(data):
    """What the panel reads: text from MARKER_OFFSET to the first zero byte,
    its first three bytes, blanks trimmed."""
    head = data[:9300]
    if len(head) < MARKER_OFFSET + 3:
        return b""
    text = head[MARKER_OFFSET:].split(b"\0")[0]
    return text[:3].strip(b" ")
