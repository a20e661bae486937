"""Reads a phrase table with python3-dbfread after a killed append loop.

Exit status 0 when every record it lists is whole: a blank deletion flag, a value that decodes
as GBK and is either one of the first N records of the original table or "测试" + a number.
usage: check_table.py TABLE ORIGINAL"""
import re
import sys

import dbfread

APPENDED = re.compile("^测试[0-9]+$")


def values(path):
    return [r["CIZU"] for r in dbfread.DBF(path, encoding="gbk", char_decode_errors="strict")]


def main():
    table, original = sys.argv[1], sys.argv[2]
    before = values(original)
    try:
        after = values(table)
    except Exception as error:  # noqa: BLE001 - any failure to read is a damaged table
        print("unreadable:", error)
        return 1
    if after[:len(before)] != before:
        print("the original records changed")
        return 1
    bad = [v for v in after[len(before):] if not APPENDED.match(v)]
    if bad:
        print("torn records:", bad[:5])
        return 1
    print(len(after) - len(before))
    return 0


if __name__ == "__main__":
    sys.exit(main())
