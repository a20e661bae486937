"""Writing and reading the panel's text files: GBK, CR LF after every line."""
import os


def write_lines(path, lines):
    data = b"".join(line.encode("gbk") + b"\r\n" for line in lines)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read_lines(path):
    """Lines as the panel reads them: CR LF, lone CR or lone LF end a line."""
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("gbk")
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines
