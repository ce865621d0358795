import QtQuick

// A sharing destination: its badge, its name and a tick circle.
Item {
    id: cell
    required property var vc
    readonly property var o: vc.outlets
    readonly property bool chosen: o.imgSelected.image.indexOf("circle_selected") >= 0

    Rectangle {
        anchors { fill: parent; topMargin: 5; bottomMargin: 5; leftMargin: 20; rightMargin: 20 }
        radius: 14
        color: "white"
        border.color: cell.o.viewMain.borderColor
        border.width: cell.o.viewMain.borderWidth

        Rectangle {
            id: badge
            width: 30; height: 30; radius: 8
            color: cell.chosen ? "#FF7A1A" : "#EFEDE8"
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            Text {
                anchors.centerIn: parent
                text: cell.o.lblText.text.charAt(0)
                color: cell.chosen ? "white" : "#1C1C1E"
                font: cell.vc.font("GeneralSans-Bold", 15)
            }
        }
        ZLabel {
            vc: cell.vc; outlet: "lblText"
            fontName: "GeneralSans-Semibold"; pointSize: 16
            elide: Text.ElideRight; maximumLineCount: 1
            anchors { left: badge.right; leftMargin: 12; right: tick.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        }
        Rectangle {
            id: tick
            width: 22; height: 22; radius: 11
            color: cell.chosen ? "#FF7A1A" : "transparent"
            border.color: cell.chosen ? "#FF7A1A" : "#DDDDDD"
            border.width: 2
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            Text { anchors.centerIn: parent; visible: cell.chosen; text: "✓"; color: "white"; font.pixelSize: 14; font.bold: true }
        }
    }
}
