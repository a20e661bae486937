"""The help page "_墨鼠台使用说明.html": one self-contained Chinese HTML page
(inline CSS, the panel's picture inline, no script) that opens offline.

Its worked examples are read from the level files and the phrase list being
generated, so that every click sequence it teaches works on the data it ships
with."""
import base64
import html
import os

FILE_NAME = "_墨鼠台使用说明.html"
ASSET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "assets", "panel.png")

KEY_ROWS = ["qwertyuiop", "asdfghjkl;", "zxcvbnm"]
KEY_ORDER = "".join(KEY_ROWS)
INITIAL_OF_KEY = {"i": "sh", "u": "ch", "v": "zh", "a": "", "o": "", "e": ""}

# The picture is 475 x 334 pixels (frame included); each label sits on the part it names.
CALLOUTS = [
    (1, 240, 52, "文字输入窗口", "可以用键盘在这里打字；开始时显示简要说明，双击清除。"),
    (2, 118, 87, "中 / 英", "切换中文和英文（也可以在文字窗口按 Alt+J）。"),
    (3, 60, 107, "当前客户窗口", "显示字将送到哪个窗口（您最后点过的编辑器）。"),
    (4, 285, 107, "跟随 / 固定", "面板是跟着您点的位置走，还是固定不动。"),
    (5, 328, 107, "发送", "把文字输入窗口里的全部内容送到编辑器（Alt+F）。"),
    (6, 60, 138, "汉字键（27 个）", "左键输入键上的字，右键进入下一层。"),
    (7, 200, 153, "银色条", "左键 = 回车，右键 = 退格。"),
    (8, 200, 193, "绿色条", "与银色条相同：左键回车，右键退格。"),
    (9, 352, 162, "Tab / Shift / Ctrl", "点一下按住，再点一下松开，可与其他键组合。"),
    (10, 352, 200, "?帮助", "打开本页；右键关闭剪贴板收集。"),
    (11, 352, 219, "五笔", "在拼音和五笔之间切换（Alt+K）。"),
    (12, 420, 160, "词组表", "列出以刚输入的字开头的词组，点一下输入整个词。"),
    (13, 110, 280, "符号板", "左键输入第一个符号，右键输入第二个。"),
    (14, 250, 280, "遥控编辑键", "在编辑器里移动光标、删除、复制、粘贴、撤消。"),
    (15, 332, 290, "句子窗口", "常用句子：左键看全文，右键输入，双击删除。"),
    (16, 232, 88, "繁", "勾选后送出的字都是繁体字，面板上仍显示简体。"),
    (17, 272, 88, "悬 / 右", "悬：悬停点击开或关；右：下一次悬停是右键。"),
    (18, 440, 88, "预测", "勾选后词组表先列出接下来最可能输入的词。"),
    (19, 445, 110, "选窗", "下一次悬停选定要输入的窗口，不点进去。"),
]

# The pictures of the features beyond the first panel, taken by the end-to-end run
# (scripts/update-docs-pictures.sh copies them here and makes this page again).
PICTURES = {
    "traditional": ("help-traditional.png", "勾选[繁]的面板"),
    "prediction": ("help-prediction.png", "预测打开时的词组表，接下来的词前面带→"),
    "dwell": ("help-dwell.png", "悬停点击：鼠标停在键上，键下的红条走完就点一下"),
    "zoom": ("help-zoom.png", "放大到 150% 的面板"),
    "settings": ("help-settings.png", "托盘菜单：繁体、预测、悬停时间和大小都在这里选"),
}

CSS = """
body{margin:0;background:#f4f7f2;color:#1d2b1d;font:16px/1.75 "Microsoft YaHei","SimSun","WenQuanYi Zen Hei",sans-serif}
header{background:#0b5d1e;color:#fff;padding:24px 32px}
header h1{margin:0;font-size:30px;letter-spacing:2px}
header p{margin:6px 0 0;color:#cfe9cf}
nav{background:#e3eee0;padding:10px 32px;border-bottom:1px solid #c5d8c0}
nav a{color:#0b5d1e;margin-right:18px;text-decoration:none;white-space:nowrap}
main{max-width:980px;margin:0 auto;padding:8px 32px 48px}
h2{border-left:6px solid #19a33a;padding-left:12px;margin-top:40px;color:#0b5d1e}
h3{color:#24572c;margin-bottom:4px}
.figure{position:relative;width:760px;max-width:100%;margin:16px 0}
.figure img{width:100%;display:block;border:1px solid #789;image-rendering:pixelated}
.tag{position:absolute;transform:translate(-50%,-50%);width:22px;height:22px;border-radius:11px;background:#e02020;
color:#fff;font:bold 13px/22px sans-serif;text-align:center;box-shadow:0 0 0 2px #fff}
ol.legend{columns:2;column-gap:32px;padding-left:24px}
ol.legend li{break-inside:avoid;margin-bottom:6px}
table{border-collapse:collapse;margin:12px 0}
td,th{border:1px solid #9bb59b;padding:4px 10px;text-align:center}
th{background:#dcebd8}
table.keys td{width:64px;background:#111;color:#c0c0c0;font-size:18px}
table.keys td b{color:#0f0;margin-right:2px}
table.keys td small{display:block;color:#ffd23f;font-size:12px;line-height:1.2}
.step{background:#fff;border:1px solid #c5d8c0;border-radius:6px;padding:10px 16px;margin:10px 0}
.k{display:inline-block;min-width:20px;padding:0 6px;border:1px solid #555;border-radius:4px;background:#222;
color:#ddd;font-family:monospace;text-align:center}
.tip{background:#fff8d6;border:1px solid #e8d27a;border-radius:6px;padding:8px 14px}
footer{color:#6a7a6a;font-size:13px;text-align:center;padding:24px}
img.shot{display:block;max-width:100%;border:1px solid #789;margin:12px 0}
"""


def _esc(text):
    return html.escape(text, quote=True)


def _picture(key):
    name, alt = PICTURES[key]
    with open(os.path.join(os.path.dirname(ASSET), name), "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return "<img class=\"shot\" alt=\"%s\" src=\"data:image/png;base64,%s\">\n" % (_esc(alt), data)


def _final_of(tip):
    return tip.split("-")[0]


def _level1(files, key):
    return files.get("new%s.dat" % key, [])


def _examples(files, layout):
    """One-, two- and three-click examples that hold on this data."""
    top = {line[0]: line[1:] for line in layout if line}
    one = [(k, top[k]) for k in ("d", "i", "z") if k in top]

    def find_level1(key, final):
        for i, line in enumerate(_level1(files, key)):
            if len(line) >= 2 and _final_of(line[1:]) == final:
                return KEY_ORDER[i], line[0], line[1:]
        return None

    two = []
    for key, final in (("m", "en"), ("b", "ian"), ("h", "ao")):
        found = find_level1(key, final)
        if found:
            two.append((key, top.get(key, ""), found))
    three = []
    for key, final, pick in (("b", "en", 2), ("v", "ong", 3), ("i", "i-h", 1)):
        found = None
        for i, line in enumerate(_level1(files, key)):
            if len(line) >= 2 and line[1:] == final:
                found = (KEY_ORDER[i], line[0], line[1:])
        if not found:
            continue
        syllable = files.get("bb%s%s.txt" % (INITIAL_OF_KEY.get(key, key), found[2]), [])
        if len(syllable) > pick and syllable[pick]:
            three.append((key, top.get(key, ""), found, KEY_ORDER[pick], syllable[pick]))
    return one, two, three


def _rhyme_table(layout):
    finals = {"q": "iu", "w": "an", "e": "e", "r": "uan", "t": "ong", "y": "ou", "u": "u", "i": "i",
              "o": "o(uo)", "p": "ing", "a": "a", "s": "ao", "d": "ian", "f": "en", "g": "ei", "h": "uai",
              "j": "ie", "k": "ua(ia)", "l": "iang(uang)", ";": "ei", "z": "ai", "x": "ue", "c": "un",
              "v": "eng", "b": "ang", "n": "in", "m": "iao"}
    top = {line[0]: line[1:] for line in layout if line}
    rows = []
    for row in KEY_ROWS:
        cells = "".join("<td><b>%s</b>%s<small>%s</small></td>" % (_esc(k), _esc(top.get(k, "")), finals[k])
                        for k in row)
        rows.append("<tr>%s</tr>" % cells)
    return '<table class="keys">%s</table>' % "".join(rows)


def page(files, layout, phrases):
    """The page's text; files: the level files by name (lists of lines), layout:
    the 27 top-level captions, phrases: the phrase table in order."""
    with open(ASSET, "rb") as f:
        picture = base64.b64encode(f.read()).decode("ascii")
    one, two, three = _examples(files, layout)
    zhong = [p for p in phrases if p.startswith("中")][:4]

    out = []
    w = out.append
    w("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n")
    w("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n")
    w("<title>墨鼠台使用说明</title>\n<style>%s</style>\n</head>\n<body>\n" % CSS.strip())
    w("<header><h1>墨鼠台使用说明</h1><p>只用鼠标输入汉字的屏幕输入平台 —— 带您走上轻松输入之路</p></header>\n")
    w("<nav><a href=\"#parts\">面板各部分</a><a href=\"#rhyme\">口诀</a><a href=\"#hanzi\">输入汉字</a>"
      "<a href=\"#wubi\">五笔</a><a href=\"#phrase\">词组</a><a href=\"#sentence\">句子</a>"
      "<a href=\"#symbol\">英文和符号</a><a href=\"#remote\">遥控编辑</a><a href=\"#traditional\">繁体输出</a>"
      "<a href=\"#predict\">预测和学习</a><a href=\"#dwell\">悬停点击</a><a href=\"#scan\">扫描</a><a href=\"#clipboard\">剪贴板和直接输入</a><a href=\"#size\">大小</a>"
      "<a href=\"#tray\">托盘图标</a><a href=\"#settings\">设置文件</a>"
      "<a href=\"#speed\">提高速度</a></nav>\n<main>\n")

    w("<h2 id=\"start\">第一次使用</h2>\n")
    w("<div class=\"step\"><b>1.</b> 打开要写字的程序（记事本、Word、网页上的输入框……），"
      "用鼠标在要输入的地方<b>点一下</b>，让光标在那里闪烁。</div>\n")
    w("<div class=\"step\"><b>2.</b> 在墨鼠台的汉字键上<b>点一下</b>，字就出现在刚才的光标处。"
      "面板不会抢走光标，可以一直点下去。</div>\n")
    w("<div class=\"step\"><b>3.</b> 在编辑器里同一个地方连点两下（两次按鼠标之间不移动），"
      "可以隐藏或者重新打开面板。</div>\n")
    w("<p class=\"tip\">如果个别程序收不到字，可以先在面板的文字输入窗口里输入，再点 [发送]。</p>\n")

    w("<h2 id=\"parts\">面板各部分</h2>\n<div class=\"figure\">")
    w("<img alt=\"墨鼠台面板\" src=\"data:image/png;base64,%s\">" % picture)
    for number, x, y, _, _ in CALLOUTS:
        w("<span class=\"tag\" style=\"left:%.1f%%;top:%.1f%%\">%d</span>" % (x * 100 / 475, y * 100 / 334, number))
    w("</div>\n<ol class=\"legend\">\n")
    for _, _, _, name, what in CALLOUTS:
        w("<li><b>%s</b>：%s</li>\n" % (_esc(name), _esc(what)))
    w("</ol>\n<p>鼠标停在任何一个键上，都会出现它的小提示。</p>\n")

    w("<h2 id=\"rhyme\">键盘口诀</h2>\n")
    w("<p>27 个汉字键排成键盘上三行字母的样子。键上的<b>字母是声母</b>（<span class=\"k\">i</span> = sh，"
      "<span class=\"k\">u</span> = ch，<span class=\"k\">v</span> = zh，<span class=\"k\">a</span>"
      "<span class=\"k\">o</span><span class=\"k\">e</span> 表示没有声母），键上<b>汉字的韵母</b>就是这个位置代表的韵母。"
      "三句口诀记住全部位置：</p>\n")
    w("<p style=\"font-size:22px;letter-spacing:4px\"><b>求万了软同 有出是我平<br>阿嫂电分给 怀姐夸两为<br>"
      "在学村正帮您妙</b></p>\n")
    w(_rhyme_table(layout))
    w("\n<p>黄色小字是每个位置代表的韵母。</p>\n")

    w("<h2 id=\"hanzi\">输入汉字：声母 + 韵母 + 选字</h2>\n")
    w("<p><b>左键</b>点一个键：输入键上显示的字。<b>右键</b>点一个键：进入下一层。最多三下就能输入一个字。</p>\n")
    w("<h3>点一下的字（第一层）</h3>\n<p>最常用的字就在键上：</p><ul>\n")
    for key, char in one:
        w("<li>左键点 <span class=\"k\">%s</span> 键上的“%s”，输入 <b>%s</b></li>\n" % (_esc(key), _esc(char), _esc(char)))
    w("</ul>\n<h3>点两下的字（第二层）</h3>\n")
    w("<p>右键点声母键，27 个键换成这个声母的字，每个韵母一个字，键下写着韵母；再用左键点要的字。</p><ul>\n")
    for key, shown, (k2, char, tip) in two:
        w("<li>右键点 <span class=\"k\">%s</span>（%s），再左键点 <span class=\"k\">%s</span> 位置上的“%s”（%s），"
          "输入 <b>%s</b></li>\n" % (_esc(key), _esc(shown), _esc(k2), _esc(char), _esc(tip), _esc(char)))
    w("</ul>\n<h3>点三下的字（第三层）</h3>\n")
    w("<p>右键点声母键，再右键点韵母的字，27 个键换成这个音节的全部汉字（常用的在前），左键或右键点要的字。</p><ul>\n")
    for key, shown, (k2, char2, tip), k3, char in three:
        w("<li>右键点 <span class=\"k\">%s</span>（%s），右键点 <span class=\"k\">%s</span> 位置上的“%s”（%s），"
          "再点 <span class=\"k\">%s</span> 键上的 <b>%s</b></li>\n"
          % (_esc(key), _esc(shown), _esc(k2), _esc(char2), _esc(tip), _esc(k3), _esc(char)))
    w("</ul>\n<h3>笔画分组</h3>\n")
    w("<p>一个韵母的字很多时，按第一笔分成几组，键下的小字写着韵母和笔画，比如“i-hs”表示韵母 i、第一笔是横或竖。"
      "笔画：<b>h</b> 横，<b>s</b> 竖，<b>p</b> 撇，<b>d</b> 点，<b>z</b> 折；<b>x</b> 是不常用的字。</p>\n")
    w("<h3>用键盘</h3>\n<p>在面板的文字输入窗口里，打字母等于右键点那个键：第一个字母选声母，第二个选韵母，"
      "第三个字母输入那个键上的字；空格键输入最后一个字母所在键上的字；<span class=\"k\">'</span> 键退回上一层。</p>\n")
    if three:
        key, _, (k2, _, _), k3, char = three[0]
        w("<p>例如依次打 <span class=\"k\">%s</span><span class=\"k\">%s</span><span class=\"k\">%s</span> 输入“%s”。</p>\n"
          % (_esc(key), _esc(k2), _esc(k3), _esc(char)))

    w("<h2 id=\"wubi\">五笔：不会读的字</h2>\n")
    w("<p>点 [五笔]（或在文字窗口按 <span class=\"k\">Alt</span>+<span class=\"k\">K</span>）切换到五笔，键上换成五笔字根的字，"
      "鼠标停在键上时旁边显示这个键的字根图。在文字窗口里打一到三个五笔编码，再按空格输入；"
      "也可以用鼠标一层层点。再点 [拼音] 回到拼音。</p>\n")

    w("<h2 id=\"phrase\">词组</h2>\n")
    w("<p>每输入一个字，右边的词组表就列出以这个字开头的词组。点一下词组，它就<b>代替</b>刚输入的那个字，一次输入整个词。</p>\n")
    if zhong:
        w("<p>例如输入“中”以后，词组表里有 %s 等。</p>\n" % "、".join("“%s”" % _esc(p) for p in zhong))
    w("<p>词组表会学习：您常用的新词会记下来，下次直接出现。</p>\n")

    w("<h2 id=\"sentence\">句子</h2>\n")
    w("<p>句子窗口（编辑键右边）保存常用的话，比如问候、地址、签名。<b>左键</b>点一句，在上面显示全文；"
      "<b>右键</b>点一句，整句输入到编辑器；<b>双击</b>删除这一句。按住 Shift 或 Ctrl 可以选中几句，"
      "再点<b>黄色键</b>一起删除。在其他程序里复制的长文字也会自动收进这里。关闭面板时句子保存在 email.txt。</p>\n")

    w("<h2 id=\"symbol\">英文和符号</h2>\n")
    w("<p>点 [中]/[英]（或 <span class=\"k\">Alt</span>+<span class=\"k\">J</span>）切换中英文。英文状态下，"
      "<b>左键</b>点键输入小写字母，<b>右键</b>输入大写字母。</p>\n")
    w("<p>银色的符号板上每个键有两个符号：左键输入第一个，右键输入第二个。例如 “!1” 键：左键输入 <b>!</b>，右键输入 <b>1</b>。"
      "中文标点（，。、“”《》……）在符号板和 <span class=\"k\">;</span> 键的下一层里。</p>\n")

    w("<h2 id=\"remote\">遥控编辑</h2>\n")
    w("<p>不用离开鼠标就能修改编辑器里的文字，这些键都作用在您最后点过的编辑器上：</p>\n<table>\n"
      "<tr><th>键</th><th>作用</th><th>键</th><th>作用</th></tr>\n"
      "<tr><td>← →</td><td>左右移动光标（右键：同时选中）</td><td>↑ ↓</td><td>上下移动光标</td></tr>\n"
      "<tr><td>头 / 尾</td><td>到行首 / 行尾</td><td>上 / 下</td><td>上翻一页 / 下翻一页</td></tr>\n"
      "<tr><td>※ ☆</td><td>向后删除</td><td>复制</td><td>复制选中的文字</td></tr>\n"
      "<tr><td>粘贴</td><td>粘贴</td><td>剪切</td><td>复制并删除</td></tr>\n"
      "<tr><td>撤消</td><td>撤消上一步</td><td>Tab Shift Ctrl</td><td>点一下按住，再点一下松开</td></tr>\n"
      "</table>\n")

    w("<h2 id=\"traditional\">繁体输出</h2>\n")
    w("<p>勾选 [中]/[英] 旁边的 [繁]（或托盘菜单的“繁体输出”），面板送到编辑器的字就都是繁体字："
      "汉字键、词组、五笔、符号板、句子和 [发送] 都一样，面板上仍然显示简体。转换按词进行，"
      "比如“头发”变成“頭髮”，“发展”变成“發展”；先输入的字，会随后面的字改成这个词要的写法。"
      "每次启动时是关着的。</p>\n")
    w(_picture("traditional"))

    w("<h2 id=\"predict\">预测和学习</h2>\n")
    w("<p>勾选 [预测]（或托盘菜单的“预测”），每输入一个字，词组表上面几行就列出以这个字开头的词组和"
      "<b>接下来最可能输入的词</b>。接下来的词前面带 <b>→</b>，点一下就接在后面输入；其他的词组点一下仍然代替刚输入的字。"
      "排在前面的是能省最多点击的。每行右端的小格里是这个词后面最可能跟的标点，比如“，”“。”，"
      "括号或引号没关上时是后半个“」”“）”；点这个小格，词和标点一起输入，标点不用再点。打开预测时面板下面还多出一排四个词语表，接着列出排在第12到31位的词和词组，"
      "点一下和点词组表里的一样；关掉预测，这一排就收起来。</p>\n")
    w("<p>墨鼠台会从您送出的文字里学习（不从剪贴板收集的文字里学），常用的词和前后搭配记在 learnt.txt 里，"
      "越用越准；一个词一个字一个字地输入过两次，它就成了词组表里的词组。不打开预测时，您常用的词组也会排在前面。"
      "托盘菜单的“清除学习”问过您以后清空学到的内容。</p>\n")
    w(_picture("prediction"))

    w("<h2 id=\"dwell\">悬停点击</h2>\n")
    w("<p>能移动鼠标、但按键困难时用：点 [悬] 键（或托盘菜单的“悬停点击”）打开。鼠标在面板的键、列表、词组或按钮上"
      "<b>停住不动</b>一会儿（0.8 秒，托盘菜单里可以选 0.3 到 3 秒），就等于在那里点一下；键下的红条显示时间，"
      "移动超过 4 个点就重新计时。点过一次以后，要移开鼠标才会再点。</p>\n")
    w("<p>[右]：下一次悬停是右键（汉字键的下一层）。[选窗]：下一次悬停在面板外的窗口上，就把它选为要输入的窗口，"
      "但不点进去。悬停不会在别的程序里点击。在 [悬] 上悬停一次就关闭悬停点击。</p>\n")
    w(_picture("dwell"))

    w("<h2 id=\"scan\">扫描</h2>\n")
    w("<p>不能移动鼠标、只能按一个开关时用：在托盘菜单或面板的 [菜单] 里选“扫描”。红条按扫描间隔（1 秒，"
      "可选 0.3 到 3 秒）一行一行走过面板：按一下开关键（F12，可改成 F11、空格、回车，或在任何地方按的鼠标中键、右键、侧键）选中红条所在的一行，"
      "红条再一个一个走过这一行的键，再按一下就点那个键。打开预测时，第一行是词组表。[右] 让下一次是右键，"
      "[选窗] 按标题一个一个走过其他程序的窗口，选中的就是要输入的窗口。“两键扫描”用两个键：一个走、一个选。"
      "扫描打开时开关键只给墨鼠台用，其他键不受影响。扫描时换了开关键（或打开两键扫描），要在 10 秒内按一下新键才换成，"
      "这期间原来的键照常用；10 秒内不按，仍用原来的键。</p>\n")

    w("<h2 id=\"clipboard\">剪贴板和直接输入</h2>\n")
    w("<p>墨鼠台把字送进编辑器时借用一下剪贴板，编辑器读到以后，马上把您原来复制的内容放回去（文字、带格式的文字、"
      "图片等都一样），所以您自己按 Ctrl+V 贴出来的还是您复制的东西。放回之前别的程序又复制了新内容，就留着新的。"
      "密码管理器标为私密的内容不会被保存，送字以后剪贴板是空的。[粘贴] 贴出您复制的内容，[重复] 再输入一遍刚才送出的字。</p>\n")
    w("<p>点 [直] 键（[英] 和 [繁] 之间，或托盘菜单的“直接输入”）打开<b>直接输入</b>：字像打字一样直接打进编辑器，"
      "完全不用剪贴板；再点一次关闭，设置保存在 settings.ini 里。命令行窗口、Windows 终端和远程桌面收不好这样打的字，"
      "送到那里时仍然用剪贴板。以管理员身份运行的程序收不到墨鼠台送的字：这时面板响一声，灰色提示行说明原因，"
      "字留在文字窗口里。</p>\n")

    w("<h2 id=\"size\">大小</h2>\n")
    w("<p>面板跟着屏幕的 DPI 缩放（移到另一个 DPI 的显示器上也一样），托盘菜单的“大小”还可以在这之上放大到 "
      "100% 至 300%：字、键的图、能点的地方和词组表的行都一起变大。键的提示显示在面板下面（在屏幕底部时在上面），"
      "不会挡住键。</p>\n")
    w(_picture("zoom"))

    w("<h2 id=\"tray\">托盘图标</h2>\n")
    w("<p>任务栏右下角的小图标就是墨鼠台：<b>左键</b>点它显示面板，<b>双击</b>恢复最小化的面板，"
      "<b>右键</b>点它打开菜单：“屏幕保护”启动屏幕保护程序，“ziziz”显示面板，“繁体输出”、“预测”、“直接输入”打开或关闭，"
      "“清除学习”清空学到的内容，“悬停点击”和悬停时间，“大小”，“退出”关闭墨鼠台（句子自动保存）。</p>\n")

    w("<h2 id=\"settings\">设置文件</h2>\n")
    w("<p>面板放在哪里、放大多少、悬停点击和悬停时间、预测开没开，都保存在面板文件夹里的 settings.ini 里，"
      "下次启动时恢复（原来的位置不在任何显示器上时，面板回到原来设计的位置）。"
      "settings.ini 损坏时用默认设置，原文件另存为 settings.damaged.ini，面板会告诉您；读不出来的文件不会被覆盖。</p>\n")
    w(_picture("settings"))

    w("<h2 id=\"speed\">怎样提高速度</h2>\n<ul>\n"
      "<li>先记住三句口诀，知道每个韵母在哪个位置，就不用看着找。</li>\n"
      "<li>手轻轻放在鼠标上，食指管左键、中指管右键，左右键交替点，少移动多点击。</li>\n"
      "<li>常用的词点词组，常用的话存成句子，一次输入一串字。</li>\n"
      "<li>每天练十分钟，很快就能越点越快。</li>\n</ul>\n")
    w("</main>\n<footer>墨鼠台 2002.07.01 · 本页可以离线打开，与 ziziz.exe 放在同一个文件夹里。</footer>\n</body>\n</html>\n")
    return "".join(out)


def write(out_dir, files, layout, phrases):
    with open(os.path.join(out_dir, FILE_NAME), "w", encoding="utf-8", newline="\n") as f:
        f.write(page(files, layout, phrases))


def from_data(data_dir):
    """The page's inputs read back from a data folder datagen made: the level files, the layout
    list user5.txt and the phrase table cz.dbf."""
    import dbf
    from textfile import read_lines
    files = {}
    for name in os.listdir(data_dir):
        if (name.startswith("new") and name.endswith(".dat")) or (name.startswith("bb") and name.endswith(".txt")):
            files[name] = read_lines(os.path.join(data_dir, name))
    layout = read_lines(os.path.join(data_dir, "user5.txt"))
    _, records = dbf.read(os.path.join(data_dir, "cz.dbf"))
    phrases = [r[0].decode("gbk") for r in records]
    return files, layout, phrases


if __name__ == "__main__":
    # Regenerates the page alone in a data folder (default data/), e.g. after its pictures changed:
    #   /usr/bin/python3 tools/datagen/helppage.py [DATA_DIR]
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(ASSET), "..", "..", "..", "data")
    write(target, *from_data(target))
    print(os.path.join(target, FILE_NAME))
