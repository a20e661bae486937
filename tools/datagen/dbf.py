"""dBASE III table writer and reader (one or more character fields)."""
import struct

FIXED_DATE = (100, 1, 1)        # year-1900, month, day written into every header
LANGUAGE_GBK = 0x7A             # code page mark: PRC GBK (936)


def write(path, fields, records, language=LANGUAGE_GBK):
    """fields: [(name, width)] character fields; records: [tuple of bytes]."""
    header_len = 32 + 32 * len(fields) + 1
    record_len = 1 + sum(w for _, w in fields)
    out = bytearray()
    out += struct.pack("<B3BIHH", 0x03, *FIXED_DATE, len(records), header_len, record_len)
    out += bytes(17) + bytes([language]) + bytes(2)
    offset = 1
    for name, width in fields:
        nb = name.encode("ascii")
        if len(nb) > 10:
            raise ValueError("field name too long: %s" % name)
        out += nb + bytes(11 - len(nb)) + b"C" + struct.pack("<I", offset)
        out += bytes([width, 0]) + bytes(14)
        offset += width
    out += b"\r"
    for rec in records:
        out += b" "
        for (name, width), value in zip(fields, rec):
            if len(value) > width:
                raise ValueError("value longer than %s: %r" % (name, value))
            out += value + b" " * (width - len(value))
    out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


def read(path):
    """(fields, [tuple of bytes with trailing blanks removed]); deleted records skipped."""
    with open(path, "rb") as f:
        data = f.read()
    version, _y, _m, _d, n, header_len, record_len = struct.unpack("<B3BIHH", data[:12])
    if version != 0x03:
        raise ValueError("not a dBASE III table")
    fields, pos = [], 32
    while data[pos] != 0x0D:
        name = data[pos:pos + 11].split(b"\0")[0].decode("ascii")
        if data[pos + 11:pos + 12] != b"C":
            raise ValueError("only character fields are read")
        fields.append((name, data[pos + 16]))
        pos += 32
    if pos + 1 != header_len or record_len != 1 + sum(w for _, w in fields):
        raise ValueError("inconsistent header")
    out = []
    for i in range(n):
        rec = data[header_len + i * record_len: header_len + (i + 1) * record_len]
        if len(rec) != record_len:
            raise ValueError("table shorter than its record count")
        if rec[:1] == b"*":
            continue
        vals, p = [], 1
        for _, w in fields:
            vals.append(rec[p:p + w].rstrip(b" "))
            p += w
        out.append(tuple(vals))
    return fields, out
