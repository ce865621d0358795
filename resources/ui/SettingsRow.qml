import QtQuick

// One row of a settings box: an icon, its label and a chevron; a tap sends the tagged action.
Item {
    id: row
    required property var vc
    property string button: ""
    property string label: ""
    // A fixed text for rows that have no label outlet.
    property string plainText: ""
    // A smaller second text under the label, from its own outlet.
    property string subtitle: ""
    property string action: ""
    property string icon: ""
    property bool chevron: true
    default property alias trailing: accessory.data
    width: parent ? parent.width : 0
    height: Math.max(56, text.implicitHeight + 24)

    Text { id: glyph; text: row.icon; font.pixelSize: 20; x: 16; anchors.verticalCenter: parent.verticalCenter }
    Loader {
        id: text
        anchors { left: glyph.right; leftMargin: 12; right: accessory.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        sourceComponent: row.label !== "" ? outletText : fixedText
    }
    Component {
        id: outletText
        Column {
            spacing: 2
            ZLabel { vc: row.vc; outlet: row.label; width: parent.width; fontName: "GeneralSans-Semibold"; pointSize: 16; color: "#1C1C1E" }
            Loader {
                width: parent.width
                active: row.subtitle !== ""
                sourceComponent: ZLabel { vc: row.vc; outlet: row.subtitle; pointSize: 13; color: "#6B6B70" }
            }
        }
    }
    Component {
        id: fixedText
        Text { text: row.plainText; color: "#1C1C1E"; font: row.vc.font("GeneralSans-Semibold", row.vc.scaledFontSize(16)); wrapMode: Text.WordWrap }
    }
    Item {
        id: accessory
        width: childrenRect.width; height: parent.height
        anchors { right: parent.right; rightMargin: 16 }
        Text { visible: row.chevron; text: "›"; font.pixelSize: 26; color: "#8E8E93"; anchors.verticalCenter: parent.verticalCenter }
    }
    activeFocusOnTab: visible && row.action !== ""
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Keys.onSpacePressed: activate()
    function activate() {
        if (row.action !== "")
            row.vc.send(row.action, row.button)
    }
    FocusRing { target: row }
    MouseArea {
        anchors.fill: parent
        enabled: row.action !== ""
        onClicked: row.activate()
    }
}
