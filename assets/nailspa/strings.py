"""The string table config/strMap.xml: a root <string> with <item key value> children."""
from xml.sax.saxutils import quoteattr

TEXTS = {
    "english": {
        "saveTip": "The photo has been saved to your album.",
        "saveFaild": "The photo could not be saved.",
    },
    "chinese": {
        "saveTip": "照片已保存到相册。",
        "saveFaild": "照片保存失败。",
    },
}


def build(lang):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<string>"]
    for key, value in TEXTS[lang].items():
        lines.append("    <item key=%s value=%s/>" % (quoteattr(key), quoteattr(value)))
    lines.append("</string>")
    return ("\n".join(lines) + "\n").encode("utf-8")
