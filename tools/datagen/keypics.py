"""Wubi key pictures wb-<letter>.bmp: 65 x 72 Windows bitmaps showing the
key's Wubi 86 roots as the usual rhyme."""
ROOTS = {
    "g": "王旁青头戋五一", "f": "土士二干十寸雨", "d": "大犬三羊古石厂", "s": "木丁西",
    "a": "工戈草头右框七", "h": "目具上止卜虎皮", "j": "日早两竖与虫依", "k": "口与川字根稀",
    "l": "田甲方框四车力", "m": "山由贝下框几", "t": "禾竹一撇双人立反文条头共三一",
    "r": "白手看头三二斤", "e": "月彡乃用家衣底", "w": "人和八三四里",
    "q": "金勺缺点无尾鱼犬旁留乂儿一点夕氏无七", "y": "言文方广在四一高头一捺谁人去",
    "u": "立辛两点六门疒", "i": "水旁兴头小倒立", "o": "火业头四点米", "p": "之宝盖摘礻衤",
    "n": "已半巳满不出己左框折尸心和羽", "b": "子耳了也框向上", "v": "女刀九臼山朝西",
    "c": "又巴马丢矢矣", "x": "慈母无心弓和匕幼无力", "z": "学习键万能键",
}
WIDTH, HEIGHT = 65, 72
PER_LINE = 5


def draw(letter, font_path):
    from PIL import Image, ImageDraw, ImageFont
    img = Image.new("RGB", (WIDTH, HEIGHT), (255, 255, 240))
    d = ImageDraw.Draw(img)
    big = ImageFont.truetype(font_path, 16, index=0)
    small = ImageFont.truetype(font_path, 12, index=0)
    d.rectangle([0, 0, WIDTH - 1, HEIGHT - 1], outline=(128, 128, 128))
    d.text((3, 1), letter.upper(), font=big, fill=(200, 0, 0))
    d.text((18, 3), ROOTS[letter][:1] if letter != "z" else "", font=small, fill=(0, 0, 160))
    text = ROOTS[letter]
    y = 20
    for i in range(0, len(text), PER_LINE):
        d.text((2, y), text[i:i + PER_LINE], font=small, fill=(0, 0, 0))
        y += 13
    return img


def write_all(out_dir, font_path):
    import os
    names = []
    for letter in sorted(ROOTS):
        name = "wb-%s.bmp" % letter
        draw(letter, font_path).save(os.path.join(out_dir, name), format="BMP")
        names.append(name)
    return names
