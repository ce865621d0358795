import QtQuick

// A text outlet of the screen, sized by the screen's font rules.
Text {
    required property var vc
    required property string outlet
    property real pointSize: 17
    property string fontName: "GeneralSans-Regular"
    readonly property var ui: vc.outlets[outlet]

    // Text with styled ranges comes as markup; its font names are the label's own family, by weight.
    text: ui.richText !== "" ? ui.richText.replace(/font-family:'[^']*';/g, "") : ui.text
    textFormat: ui.richText !== "" ? Text.RichText : Text.PlainText
    visible: !ui.hidden
    opacity: ui.alpha
    color: ui.textColor
    font: vc.font(ui.fontName !== "" ? ui.fontName : fontName, vc.scaledFontSize(pointSize))
    lineHeightMode: Text.FixedHeight
    lineHeight: ui.lineSpacing > 0 ? font.pixelSize + ui.lineSpacing : font.pixelSize * 1.25
    wrapMode: Text.WordWrap
}
