// The help text the panel's text window holds at start; a double click clears it.
#pragma once

namespace ziziz::extras {

// The adjacent literals join into one string, so a line ends only where "\r\n" is written: the
// third piece has none and runs on into the fourth. The button rules told here must stay in step
// with the handlers, such as left for lower case and right for upper.
inline constexpr const char* kHelpText =
    "欢迎使用！在这里输入内容，双击清除\r\n"
    "点击发送可以将本窗口内容发到其他程序的编辑器中\r\n"
    "在其他程序或者编辑器点击两次，打开/关闭本输入平台；打开其他程序的编辑器后，可以直接输入到相应位置"
    "（个别情况会出错，可通过[发送]来实现输入）\r\n"
    "在本输入窗口中支持键盘输入--[']键=[←]键（向后删除），<Alt>+[j]=切换中英文\r\n"
    "墨鼠台--带您走上轻松输入之路\r\n"
    "----点击[？帮助]或等更清楚的说明!\r\n"
    "1--如何输入汉字？\r\n"
    "每个声母和韵母都用一个汉字表示，韵母编成三句口诀：\r\n"
    "          求万了软同 有出是我平  iu an e uan ong ou u i o(uo) ing\r\n"
    "          阿嫂电分给 怀姐夸两为   a ao ian en ei uai ie ua(ia) iang(uang) ei\r\n"
    "              在学村正帮您妙        ai ue un eng ang in iao\r\n"
    "声母 + 韵母（或笔画）+ 选字：左键输入键上的字，右键进入下一层。\r\n"
    "笔画：h(横) s(竖) p(撇) d(点) z(折)，x 为不常用字。\r\n"
    "\r\n"
    "2--如何输入英文和其他符号？\r\n"
    "点[中]/[英]切换；英文状态左键小写，右键大写；符号板左键输入第一个符号，右键输入第二个。\r\n"
    "\r\n"
    "3--如何实现遥控编辑?\r\n"
    "编辑键：箭头、行首、行尾、上下翻页、※、复制、粘贴、剪切、撤消。\r\n"
    "\r\n"
    "4--速度如何提高，鼠标熟练运用的技巧?\r\n"
    "多练习，轻握鼠标，多用句子和词组。\r\n";

}  // namespace ziziz::extras
