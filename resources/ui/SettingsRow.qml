import QtQuick

// One row of a settings box: an icon, its label and a chevron; a tap sends the tagged action.
Item {
    id: row
    required property var vc
    property string button: ""
    property string label: ""
    property string action: ""
    property string icon: ""
    property bool chevron: true
    default property alias trailing: accessory.data
    width: parent ? parent.width : 0
    height: Math.max(56, text.implicitHeight + 24)

    Text { id: glyph; text: row.icon; font.pixelSize: 20; x: 16; anchors.verticalCenter: parent.verticalCenter }
    ZLabel {
        id: text
        vc: row.vc; outlet: row.label
        fontName: "GeneralSans-Semibold"; pointSize: 16; color: "#1C1C1E"
        anchors { left: glyph.right; leftMargin: 12; right: accessory.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
    }
    Item {
        id: accessory
        width: childrenRect.width; height: parent.height
        anchors { right: parent.right; rightMargin: 16 }
        Text { visible: row.chevron; text: "›"; font.pixelSize: 26; color: "#8E8E93"; anchors.verticalCenter: parent.verticalCenter }
    }
    MouseArea {
        anchors.fill: parent
        enabled: row.action !== ""
        onClicked: row.vc.send(row.action, row.button)
    }
}
