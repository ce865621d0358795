import QtQuick

// A voice row: icon, name and the play or pause mark on a rounded background.
Item {
    id: cell
    required property var vc
    readonly property var o: vc.outlets

    ZView {
        vc: cell.vc; outlet: "selectionView"
        anchors.fill: parent
        Image {
            id: icon
            source: cell.o.icons.image
            width: 40; height: 40
            sourceSize: Qt.size(120, 120)
            anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
        }
        ZLabel {
            vc: cell.vc; outlet: "voiceNameLbl"
            fontName: "GeneralSans-Semibold"; pointSize: 17; color: "#1C1C1E"
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            anchors { left: icon.right; leftMargin: 14; right: mark.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        }
        Image {
            id: mark
            source: cell.o.playPauseImg.image
            width: 28; height: 28
            sourceSize: Qt.size(84, 84)
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        }
    }
}
