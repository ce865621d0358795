import QtQuick

// The promotion tile for the photo-booth product. Its frame runs a page's padding past the right
// edge and a spacing past the bottom, so the card keeps clear of both.
Item {
    id: tile
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent

    Rectangle {
        color: "#FF7A1A"
        radius: 18
        anchors { fill: parent; rightMargin: 30; bottomMargin: 20 }
        Column {
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 20 }
            spacing: 14
            Rectangle {
                width: 110; height: 110; radius: 26; color: "white"
                anchors.horizontalCenter: parent.horizontalCenter
                Text { anchors.centerIn: parent; text: "📸"; font.pixelSize: 60 }
                MouseArea { anchors.fill: parent; onClicked: tile.vc.tap("btnIcon") }
            }
            ZLabel {
                vc: tile.vc; outlet: "lblTitle"; width: parent.width
                fontName: "GeneralSans-Bold"; pointSize: 28; color: "white"; horizontalAlignment: Text.AlignHCenter
            }
            ZLabel {
                vc: tile.vc; outlet: "lblDesc"; width: parent.width
                pointSize: 16; color: "white"; horizontalAlignment: Text.AlignHCenter
            }
            Text {
                text: "⌄"; font.pixelSize: 40; color: "white"
                anchors.horizontalCenter: parent.horizontalCenter
                MouseArea { anchors.fill: parent; anchors.margins: -12; onClicked: tile.vc.tap("btnDownArrow") }
            }
        }
    }
}
