"""The string table config/strMap.xml: a root <string> with <item key value> children."""
from xml.sax.saxutils import quoteattr

TEXTS = {
    "english": {
        "saveTip": "The photo has been saved to your album.",
        "saveFaild": "The photo could not be saved.",
        "gateTitle": "For grown-ups",
        "gateQuestion": "What is %s plus %s?",
        "gateNumbers": "zero,one,two,three,four,five,six,seven,eight,nine",
        "gateOn": "Parental gate on",
        "gateOff": "Parental gate off",
        "progressNotSaved": "This could not be saved, so nothing has changed.",
    },
    "chinese": {
        "saveTip": "照片已保存到相册。",
        "saveFaild": "照片保存失败。",
        "gateTitle": "请家长回答",
        "gateQuestion": "%s加%s等于几？",
        "gateNumbers": "零,壹,贰,叁,肆,伍,陆,柒,捌,玖",
        "gateOn": "家长锁已打开",
        "gateOff": "家长锁已关闭",
        "progressNotSaved": "无法保存，所以一切都没有改变。",
    },
}


def build(lang):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<string>"]
    for key, value in TEXTS[lang].items():
        lines.append("    <item key=%s value=%s/>" % (quoteattr(key), quoteattr(value)))
    lines.append("</string>")
    return ("\n".join(lines) + "\n").encode("utf-8")
