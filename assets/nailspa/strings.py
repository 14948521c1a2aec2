"""The string table config/strMap.xml: a root <string> with <item key value> children."""
from xml.sax.saxutils import quoteattr

TEXTS = {
    "english": {
        "saveTip": "The photo has been saved to your album.",
        "saveFaild": "The photo could not be saved.",
        "gateTitle": "For grown-ups",
        "gateQuestion": "What is %s plus %s?",
        "gateNumbers": "zero,one,two,three,four,five,six,seven,eight,nine",
        "gateTeens": "ten,eleven,twelve,thirteen,fourteen,fifteen,sixteen,seventeen,eighteen,nineteen",
        "gateTens": "twenty,thirty,forty,fifty,sixty,seventy,eighty,ninety",
        "gateTensJoin": "%s-%s",
        "gateWait": "Please wait, then try again.",
        "gateOn": "Parental gate on",
        "gateOff": "Parental gate off",
        "cornerTitle": "Parents' corner",
        "cornerGate": "Parental gate",
        "cornerLevels": "Every level open",
        "cornerPromotion": "Other games' promotion",
        "cornerMusic": "Music",
        "cornerSound": "Sound",
        "progressNotSaved": "This could not be saved, so nothing has changed.",
    },
    "chinese": {
        "saveTip": "照片已保存到相册。",
        "saveFaild": "照片保存失败。",
        "gateTitle": "请家长回答",
        "gateQuestion": "%s加%s等于几？",
        "gateNumbers": "零,壹,贰,叁,肆,伍,陆,柒,捌,玖",
        "gateTeens": "拾,拾壹,拾贰,拾叁,拾肆,拾伍,拾陆,拾柒,拾捌,拾玖",
        "gateTens": "贰拾,叁拾,肆拾,伍拾,陆拾,柒拾,捌拾,玖拾",
        "gateTensJoin": "%s%s",
        "gateWait": "请稍等，然后再试一次。",
        "gateOn": "家长锁已打开",
        "gateOff": "家长锁已关闭",
        "cornerTitle": "家长中心",
        "cornerGate": "家长锁",
        "cornerLevels": "打开全部关卡",
        "cornerPromotion": "推荐其他游戏",
        "cornerMusic": "音乐",
        "cornerSound": "音效",
        "progressNotSaved": "无法保存，所以一切都没有改变。",
    },
}


def build(lang):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<string>"]
    for key, value in TEXTS[lang].items():
        lines.append("    <item key=%s value=%s/>" % (quoteattr(key), quoteattr(value)))
    lines.append("</string>")
    return ("\n".join(lines) + "\n").encode("utf-8")
